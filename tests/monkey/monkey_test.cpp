// The monkey: the whole program on the headless host, fed random keys weighted towards the game's
// own, through every page, with both files checked after every write. The short runs are part
// of the tests; with TAMBOREL_MONKEY_MINUTES=30 (make soak) the main run is half an hour of game
// time.
#include <gtest/gtest.h>

#include <algorithm>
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

#include "flow/start_up.hpp"
#include "monkey/file_watch.hpp"
#include "monkey/monkey_player.hpp"
#include "pages/custom_input_area.hpp"
#include "pages/high_scores.hpp"
#include "pages/key_test_examinee.hpp"
#include "platform/screen/font.hpp"
#include "records/key_file.hpp"
#include "records/score_file.hpp"
#include "support/file_checks.hpp"
#include "support/test_support.hpp"
#include "support/unprivileged.hpp"

namespace {

namespace fs = std::filesystem;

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
        host.OnFrame = [&](HeadlessHost&, const Screen& screen, std::deque<std::string>& keys,
                           double) {
            watch.look(game);
            run.Player.look(keys, screen);
        };
        ++run.Sessions;
        try {
            runProgram(game);
        } catch (const QuitRequested&) {
            ++run.SessionsStopped;
        }
        watch.look(game);
        run.GameSecondsRun += std::max(game.Time.Seconds, 1.0);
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

// Where a bad start's run plays, and what its files held before.
struct StartFiles {
    fs::path Top;          // the test's own directory
    fs::path Dir;          // the game's directory
    fs::path Scores, Keys; // the two files, in Top
    std::string ScoresBefore = {}, KeysBefore = {};
};

// What each kind of bad start makes before the run and checks after it.
struct KindSteps {
    Kind What;
    bool ByPermission; // root reads and writes whatever the bits say: run as an ordinary user
    void (*SetUp)(StartFiles&, const BadStart&);
    void (*TakeAway)(const StartFiles&); // permissions taken once the bytes are noted
    void (*Check)(const StartFiles&, const MonkeyRun&);
};

void writeBoth(StartFiles& files, const BadStart& start) {
    writeBytes(files.Scores, start.Content(true));
    writeBytes(files.Keys, start.Content(false));
}

void bothAs(const StartFiles& files, fs::perms perms) {
    fs::permissions(files.Scores, perms);
    fs::permissions(files.Keys, perms);
}

void bothUnchanged(const StartFiles& files) {
    EXPECT_EQ(readBytes(files.Scores), files.ScoresBefore);
    EXPECT_EQ(readBytes(files.Keys), files.KeysBefore);
}

void takeNothing(const StartFiles&) {}
void checkNothing(const StartFiles&, const MonkeyRun&) {}

void scoreFileStillALink(const StartFiles& files, const MonkeyRun&) {
    EXPECT_TRUE(fs::is_symlink(files.Scores)) << "the score file was replaced";
}

const KindSteps KindStepsTable[] = {
    {Kind::Bytes, false, writeBoth, takeNothing, checkNothing},
    {Kind::Directory, false,
     [](StartFiles& files, const BadStart&) {
         for (const fs::path& path : {files.Scores, files.Keys}) {
             fs::create_directory(path);
             writeBytes(path / "inside", "kept");
         }
     },
     takeNothing,
     [](const StartFiles& files, const MonkeyRun& run) {
         for (const fs::path& path : {files.Scores, files.Keys}) {
             EXPECT_TRUE(fs::is_directory(path));
             EXPECT_EQ(readBytes(path / "inside"), "kept");
         }
         EXPECT_EQ(seenOf(run, Page::Saved) + seenOf(run, Page::Loaded), 0);
     }},
    {Kind::Unreadable, true, writeBoth,
     [](const StartFiles& files) { bothAs(files, fs::perms::none); },
     [](const StartFiles& files, const MonkeyRun&) {
         bothAs(files, fs::perms::owner_read);
         bothUnchanged(files);
     }},
    {Kind::Unwritable, true, writeBoth,
     [](const StartFiles& files) { bothAs(files, fs::perms::owner_read); },
     [](const StartFiles& files, const MonkeyRun&) { bothUnchanged(files); }},
    {Kind::ReadOnlyDirectory, true, writeBoth,
     [](const StartFiles& files) {
         fs::permissions(files.Top, fs::perms::owner_read | fs::perms::owner_exec);
     },
     [](const StartFiles& files, const MonkeyRun& run) {
         // Writable files are written in place, and nothing else appears beside them.
         EXPECT_GT(seenOf(run, Page::Saved), 0);
         EXPECT_NE(readBytes(files.Scores), files.ScoresBefore);
         EXPECT_EQ(std::distance(fs::directory_iterator(files.Top), {}), 2);
     }},
    {Kind::BelowAFile, false,
     [](StartFiles& files, const BadStart&) {
         writeBytes(files.Top / "plain", "kept");
         files.Dir = files.Top / "plain" / "game";
     },
     takeNothing,
     [](const StartFiles& files, const MonkeyRun&) {
         EXPECT_EQ(readBytes(files.Top / "plain"), "kept");
     }},
    {Kind::LinkToItself, false,
     [](StartFiles& files, const BadStart&) {
         fs::create_symlink(ScoreFileName, files.Scores);
         fs::create_symlink(KeyboardFileName, files.Keys);
     },
     takeNothing, scoreFileStillALink},
    {Kind::ReadError, false,
     [](StartFiles& files, const BadStart&) {
         // /proc/self/mem is a regular file whose first bytes give EIO, for root too.
         if (!fs::is_regular_file("/proc/self/mem"))
             GTEST_SKIP() << "no /proc/self/mem here to fail a read";
         fs::create_symlink("/proc/self/mem", files.Scores);
         fs::create_symlink("/proc/self/mem", files.Keys);
     },
     takeNothing, scoreFileStillALink},
};

const KindSteps& stepsOf(Kind kind) {
    return *std::find_if(std::begin(KindStepsTable), std::end(KindStepsTable),
                         [kind](const KindSteps& steps) { return steps.What == kind; });
}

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
    const KindSteps& steps = stepsOf(start.What);
    TestGame t;
    StartFiles files{t.dir, t.dir, t.dir / ScoreFileName, t.dir / KeyboardFileName};
    steps.SetUp(files, start);
    if (IsSkipped())
        return;
    if (steps.ByPermission)
        unprivileged::giveToRunner(t.dir);
    files.ScoresBefore = bytesOf(files.Scores);
    files.KeysBefore = bytesOf(files.Keys);
    steps.TakeAway(files);

    const auto runAndCheck = [&] {
        MonkeyRun run;
        run.GameSeconds = start.GameSeconds * mainRunMinutes() / ShortRunMinutes;
        run.LongestSession = 45;
        run.QuitEvery = 6; // so that every session gets to the score file
        run.Errands = LoadSaveAndPlay;
        run.Seed = monkeySeed(77);
        FileWatch watch(files.Dir);
        runMonkey(run, files.Dir, watch);
        std::printf("monkey, %s: %s\n", start.Name, summary(run, watch).c_str());
        fs::permissions(t.dir, fs::perms::owner_all);

        EXPECT_EQ(watch.Faults, std::vector<std::string>{});
        EXPECT_GT(seenOf(run, Page::TopScores), 0);
        EXPECT_GT(seenOf(run, Page::Loaded) + seenOf(run, Page::NoKeyboard), 0);
        EXPECT_GT(seenOf(run, Page::Saved) + seenOf(run, Page::NotSaved), 0);
        steps.Check(files, run);
    };
    if (steps.ByPermission)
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
