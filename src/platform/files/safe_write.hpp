#pragma once
#include <filesystem>
#include <string_view>

#include "platform/files/file_lock.hpp"

// Puts `bytes` in the place of the file at `path` so that a crash, a kill, a power cut or a full
// disk never leaves it half-written: a temporary file beside it, synced, renamed over it, and the
// directory synced. The caller holds `lock` on the file (which made it, had it been missing);
// the lock goes to the new file. Only a regular file is ever written; a link is followed to one
// and kept. The new file keeps the old one's mode, owner, group and extended attributes where
// the system allows. The temporary file has one fixed name per target: a write removes what a
// killed one left. Where no temporary file can be put beside it, or renamed over it, the file is
// written in place: new bytes that add to the end of what it reads as go after it, a last
// one-byte write making the switch; any others are staged whole where no reader looks and then
// copied over the start (staged_copy.hpp).
// False when nothing could be written; the old file is then as it was.
bool replaceFile(const std::filesystem::path& path, std::string_view bytes, FileLock& lock);
