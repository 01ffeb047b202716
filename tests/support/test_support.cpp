/*
 * Gives each test a game with its own scratch directory and a fixed random seed, and reads the
 * screen back as text. Keys queued here wait in the game's own queue until the operation under
 * test takes them. The row searches all rest on one reader, which matches each cell against the
 * font's glyphs.
 */
#include "support/test_support.hpp"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <random>

#include "platform/screen/screen.hpp"

TestGame::TestGame() {
    // The process's own number in the name: copies forked from one test draw the same numbers.
    static std::mt19937_64 names(std::random_device{}());
    // create_directory returns false when the name is already taken, so another is drawn; any
    // other failure throws.
    do
        dir = std::filesystem::temp_directory_path() /
              ("tamborel-test-" + std::to_string(::getpid()) + "-" + std::to_string(names()));
    while (!std::filesystem::create_directory(dir));
    game.File.Directory = dir;
    game.Generator.seed(12345);
}

TestGame::~TestGame() {
    std::error_code ignored;
    // A test may have taken away the owner's rights to the directory, which would stop the
    // removal. The error codes keep the destructor from throwing.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(dir, ignored);
}

void TestGame::press(std::initializer_list<std::string> keys) {
    for (const auto& key : keys)
        game.Keys.push_back(key);
}

void TestGame::lookAfterEveryStep(std::function<void(std::deque<std::string>& keys)> look) {
    host.OnFrame = [this, look](HeadlessHost&, const Screen&, std::deque<std::string>& keys,
                                double) {
        look(keys);
        game.Time.NextFrameAt = 0;
    };
    // The first frame must be made due here, since the handler only renews it once it has run.
    game.Time.NextFrameAt = 0;
}

void TestGame::pressText(std::string_view text) {
    for (const char c : text)
        game.Keys.emplace_back(1, c);
}

std::string textOnRow(const Screen& screen, int row) {
    std::string text;
    for (int column = 1; column <= textColumns(screen); ++column) {
        char found = '?';
        // The lowest matching code wins. A real '?' leaves `found` unchanged, so it reads the same
        // as a cell with no match.
        for (int c = 32; c <= 126 && found == '?'; ++c)
            if (showsGlyph(screen, row, column, static_cast<char>(c)))
                found = static_cast<char>(c);
        text += found;
    }
    return text;
}

int cellCentre(const Screen& screen, int column, int row) {
    // Cells are 8 pixels square: column 2, row 1 reads pixel (20, 12).
    return pixel(screen, 8 * column + 4, 8 * row + 4);
}

std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

bool rowHas(const Screen& screen, int row, const std::string& text) {
    // The row is checked first because showsGlyph needs a cell that lies on the screen.
    return row <= textRows(screen) && textOnRow(screen, row).find(text) != std::string::npos;
}

bool anyRowHas(const Screen& screen, const std::string& text) {
    for (int row = 1; row <= textRows(screen); ++row)
        if (rowHas(screen, row, text))
            return true;
    return false;
}
