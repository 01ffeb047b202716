#pragma once
// The score file's lines: their codes, their order and which are shown; no drawing, no keys.
#include <string>
#include <string_view>
#include <vector>

// 99999 minus the score as five digits; a score above 99999 has the best code, 00000.
std::string scoreCode(float score);
// Best first: the lines ordered by their bytes, whole; equal lines keep their order.
void sortScoreLines(std::vector<std::string>& lines);
// A line the table shows: a five-digit code, then the name. Others stay in the file unshown.
bool isShownScoreLine(std::string_view line);
