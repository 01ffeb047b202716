#pragma once
// The game's text files, by plain name in the game's directory: read whole in one call, and
// changed in one call that does the whole of a save. A written file gets one 0x1A after its
// last line, and on reading a 0x1A ends the file. A file longer than 16 MiB is unreadable, and
// none that long is written.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files/file_bytes.hpp"

// Other places that share the directory's files and must be kept out of a save and told of it:
// the page's other tabs, whose files live in the browser's storage. None on the desktop.
struct FileSharing {
    virtual ~FileSharing() = default;
    // Waits until the other places keep out; false when they cannot be kept out.
    virtual bool keepOut() = 0;
    virtual void letIn() = 0;
    // The file just put in place is kept where the other places read it; false when it is not.
    virtual bool keep(const std::filesystem::path& path) = 0;
};

struct TextFiles {
    std::filesystem::path Directory = "."; // where the game's files live
    FileSharing* Sharing = nullptr;        // the other places that share them, if any
};

// The file's bytes up to its end mark, at most as far as its first `lines` lines need, so that
// only they count however long it is; or why not (missing, unreadable).
FileBytes readTextFile(const TextFiles& files, const std::string& name,
                       std::size_t lines = EveryLine);

// What an update did.
enum class UpdateOutcome {
    Saved,      // the new text is in place
    Unchanged,  // the change asked for no write
    NotSaved,   // the change's text could not be put in place: the old file is as it was
    Unreadable, // the file is there but could not be read (or held), and was left as it is
};

struct UpdateResult {
    UpdateOutcome Outcome = UpdateOutcome::Unchanged;
    std::string_view Why; // for NotSaved and Unreadable: a few words on the cause
};

// From the file as it is (Missing, Unreadable or Read; the change may take its Content) to the
// lines that replace it (each ending in CR LF, without the end mark), or nothing to leave it.
// May throw std::bad_alloc: then nothing is written, and the file counts as unreadable.
using TextChange = std::function<std::optional<std::string>(FileBytes& current)>;

// The whole of a save, in one pass: the lock on the file (through links; it keeps other copies
// of the game out between the read and the write, and makes a missing file, empty), the file
// read whole and bounded (or its first `lines` lines), the change, the new text put in place
// so that a kill never leaves it half-written, and the lock let go. When the lock cannot be
// had, the change still sees the file, and nothing is written.
UpdateResult updateTextFile(const TextFiles& files, const std::string& name,
                            const TextChange& change, std::size_t lines = EveryLine);
