// The monkey: the whole program on the headless host, fed random keys weighted towards the game's
// own, through every page, with both files checked after every write. The short runs are part
// of the tests; with TAMBOREL_MONKEY_MINUTES=30 (make soak) the main run is half an hour of game
// time.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "display/font.hpp"
#include "display/text_file.hpp"
#include "persist/high_scores.hpp"
#include "persist/key_bindings.hpp"
#include "play/start_up.hpp"
#include "screens/key_test_examinee.hpp"
#include "support/file_checks.hpp"
#include "support/test_support.hpp"
#include "support/unprivileged.hpp"

namespace {

namespace fs = std::filesystem;

// The pages the monkey tells apart, by a text each shows where nothing else does.
enum class Page {
    Other,
    Title,
    MainMenu,
    Instructions,
    KeyTest,
    CustomArea,
    Saved,
    NotSaved,
    Loaded,
    NoKeyboard,
    ChangeKeyboard,
    Difficulty,
    Speed,
    Play,
    Letter,
    NamePrompt,
    TopScores, // with "Play again?" under the table, or before it comes
};
constexpr std::size_t PageCount = static_cast<std::size_t>(Page::TopScores) + 1;
constexpr const char* PageNames[PageCount] = {
    "other", "title",     "main menu", "instructions", "key test",        "custom area",
    "saved", "not saved", "loaded",    "no keyboard",  "change keyboard", "difficulty",
    "speed", "play",      "letter",    "name prompt",  "top scores",
};

struct PageMark {
    Page Shown;
    ScreenMode Mode;
    int Row, Column; // of the text's first character, from 1
    const char* Text;
};

// clang-format off
constexpr PageMark PageMarks[] = {
    {Page::Title,          ScreenMode::GraphicsMode, 12, 15, "TAMBOREL"},
    {Page::MainMenu,       ScreenMode::GraphicsMode,  9, 12, "3 to play"},
    {Page::Instructions,   ScreenMode::TextPageMode,  1,  1, "OBJECT:"},
    {Page::KeyTest,        ScreenMode::TextPageMode,  1,  3, "red  purple"},
    {Page::CustomArea,     ScreenMode::GraphicsMode,  4, 13, "CUSTOM INPUT AREA"},
    {Page::Saved,          ScreenMode::GraphicsMode,  4, 11, "CUSTOM KEYBOARD SAVED"},
    {Page::NotSaved,       ScreenMode::GraphicsMode,  4, 10, "COULD NOT SAVE"},
    {Page::Loaded,         ScreenMode::GraphicsMode,  5, 19, "LOADED"},
    {Page::NoKeyboard,     ScreenMode::GraphicsMode,  5, 18, "EXISTS"},
    {Page::ChangeKeyboard, ScreenMode::GraphicsMode, 12,  1, "Press E"},
    {Page::Difficulty,     ScreenMode::GraphicsMode,  1,  6, "Pieces that will"},
    {Page::Speed,          ScreenMode::GraphicsMode, 11,  1, "n reduces speed"},
    {Page::Play,           ScreenMode::GraphicsMode, 22,  1, "sp="},
    {Page::Letter,         ScreenMode::TextPageMode,  7,  6, "Dear Sir:"},
    {Page::NamePrompt,     ScreenMode::GraphicsMode,  1,  1, "Enter your name:?"},
};
// clang-format on

// True when the text stands at the place, glyph for glyph (any colour on black).
bool showsText(const Screen& screen, int row, int column, std::string_view text) {
    const int height = cellHeight(screen), repeat = height / 8;
    if (row > textRows(screen) || column - 1 + int(text.size()) > textColumns(screen))
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph& glyph = glyphFor(text[i]);
        const int left = (column - 1 + int(i)) * 8, top = (row - 1) * height;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool lit = (glyph[static_cast<std::size_t>(y / repeat)] >> (7 - x)) & 1;
                const auto at = static_cast<std::size_t>((top + y) * screen.Width + left + x);
                if (lit != (screen.Pixels[at] != 0))
                    return false;
            }
    }
    return true;
}

Page pageShown(const Screen& screen) {
    if (screen.Mode == ScreenMode::GraphicsMode && showsText(screen, 1, 16, "TOP SCORES"))
        return Page::TopScores;
    for (const PageMark& mark : PageMarks)
        if (screen.Mode == mark.Mode && showsText(screen, mark.Row, mark.Column, mark.Text))
            return mark.Shown;
    return Page::Other;
}

// Keys with their weights: the fourteen bindings most, then what the pages ask for.
struct Weighted {
    std::string Key; // "letter" stands for any letter, small or capital
    int Weight;
};

// clang-format off
const std::vector<Weighted> AnyKeys = {
    // the fourteen bindings; the quit key comes by itself, now and then
    {"t", 5}, {"v", 5}, {"d", 5}, {"f", 5}, {"c", 5}, {"r", 5}, {"i", 5},
    {"m", 5}, {"j", 5}, {"k", 5}, {"n", 5}, {"u", 5}, {"b", 2},
    // the speed digits
    {"1", 1}, {"2", 1}, {"3", 1}, {"4", 1}, {"5", 1}, {"6", 1}, {"7", 1}, {"8", 1}, {"9", 1},
    // the pages: Enter, answers to "Play again?", names and their editing, keys of no character
    {"\r", 12}, {"y", 2}, {"Y", 1}, {"N", 1}, {"letter", 8}, {"\b", 3}, {",", 1}, {"\"", 1},
    {" ", 1}, {"\x1b", 1}, {std::string("\0H", 2), 1}, {std::string("\0P", 2), 1},
    {std::string("\0K", 2), 1}, {std::string("\0M", 2), 1},
    // the custom input area
    {"l", 1}, {"s", 1}, {"x", 1},
};
// clang-format on
// Pages whose own keys come more often, so that every page is reached and the levels and
// speeds are spread: the menus, and the difficulty and speed screens, drifting upwards.
struct OwnKeys {
    Page Shown;
    std::vector<Weighted> Keys;
};
const OwnKeys PageKeys[] = {
    {Page::MainMenu, {{"1", 4}, {"2", 4}, {"3", 2}}},
    {Page::CustomArea, {{"l", 3}, {"c", 2}, {"s", 3}, {"x", 2}}},
    {Page::Difficulty, {{"m", 6}, {"n", 2}, {"\r", 1}}},
    {Page::Speed, {{"m", 6}, {"n", 2}, {"\r", 1}}},
};

// A key the monkey gives once, at the first chance on its page, before its random ones there.
struct Errand {
    Page Shown;
    std::string Key;
};

// Through the custom input area to a game: load, save, back to the menu and play.
const std::vector<Errand> LoadSaveAndPlay = {
    {Page::MainMenu, "2"},   {Page::CustomArea, "l"}, {Page::CustomArea, "s"},
    {Page::CustomArea, "x"}, {Page::MainMenu, "3"},
};

struct Monkey {
    std::mt19937 Random;
    double KeysPerFrame = 0.5;         // chance of a key at each frame
    double QuitsPerFrame = 1.0 / 1800; // chance of the quit key at each frame
    double TypeAhead = 0.1;            // part of KeysPerFrame while the last key is still waiting
    int ReactionFrames = 6;            // frames after a key was taken before the next
    int FramesSinceTaken = 0;
    std::vector<Errand> Errands; // keys still to give, each when its page shows
    bool ErrandGiven = false;    // an errand was given on the page still shown
    Page Current = Page::Other;
    std::array<long, PageCount> Seen{}; // times each page came up

    explicit Monkey(unsigned seed) : Random(seed) {}

    std::string pick(const std::vector<Weighted>& keys) {
        int total = 0;
        for (const Weighted& k : keys)
            total += k.Weight;
        int roll = std::uniform_int_distribution<int>(0, total - 1)(Random);
        for (const Weighted& k : keys) {
            if ((roll -= k.Weight) >= 0)
                continue;
            if (k.Key != "letter")
                return k.Key;
            const char* letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
            return std::string(1, letters[std::uniform_int_distribution<int>(0, 51)(Random)]);
        }
        return "\r";
    }

    // In the key test, Enter after a wrong answer and otherwise the right key, as a player
    // who read the page would: random keys alone take minutes for its eleven questions.
    static std::string keyTestAnswer(const Screen& screen) {
        if (showsText(screen, 20, 1, "Wrong."))
            return "\r";
        const auto right = RightKey.find(trimmedRow(screen, 10));
        return right == RightKey.end() ? "\r" : right->second;
    }

    // Mostly the page's own keys where it has them, else any.
    std::string keyFor(const Screen& screen, Page shown, bool waiting) {
        if (!Errands.empty() && Errands.front().Shown == shown && !ErrandGiven && !waiting) {
            std::string key = Errands.front().Key;
            Errands.erase(Errands.begin());
            ErrandGiven = true;
            return key;
        }
        if (std::uniform_int_distribution<int>(0, 3)(Random) == 0)
            return pick(AnyKeys);
        if (shown == Page::KeyTest)
            return keyTestAnswer(screen);
        for (const OwnKeys& own : PageKeys)
            if (own.Shown == shown)
                return pick(own.Keys);
        return pick(AnyKeys);
    }

    void look(HeadlessHost& host, const Screen& screen) {
        const Page shown = pageShown(screen);
        if (shown != Current && shown != Page::Other)
            ++Seen[static_cast<std::size_t>(shown)];
        if (shown != Current)
            ErrandGiven = false;
        Current = shown;
        std::uniform_real_distribution<double> chance(0, 1);
        if (chance(Random) < QuitsPerFrame)
            host.Pending->push_back("q");
        // A key once the page had time to answer the last, and now and then one typed ahead
        // while the last is still waiting.
        const bool waiting = !host.Pending->empty();
        FramesSinceTaken = waiting ? 0 : FramesSinceTaken + 1;
        const double rate = waiting                              ? KeysPerFrame * TypeAhead
                            : FramesSinceTaken >= ReactionFrames ? KeysPerFrame
                                                                 : 0;
        if (chance(Random) >= rate)
            return;
        host.Pending->push_back(keyFor(screen, shown, waiting));
    }
};

// What stat tells of a path, enough to see that it was replaced or rewritten.
struct Stamp {
    bool Present = false;
    bool Regular = false;
    ino_t Inode = 0;
    off_t Size = 0;
    long long ChangedNs = 0;
    bool operator==(const Stamp&) const = default;
};

Stamp stampOf(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return {};
    return {true, S_ISREG(st.st_mode), st.st_ino, st.st_size,
            st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
}

// Watches both files from frame to frame and checks each new version.
struct FileWatch {
    fs::path Dir;
    Stamp Scores, Keys;
    std::vector<std::string> ScoreLines; // the lines the score file held last, sorted
    long ScoreWrites = 0, KeyWrites = 0;
    std::vector<std::string> Faults;

    explicit FileWatch(const fs::path& dir) : Dir(dir) {
        Scores = stampOf(dir / ScoreFileName);
        Keys = stampOf(dir / KeyboardFileName);
        if (Scores.Regular)
            ScoreLines = file_checks::scoreLinesAsRead(readBytes(dir / ScoreFileName));
        std::sort(ScoreLines.begin(), ScoreLines.end());
    }

    void fault(const std::string& what) {
        if (Faults.size() < 20)
            Faults.push_back(what);
    }

    void look(const Game& game) {
        const Stamp scores = stampOf(Dir / ScoreFileName);
        if (!(scores == Scores)) {
            Scores = scores;
            ++ScoreWrites;
            checkScores();
        }
        const Stamp keys = stampOf(Dir / KeyboardFileName);
        if (!(keys == Keys)) {
            Keys = keys;
            ++KeyWrites;
            checkKeys(game.Bindings);
        }
    }

    void checkScores() {
        const std::string name = "score.txt, write " + std::to_string(ScoreWrites);
        if (!Scores.Regular)
            return fault(name + ": not a file any more");
        const std::string bytes = readBytes(Dir / ScoreFileName);
        if (const std::string fault = file_checks::textFileFault(bytes); !fault.empty())
            return this->fault(name + ": " + fault);
        std::vector<std::string> lines = file_checks::writtenLines(bytes);
        if (!file_checks::sortedByBytes(lines)) {
            fault(name + ": not sorted");
            std::sort(lines.begin(), lines.end());
        }
        // One line more, or none when the missing file was just created empty.
        if (!file_checks::keepsEveryLine(ScoreLines, lines, 1) &&
            !(lines.empty() && ScoreLines.empty()))
            fault(name + ": " + std::to_string(ScoreLines.size()) + " lines became " +
                  std::to_string(lines.size()) + ", not all kept");
        ScoreLines = std::move(lines);
    }

    void checkKeys(const KeyBindings& bindings) {
        const std::string name = "TAMBOREL.CFG, write " + std::to_string(KeyWrites);
        if (!Keys.Regular)
            return fault(name + ": not a file any more");
        const std::string bytes = readBytes(Dir / KeyboardFileName);
        if (const std::string fault = file_checks::keyFileFault(bytes); !fault.empty())
            return this->fault(name + ": " + fault);
        const std::vector<std::string> lines = file_checks::writtenLines(bytes);
        // Each line gives its binding back by the item rule, in double quotes where it needs them.
        for (std::size_t i = 0; i < BindingOrder.size(); ++i) {
            std::string_view rest;
            if (firstItem(lines[i], &rest) != bindings.*BindingOrder[i] || !rest.empty())
                return fault(name + ": line " + std::to_string(i + 1) + " is not the binding");
        }
    }
};

// The bytes of a regular file; nothing for anything else or a file that fails to read.
std::string bytesOf(const fs::path& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error))
        return {};
    try {
        return readBytes(path);
    } catch (const std::ios_base::failure&) {
        return {};
    }
}

// Temporary files of a write that were left behind.
std::vector<std::string> strayFiles(const fs::path& dir) {
    std::vector<std::string> stray;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dir, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("." + std::string(ScoreFileName)) ||
            name.starts_with("." + std::string(KeyboardFileName)))
            stray.push_back(name);
    }
    return stray;
}

struct MonkeyRun {
    double GameSeconds = 0;      // game time to run, over as many sessions as it takes
    double LongestSession = 90;  // most game time a session runs before it is stopped
    double QuitEvery = 30;       // game seconds between quit keys, on average
    std::vector<Errand> Errands; // given again in every session
    unsigned Seed = 1;
    // Results
    Monkey Player{1};
    double RealSeconds = 0;
    double GameSecondsRun = 0;
    int Sessions = 0;
    int SessionsStopped = 0; // ended by the host rather than by "n" at the end
};

// Runs the program again and again in the directory until the game time is spent.
void runMonkey(MonkeyRun& run, const fs::path& dir, FileWatch& watch) {
    run.Player = Monkey(run.Seed);
    run.Player.QuitsPerFrame = 1 / (60 * run.QuitEvery);
    std::mt19937 sessions(run.Seed * 7919u);
    const auto start = std::chrono::steady_clock::now();
    while (run.GameSecondsRun < run.GameSeconds) {
        HeadlessHost host;
        host.StartOfDay = std::uniform_real_distribution<double>(0, 86400)(sessions);
        const double length = std::uniform_real_distribution<double>(
            std::min(20.0, run.LongestSession), run.LongestSession)(sessions);
        host.StopAt = std::min(run.GameSeconds - run.GameSecondsRun, length);
        Game game{host};
        game.File.Directory = dir;
        run.Player.Errands = run.Errands;
        host.OnFrame = [&](HeadlessHost& h, const Screen& screen, double) {
            watch.look(game);
            run.Player.look(h, screen);
        };
        ++run.Sessions;
        try {
            runProgram(game);
        } catch (const QuitRequested&) {
            ++run.SessionsStopped;
        }
        watch.look(game);
        run.GameSecondsRun += std::max(game.GameSeconds, 1.0);
        for (const std::string& name : strayFiles(dir))
            watch.fault("left behind after session " + std::to_string(run.Sessions) + ": " + name);
    }
    run.RealSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string summary(const MonkeyRun& run, const FileWatch& watch) {
    char head[256];
    std::snprintf(head, sizeof head,
                  "%.0f s of game time in %.2f s (%.0fx), %d sessions (%d stopped), "
                  "%ld score writes, %ld key writes\n  pages:",
                  run.GameSecondsRun, run.RealSeconds, run.GameSecondsRun / run.RealSeconds,
                  run.Sessions, run.SessionsStopped, watch.ScoreWrites, watch.KeyWrites);
    std::string text = head;
    for (std::size_t p = 1; p < PageCount; ++p)
        text += std::string(" ") + PageNames[p] + " " + std::to_string(run.Player.Seen[p]) + ",";
    text.pop_back();
    return text;
}

long seenOf(const MonkeyRun& run, Page page) {
    return run.Player.Seen[static_cast<std::size_t>(page)];
}

std::string garbage(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

// About 10 MB of score lines in no order.
std::string tenMegabytes() {
    std::mt19937 random(10);
    std::string bytes;
    char line[32];
    while (bytes.size() < 10'000'000) {
        std::snprintf(line, sizeof line, "%05uName%u\r\n", unsigned(random() % 100000),
                      unsigned(random() % 1000));
        bytes += line;
    }
    return bytes + "\x1a";
}

std::string longLines() {
    std::string bytes = "99000" + std::string(100'000, 'A') + "\r\n" + std::string(100'000, '9');
    bytes += "\r\n";
    std::mt19937 random(100);
    for (int i = 0; i < 100'000; ++i)
        bytes += static_cast<char>(' ' + random() % 95);
    return bytes + "\r\n\x1a";
}

const std::string SomeScores = "99000Bo\r\n99500Al\r\n";
const std::string DefaultKeys =
    "b\r\nq\r\nt\r\nv\r\nd\r\nf\r\nc\r\nr\r\ni\r\nm\r\nj\r\nk\r\nn\r\nu\r\n";

enum class Kind {
    Bytes,             // both files hold these bytes
    Directory,         // a directory with a file in it stands in each file's place
    Unreadable,        // both files well-formed, without read permission
    Unwritable,        // both files well-formed, without write permission
    ReadOnlyDirectory, // both files well-formed and writable, in a directory without write
                       // permission
    BelowAFile,        // the game's directory lies below a regular file
    LinkToItself,      // each file a symbolic link to itself
    ReadError,         // each file a link to a regular file whose reading fails
};

struct BadStart {
    const char* Name;
    Kind What;
    std::function<std::string(bool scores)> Content = [](bool scores) {
        return (scores ? SomeScores : DefaultKeys) + "\x1a";
    };
    double GameSeconds = 90;
};

void PrintTo(const BadStart& start, std::ostream* out) {
    *out << start.Name;
}

const BadStart BadStarts[] = {
    {"Empty", Kind::Bytes, [](bool) { return std::string(); }},
    {"OneByte", Kind::Bytes, [](bool) { return std::string("x"); }},
    {"BinaryGarbage", Kind::Bytes, [](bool scores) { return garbage(4096, scores ? 1 : 2); }},
    {"TenMegabytes", Kind::Bytes, [](bool) { return tenMegabytes(); }, 30},
    {"LinesOf100000Characters", Kind::Bytes, [](bool) { return longLines(); }},
    {"NoEndMark", Kind::Bytes, [](bool scores) { return scores ? SomeScores : DefaultKeys; }},
    {"ADirectoryInTheirPlace", Kind::Directory},
    {"NoPermissionToRead", Kind::Unreadable},
    {"NoPermissionToWrite", Kind::Unwritable},
    {"AReadOnlyDirectory", Kind::ReadOnlyDirectory},
    {"ADirectoryBelowARegularFile", Kind::BelowAFile},
    {"LinksToThemselves", Kind::LinkToItself},
    {"AReadErrorInEach", Kind::ReadError},
};

// Game minutes of the main run: a few, or what TAMBOREL_MONKEY_MINUTES asks for. The runs
// from the bad starts grow with it.
constexpr double ShortRunMinutes = 6;

double mainRunMinutes() {
    const char* minutes = std::getenv("TAMBOREL_MONKEY_MINUTES");
    return minutes && std::atof(minutes) > 0 ? std::atof(minutes) : ShortRunMinutes;
}

// The seed of a run: fixed, unless TAMBOREL_MONKEY_SEED gives another to try.
unsigned monkeySeed(unsigned fixed) {
    const char* seed = std::getenv("TAMBOREL_MONKEY_SEED");
    return seed ? static_cast<unsigned>(std::strtoul(seed, nullptr, 10)) : fixed;
}

} // namespace

TEST(Monkey, EveryPageAndBothFilesStayWellFormed) {
    TestGame t;
    MonkeyRun run;
    run.GameSeconds = 60 * mainRunMinutes();
    run.Seed = monkeySeed(20261222);
    FileWatch watch(t.dir);
    runMonkey(run, t.dir, watch);
    std::printf("monkey: %s\n", summary(run, watch).c_str());

    EXPECT_EQ(watch.Faults, std::vector<std::string>{});
    // Every page, but those of a keyboard file that cannot be saved or is not there yet.
    for (std::size_t p = 1; p < PageCount; ++p) {
        if (p == static_cast<std::size_t>(Page::NotSaved) ||
            p == static_cast<std::size_t>(Page::NoKeyboard))
            continue;
        EXPECT_GT(run.Player.Seen[p], 0) << "never reached: " << PageNames[p];
    }
    EXPECT_GT(watch.ScoreWrites, 1);
    EXPECT_GT(watch.KeyWrites, 0);
}

struct MonkeyBadStart : ::testing::TestWithParam<BadStart> {};

TEST_P(MonkeyBadStart, NoCrashNoDamageAndNoLostLines) {
    const BadStart& start = GetParam();
    // Root reads and writes whatever the permission bits say: these run as an ordinary user.
    const bool byPermission = start.What == Kind::Unreadable || start.What == Kind::Unwritable ||
                              start.What == Kind::ReadOnlyDirectory;
    TestGame t;
    fs::path dir = t.dir;
    const fs::path scores = dir / ScoreFileName, keys = dir / KeyboardFileName;
    switch (start.What) {
    case Kind::Bytes:
    case Kind::Unreadable:
    case Kind::Unwritable:
    case Kind::ReadOnlyDirectory:
        writeBytes(scores, start.Content(true));
        writeBytes(keys, start.Content(false));
        break;
    case Kind::Directory:
        for (const fs::path& path : {scores, keys}) {
            fs::create_directory(path);
            writeBytes(path / "inside", "kept");
        }
        break;
    case Kind::BelowAFile:
        writeBytes(t.dir / "plain", "kept");
        dir = t.dir / "plain" / "game";
        break;
    case Kind::LinkToItself:
        fs::create_symlink(ScoreFileName, scores);
        fs::create_symlink(KeyboardFileName, keys);
        break;
    case Kind::ReadError:
        // /proc/self/mem is a regular file whose first bytes give EIO, for root too.
        if (!fs::is_regular_file("/proc/self/mem"))
            GTEST_SKIP() << "no /proc/self/mem here to fail a read";
        fs::create_symlink("/proc/self/mem", scores);
        fs::create_symlink("/proc/self/mem", keys);
        break;
    }
    if (byPermission)
        unprivileged::giveToRunner(t.dir);
    const std::string scoresBefore = bytesOf(scores), keysBefore = bytesOf(keys);
    if (start.What == Kind::Unreadable || start.What == Kind::Unwritable) {
        const auto perms = start.What == Kind::Unreadable ? fs::perms::none : fs::perms::owner_read;
        fs::permissions(scores, perms);
        fs::permissions(keys, perms);
    }
    if (start.What == Kind::ReadOnlyDirectory)
        fs::permissions(t.dir, fs::perms::owner_read | fs::perms::owner_exec);

    const auto runAndCheck = [&] {
        MonkeyRun run;
        run.GameSeconds = start.GameSeconds * mainRunMinutes() / ShortRunMinutes;
        run.LongestSession = 45;
        run.QuitEvery = 6; // so that every session gets to the score file
        run.Errands = LoadSaveAndPlay;
        run.Seed = monkeySeed(77);
        FileWatch watch(dir);
        runMonkey(run, dir, watch);
        std::printf("monkey, %s: %s\n", start.Name, summary(run, watch).c_str());
        fs::permissions(t.dir, fs::perms::owner_all);

        EXPECT_EQ(watch.Faults, std::vector<std::string>{});
        EXPECT_GT(seenOf(run, Page::TopScores), 0);
        EXPECT_GT(seenOf(run, Page::Loaded) + seenOf(run, Page::NoKeyboard), 0);
        EXPECT_GT(seenOf(run, Page::Saved) + seenOf(run, Page::NotSaved), 0);
        switch (start.What) {
        case Kind::Bytes:
            break;
        case Kind::Directory:
            for (const fs::path& path : {scores, keys}) {
                EXPECT_TRUE(fs::is_directory(path));
                EXPECT_EQ(readBytes(path / "inside"), "kept");
            }
            EXPECT_EQ(seenOf(run, Page::Saved) + seenOf(run, Page::Loaded), 0);
            break;
        case Kind::Unreadable:
            fs::permissions(scores, fs::perms::owner_read);
            fs::permissions(keys, fs::perms::owner_read);
            [[fallthrough]];
        case Kind::Unwritable:
            EXPECT_EQ(readBytes(scores), scoresBefore);
            EXPECT_EQ(readBytes(keys), keysBefore);
            break;
        case Kind::ReadOnlyDirectory:
            // Writable files are written in place, and nothing else appears beside them.
            EXPECT_GT(seenOf(run, Page::Saved), 0);
            EXPECT_NE(readBytes(scores), scoresBefore);
            EXPECT_EQ(std::distance(fs::directory_iterator(t.dir), {}), 2);
            break;
        case Kind::BelowAFile:
            EXPECT_EQ(readBytes(t.dir / "plain"), "kept");
            break;
        case Kind::LinkToItself:
        case Kind::ReadError:
            EXPECT_TRUE(fs::is_symlink(scores)) << "the score file was replaced";
            break;
        }
    };
    if (byPermission)
        unprivileged::runAsOrdinaryUser(runAndCheck);
    else
        runAndCheck();
}

INSTANTIATE_TEST_SUITE_P(Files, MonkeyBadStart, ::testing::ValuesIn(BadStarts),
                         [](const auto& info) { return std::string(info.param.Name); });

// The checks themselves: each broken file is told from a sound one.
TEST(FileChecks, TellWellFormedFilesFromBrokenOnes) {
    const std::pair<std::string, std::string> scoreFiles[] = {
        {"\x1a", ""},
        {"99879Ann\r\n99989Bob\r\n\x1a", ""},
        {"\r\n99879Ann\r\n\x1a", ""},
        {"99879Ann\r\n", "does not end in 0x1A"},
        {"99879Ann\r\n\x1a\x1a", "holds a 0x1A before its end"},
        {"99879Ann\x1a", "has a last line without CR LF"},
        {"99879Ann\n\x1a", "has a lone CR or LF at byte 8"},
        {"99989Bob\r\n99879Ann\r\n\x1a", "is not sorted"},
        {"99899\xe9\r\n99899z\r\n\x1a", "is not sorted"},
    };
    for (const auto& [bytes, fault] : scoreFiles)
        EXPECT_EQ(file_checks::scoreFileFault(bytes), fault) << bytes;
    EXPECT_EQ(file_checks::keyFileFault(DefaultKeys + "\x1a"), "");
    EXPECT_EQ(file_checks::keyFileFault("b\r\n\x1a"), "holds 1 lines, not 14");

    using Lines = std::vector<std::string>;
    EXPECT_EQ(file_checks::scoreLinesAsRead("x"), Lines{});
    EXPECT_EQ(file_checks::scoreLinesAsRead("a\r\nb\rc\n\r\nd\x1a"
                                            "e"),
              (Lines{"a", "b", "c", "", "d"}));
    EXPECT_TRUE(file_checks::keepsEveryLine({"a", "c"}, {"a", "b", "c"}, 1));
    EXPECT_FALSE(file_checks::keepsEveryLine({"a", "c"}, {"a", "b", "b"}, 1));
    EXPECT_FALSE(file_checks::keepsEveryLine({"a", "c"}, {"a", "c"}, 1));
}
