#include <gtest/gtest.h>

#include "support/file_lines.hpp"
#include "support/test_support.hpp"

// Numbers as the score file holds them: five digits, leading zeros included, read from a line.
TEST(FileNumbers, LeadingZerosOfAFileLineAreDecimalDigits) {
    const std::pair<const char*, double> cases[] = {
        {"00042", 42},   {"00042Ann", 42}, {"00008", 8}, {"00010", 10},
        {"09999", 9999}, {"99999", 99999}, {"00000", 0}, {" 00042", 0},
    };
    for (const auto& [line, value] : cases) {
        TestGame t;
        writeBytes(t.dir / "n.txt", std::string(line) + "\r\n\x1a");
        const auto read = readLines(t.game.File, "n.txt");
        ASSERT_TRUE(read.has_value());
        ASSERT_EQ(read->at(0), line);
        EXPECT_EQ(parseNumber(read->at(0)), value) << line;
    }
}
