#pragma once
// A file rewritten in place, where no new file can take its name, survives a kill at any byte:
// the new bytes are first staged past everything the copy will write (after the old text's end
// mark, where no reader looks), with their length, a check and a mark at the file's end; only
// then are they copied over the start, and the file is cut to its new length. Whoever opens the
// file in between finds the staged bytes whole, takes them for the file's, and finishes the copy
// when it may write.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Stages `bytes` at offset `at` (at least their length, and past the old text's end mark), the
// file ending with them; false when they could not all be written and synced.
bool stageCopy(int fd, std::size_t at, std::string_view bytes);
// The staged bytes of the file, when it ends with a whole and checked staging of at most `most`.
std::optional<std::string> stagedBytes(int fd, std::size_t most);
// Copies the staged `bytes` over the start, syncs and cuts the file to their length.
bool finishCopy(int fd, std::string_view bytes);
