#include "records/score_file.hpp"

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

void addScoreLine(ScoreLines& lines, std::string_view line) {
    if (line.empty()) {
        ++lines.EmptyLines;
        return;
    }
    lines.Places.push_back(
        {static_cast<std::uint32_t>(lines.Text.size()), static_cast<std::uint32_t>(line.size())});
    lines.Text.append(line);
}

void sortScoreLines(ScoreLines& lines) {
    // std::string_view, too, compares its characters as unsigned bytes.
    const auto before = [&lines](LinePlace a, LinePlace b) {
        return lineAt(lines, a) < lineAt(lines, b);
    };
    std::vector<LinePlace>& places = lines.Places;
    // A file the game wrote is sorted already: only its newest line needs its place.
    if (!places.empty() && std::is_sorted(places.begin(), places.end() - 1, before)) {
        const LinePlace last = places.back();
        const auto at = std::upper_bound(places.begin(), places.end() - 1, last, before);
        std::rotate(at, places.end() - 1, places.end());
        return;
    }
    std::stable_sort(places.begin(), places.end(), before);
}
