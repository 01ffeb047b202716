#include "persist/score_file.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::size_t CodeLength = 5;
constexpr long BestScore = 99999;

} // namespace

std::string scoreCode(float score) {
    // Bounded before rounding, so that no float (huge, infinite, not a number) escapes the range.
    const float bounded = score > 0 ? std::min(score, static_cast<float>(BestScore)) : 0.0f;
    const long whole = std::lround(bounded);
    std::string code = std::to_string(BestScore - whole);
    return std::string(CodeLength - code.size(), '0') + code;
}

void sortScoreLines(std::vector<std::string>& lines) {
    // std::string compares its characters as unsigned bytes.
    std::stable_sort(lines.begin(), lines.end());
}

bool isShownScoreLine(std::string_view line) {
    return line.size() >= CodeLength && std::all_of(line.begin(), line.begin() + CodeLength,
                                                    [](char c) { return c >= '0' && c <= '9'; });
}
