#pragma once
#include <filesystem>
#include <string_view>
#include <sys/stat.h>

// The advisory lock that copies of the game take around a read, merge and write of one file.
// It is a lock on the file itself, the one its name leads to through links, so that copies in
// two directories sharing one file wait for each other, and it needs no permission to read the
// directory. The file is replaced by a rename: the writer locks the new file before it takes the
// name, and a copy that got the lock on a file no longer at the name tries again.
struct FileLock {
    int Descriptor = -1;        // the locked file, open while the lock is held
    std::filesystem::path Path; // the name it was taken for
    bool Made = false;          // the file was not there: the lock made it, holding `empty`
};

// Waits a few seconds at most for another copy to let go; false when the lock cannot be had,
// in which case nothing must be written. A missing file is made, holding `empty`.
bool lockFile(FileLock& lock, const std::filesystem::path& path, std::string_view empty);
void unlockFile(FileLock& lock);
bool isLocked(const FileLock& lock);
// True when the lock is held on this file.
bool locks(const FileLock& lock, const struct stat& file);
// The file at the name is now `descriptor`'s, already locked: the lock goes with it.
void passLock(FileLock& lock, int descriptor);
// Removes the file the lock made, when it still holds only what it was made with.
void unmakeFile(FileLock& lock);
