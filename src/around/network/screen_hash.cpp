/*
 * Runs the screen's mode, size and pixels, then game time, through 64-bit FNV-1a, so that two
 * games can compare one number instead of whole screens.
 */
#include "around/network/screen_hash.hpp"

#include <cstring>

#include "platform/screen/screen.hpp"

namespace net {

namespace {

constexpr std::uint64_t FnvOffset = 14695981039346656037ull;
constexpr std::uint64_t FnvPrime = 1099511628211ull;

void mix(std::uint64_t& hash, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        // Shifting takes the low byte first, whatever the machine's own byte order.
        hash ^= (value >> (8 * i)) & 0xff;
        hash *= FnvPrime;
    }
}

} // namespace

std::uint64_t hashScreen(const Screen& screen, double gameSeconds) {
    std::uint64_t hash = FnvOffset;
    mix(hash, static_cast<std::uint64_t>(screen.Mode), 1);
    mix(hash, static_cast<std::uint64_t>(screen.Width), 4);
    mix(hash, static_cast<std::uint64_t>(screen.Height), 4);
    for (const std::uint8_t pixel : screen.Pixels)
        mix(hash, pixel, 1);
    std::uint64_t timeBits = 0;
    // The exact bits are hashed, so even the smallest difference in time counts.
    std::memcpy(&timeBits, &gameSeconds, sizeof timeBits);
    mix(hash, timeBits, 8);
    return hash;
}

} // namespace net
