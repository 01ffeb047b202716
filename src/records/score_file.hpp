#pragma once
// The score file's lines: their codes, their order and which are shown; no drawing, no keys.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* ScoreFileName = "score.txt";

// 99999 minus the score as five digits; a score above 99999 has the best code, 00000.
std::string scoreCode(float score);
// Best first: the lines ordered by their bytes, whole; equal lines keep their order.
void sortScoreLines(std::vector<std::string>& lines);
// A line the table shows: a five-digit code, then the name. Others stay in the file unshown.
bool isShownScoreLine(std::string_view line);

// Where a line lies in ScoreLines::Text.
struct LinePlace {
    std::uint32_t Start;  // its first byte
    std::uint32_t Length; // its length in bytes
};

// The lines of a score file, held so that millions of short lines stay small: the empty lines
// only counted, as they are all alike and the sort puts them first, the others as places in one
// text. After sortScoreLines, the empty lines and then Places are the file's order.
struct ScoreLines {
    std::size_t EmptyLines = 0;    // how many lines are empty
    std::string Text;              // every other line, one after another
    std::vector<LinePlace> Places; // where each of those lies in Text
};

void addScoreLine(ScoreLines& lines, std::string_view line);
// The same order as the sort of whole lines above.
void sortScoreLines(ScoreLines& lines);
inline std::string_view lineAt(const ScoreLines& lines, LinePlace place) {
    return std::string_view(lines.Text).substr(place.Start, place.Length);
}
