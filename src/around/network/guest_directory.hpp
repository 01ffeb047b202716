#pragma once
// The guest's private directory for the host's files: "tamborel-guest-PID-XXXXXX" in the
// temporary directory, made by mkdtemp. A guest that was killed leaves its own behind; the next
// start of the game removes those of this user whose process is gone.
#include <filesystem>
#include <string>

namespace net {

// An empty path, and a sentence in `problem`, when none can be made.
std::filesystem::path makeGuestDirectory(std::string& problem);
// Removes, in `temporary`, the guest directories of this user whose process has ended; gives how
// many went.
int removeLeftGuestDirectories(const std::filesystem::path& temporary);

} // namespace net
