/*
 * Writes, recognises and uses up a tail of content, length, check and mark, located by counting
 * back from the file's end. A writer calls stageCopy and, only if it succeeds, finishCopy; whoever
 * opens the file later hands what stagedBytes returns to finishCopy.
 */
#include "platform/files/staged_copy.hpp"

#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/whole_at.hpp"

namespace {

// The staging's last bytes: the length of what is staged, its check, and the mark.
constexpr std::array<char, 8> Mark = {'T', 'a', 'm', 'b', 'C', 'o', 'p', 'y'};
constexpr std::size_t TrailerBytes = 8 + 8 + Mark.size();

// FNV-1a over the bytes, 64 bits.
std::uint64_t checkOf(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// Lowest byte first on any machine: 258 is stored as 2, 1 and six zeros.
void putNumber(char* into, std::uint64_t value) {
    for (int i = 0; i < 8; ++i)
        into[i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

std::uint64_t numberAt(const char* from) {
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(from[i])) << (8 * i);
    return value;
}

} // namespace

bool stageCopy(int fd, std::size_t at, std::string_view bytes) {
    std::array<char, TrailerBytes> trailer{};
    putNumber(trailer.data(), bytes.size());
    putNumber(trailer.data() + 8, checkOf(bytes));
    std::memcpy(trailer.data() + 16, Mark.data(), Mark.size());
    // One sync covers both writes, so a power cut may leave the trailer without all its content;
    // the check then makes stagedBytes refuse it.
    return writeAllAt(fd, at, bytes) &&
           writeAllAt(fd, at + bytes.size(), std::string_view(trailer.data(), trailer.size())) &&
           ::fsync(fd) == 0;
}

std::optional<std::string> stagedBytes(int fd, std::size_t most) {
    struct stat status {};
    if (::fstat(fd, &status) != 0 || static_cast<std::size_t>(status.st_size) < TrailerBytes)
        return std::nullopt;
    const auto size = static_cast<std::size_t>(status.st_size);
    std::array<char, TrailerBytes> trailer{};
    if (!readAllAt(fd, size - TrailerBytes, trailer.data(), trailer.size()) ||
        std::memcmp(trailer.data() + 16, Mark.data(), Mark.size()) != 0)
        return std::nullopt;
    // 100 bytes staged at offset 100 make a file of 224, and (224 - 24) / 2 = 100 just passes. The
    // bound also keeps the offset subtracted below from wrapping.
    const std::uint64_t length = numberAt(trailer.data());
    // Staged past where it is copied to, and no longer than a file the game writes.
    if (length > most || length > (size - TrailerBytes) / 2)
        return std::nullopt;
    try {
        std::string bytes(static_cast<std::size_t>(length), '\0');
        if (!readAllAt(fd, size - TrailerBytes - bytes.size(), bytes.data(), bytes.size()) ||
            checkOf(bytes) != numberAt(trailer.data() + 8))
            return std::nullopt;
        return bytes;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

bool finishCopy(int fd, std::string_view bytes) {
    // The start is synced before the cut because the cut destroys the staging; until then a
    // stopped copy can be repeated from it.
    return writeAllAt(fd, 0, bytes) && ::fsync(fd) == 0 &&
           ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
}
