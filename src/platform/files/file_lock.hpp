#pragma once
#include <filesystem>

// The advisory lock that copies of the game sharing a directory take around a read, merge and
// write of one of its files. It is a lock on the directory itself: the files are replaced by a
// rename, so a lock on one of them would stay with the old file, and a lock file of our own
// would be one more file in the player's directory, needing write permission there.
struct DirectoryLock {
    int Descriptor = -1; // the locked directory, open while the lock is held
};

// Waits a few seconds at most for another copy to let go; false when the lock cannot be had,
// in which case the caller goes on without it.
bool lockDirectory(DirectoryLock& lock, const std::filesystem::path& directory);
void unlockDirectory(DirectoryLock& lock);
bool isLocked(const DirectoryLock& lock);
