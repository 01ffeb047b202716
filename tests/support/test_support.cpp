#include "support/test_support.hpp"

#include <fstream>
#include <iterator>
#include <random>

#include "display/font.hpp"

TestGame::TestGame() {
    static std::mt19937_64 names(std::random_device{}());
    dir = std::filesystem::temp_directory_path() / ("tamborel-test-" + std::to_string(names()));
    std::filesystem::create_directories(dir);
    game.File.Directory = dir;
    game.Generator.seed(12345);
}

TestGame::~TestGame() {
    std::error_code ignored;
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(dir, ignored);
}

void TestGame::press(std::initializer_list<std::string> keys) {
    for (const auto& key : keys)
        game.Keys.push_back(key);
}

void TestGame::pressText(std::string_view text) {
    for (const char c : text)
        game.Keys.emplace_back(1, c);
}

std::string textOnRow(const Screen& screen, int row) {
    const int height = cellHeight(screen), repeat = height / 8;
    std::string text;
    for (int column = 1; column <= textColumns(screen); ++column) {
        const int left = (column - 1) * 8, top = (row - 1) * height;
        char found = '?';
        for (int c = 32; c <= 126 && found == '?'; ++c) {
            const Glyph& glyph = glyphFor(static_cast<char>(c));
            bool same = true;
            for (int y = 0; y < height && same; ++y)
                for (int x = 0; x < 8 && same; ++x) {
                    const bool lit = (glyph[static_cast<std::size_t>(y / repeat)] >> (7 - x)) & 1;
                    const auto at = static_cast<std::size_t>((top + y) * screen.Width + left + x);
                    same = lit == (screen.Pixels[at] != 0);
                }
            if (same)
                found = static_cast<char>(c);
        }
        text += found;
    }
    return text;
}

int cellCentre(const Screen& screen, int column, int row) {
    return screen.Pixels[static_cast<std::size_t>((8 * row + 4) * screen.Width + 8 * column + 4)];
}

std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}
