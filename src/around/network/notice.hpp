#pragma once
// Where the messages for the player go: stderr or the host's own window, never the game's screen.
#include <functional>
#include <string>

namespace net {

using Notice = std::function<void(const std::string& text)>;

} // namespace net
