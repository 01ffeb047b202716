#pragma once
#include <cstdint>

struct Screen;

namespace net {

// A hash of what the screen shows and of game time, alike on every machine.
std::uint64_t hashScreen(const Screen& screen, double gameSeconds);

} // namespace net
