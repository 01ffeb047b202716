#pragma once
// Checks of the two files as they stand on disk, shared by the monkey run and the fuzz targets
// (which are built without GoogleTest, so everything here is plain and header-only).
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace file_checks {

inline constexpr char EndMark = 0x1A;
inline constexpr std::size_t KeyFileLines = 14;

// The lines of a score file as the game takes them in: none from a file of 0 or 1 byte; the
// bytes before the first 0x1A, split at CR LF, a lone CR or a lone LF.
inline std::vector<std::string> scoreLinesAsRead(std::string_view bytes) {
    std::vector<std::string> lines;
    if (bytes.size() <= 1)
        return lines;
    bytes = bytes.substr(0, bytes.find(EndMark));
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", at);
        if (end == std::string_view::npos)
            end = bytes.size();
        lines.emplace_back(bytes.substr(at, end - at));
        at = end;
        if (at < bytes.size() && bytes[at] == '\r')
            ++at;
        if (at < bytes.size() && bytes[at] == '\n')
            ++at;
    }
    return lines;
}

// Empty when the bytes are a file the game wrote: lines each ended by CR LF, no other CR or LF,
// and one 0x1A, at the very end. Otherwise what is wrong.
inline std::string textFileFault(std::string_view bytes) {
    if (bytes.empty() || bytes.back() != EndMark)
        return "does not end in 0x1A";
    bytes.remove_suffix(1);
    if (bytes.find(EndMark) != std::string_view::npos)
        return "holds a 0x1A before its end";
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t end = bytes.find_first_of("\r\n", at);
        if (end == std::string_view::npos)
            return "has a last line without CR LF";
        if (bytes.substr(end, 2) != "\r\n")
            return "has a lone CR or LF at byte " + std::to_string(end);
        at = end + 2;
    }
    return {};
}

// The lines of a file for which textFileFault is empty.
inline std::vector<std::string> writtenLines(std::string_view bytes) {
    std::vector<std::string> lines;
    bytes.remove_suffix(1);
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = bytes.find("\r\n", at);
        lines.emplace_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// Byte order, as unsigned characters: the order of the score file, best first.
inline bool sortedByBytes(const std::vector<std::string>& lines) {
    const auto before = [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](unsigned char x, unsigned char y) { return x < y; });
    };
    return std::is_sorted(lines.begin(), lines.end(), before);
}

inline std::string scoreFileFault(std::string_view bytes) {
    std::string fault = textFileFault(bytes);
    if (fault.empty() && !sortedByBytes(writtenLines(bytes)))
        fault = "is not sorted";
    return fault;
}

inline std::string keyFileFault(std::string_view bytes) {
    std::string fault = textFileFault(bytes);
    if (fault.empty() && writtenLines(bytes).size() != KeyFileLines)
        fault = "holds " + std::to_string(writtenLines(bytes).size()) + " lines, not 14";
    return fault;
}

// True when `after` holds every line of `before` and exactly `added` lines more; both sorted.
inline bool keepsEveryLine(const std::vector<std::string>& before,
                           const std::vector<std::string>& after, std::size_t added) {
    return after.size() == before.size() + added &&
           std::includes(after.begin(), after.end(), before.begin(), before.end());
}

} // namespace file_checks
