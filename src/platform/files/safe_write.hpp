#pragma once
#include <filesystem>
#include <string_view>

// Puts `bytes` in the place of the file at `path` so that a crash, a kill, a power cut or a full
// disk never leaves it half-written: a temporary file beside it, synced, renamed over it, and the
// directory synced. Only a regular file, or a name where nothing is, is ever written; a link is
// followed to one of those and kept. The new file keeps the old one's mode, owner and group where
// the system allows. When no temporary file can be put beside a target that is itself writable,
// the target is written in place. `locked`: the caller holds the directory's lock, so the
// temporary file can have one fixed name per target, and a write removes what a killed one left.
// False when nothing could be written; the old file is then as it was.
bool replaceFile(const std::filesystem::path& path, std::string_view bytes, bool locked);
