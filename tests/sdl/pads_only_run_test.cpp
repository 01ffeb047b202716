#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "flow/start_up.hpp"
#include "hosts/sdl/hint_strip.hpp"
#include "hosts/sdl/sdl_host.hpp"
#include "records/key_file.hpp"
#include "records/score_file.hpp"
#include "rules/game.hpp"
#include "rules/pieces.hpp"
#include "sdl/band_reading.hpp"
#include "sdl/virtual_pad.hpp"
#include "support/test_support.hpp"

namespace {

using Button = SDL_GameControllerButton;
using Items = std::vector<std::string>;

constexpr Button Up = SDL_CONTROLLER_BUTTON_DPAD_UP, Down = SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                 Left = SDL_CONTROLLER_BUTTON_DPAD_LEFT, Right = SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                 South = SDL_CONTROLLER_BUTTON_A, East = SDL_CONTROLLER_BUTTON_B,
                 Start = SDL_CONTROLLER_BUTTON_START;

// Two controllers and no keyboard, on the window host's dummy driver, as fast as the game's work.
// Before every frame the player looks at the screen and at the hints the window shows below it.
struct PadsOnly : Host {
    SdlHost Window;
    std::function<void(const Screen&, const ControllerHints&)> BeforeFrame;
    std::deque<std::string> Taken; // every key the window host took
    double GameSeconds = 0;

    bool ReadsBand = false;          // reads the band back whenever its hints change
    ControllerHints BandRead;        // the hints last read back
    std::vector<std::string> Bands;  // every band read, as "item|item"
    std::vector<std::string> Faults; // bands that did not say their hints whole

    PadsOnly() { Window.KeepsPace = false; }
    bool frame(const Screen& screen, std::deque<std::string>& keys, double gameSeconds) override {
        GameSeconds = gameSeconds;
        BeforeFrame(screen, Window.View.Hints);
        const std::size_t had = keys.size();
        const bool shown = Window.frame(screen, keys, gameSeconds);
        Taken.insert(Taken.end(), keys.begin() + std::ptrdiff_t(had), keys.end());
        if (ReadsBand && Window.View.Hints != BandRead)
            readBandBack();
        return shown;
    }
    void readBandBack() {
        const ControllerHints& hints = Window.View.Hints;
        BandRead = hints;
        SDL_Surface* surface = SDL_GetWindowSurface(Window.View.Window);
        if (surface == nullptr || !hints.Shown)
            return;
        const BandText read =
            readBand(surface, surface->h - hintStripHeight(hints, surface->w, surface->h));
        std::vector<std::string> want;
        std::string text;
        for (const std::string& item : hints.Items) {
            want.push_back(asciiOf(item));
            text += (text.empty() ? "" : "|") + want.back();
        }
        Bands.push_back(text);
        if (read.Items != want || read.Chosen != hints.Chosen) {
            std::string got;
            for (const std::string& item : read.Items)
                got += (got.empty() ? "" : "|") + item;
            Faults.push_back("the band says '" + got + "' for '" + text + "'");
        }
    }
    double secondsSinceMidnight(double gameSeconds) override { return 10 * 3600 + gameSeconds; }
    void pageWaits(const PageAnswers& answers) override { Window.pageWaits(answers); }
};

struct Tap {
    VirtualPad* Pad;
    Button Presses;
};

// A stage of the run: once `Shows` holds, the taps are played, one every other frame.
struct Step {
    std::string Name;
    std::function<bool(const Screen&, const ControllerHints&)> Shows;
    std::vector<Tap> Taps;
};

// The key test's questions and the controller that answers each, red's pad first.
struct KeyAnswer {
    const char* Prompt;
    int Pad;
    Button Presses;
};
constexpr KeyAnswer KeyAnswers[] = {
    {"rotate the red piece", 0, South},   {"rotate the purple piece", 1, South},
    {"move the purple piece up", 1, Up},  {"move the red piece up", 0, Up},
    {"walk the red piece", 0, Right},     {"walk the purple piece", 1, Left},
    {"drop the red piece", 0, East},      {"drop the purple piece", 1, East},
    {"move the red piece down", 0, Down}, {"move the purple piece down", 1, Down},
};

struct PadPlayer {
    PadPlayer(Game& game, VirtualPad& red, VirtualPad& purple)
        : TheGame(game), Pads{&red, &purple} {}
    Game& TheGame;
    std::array<VirtualPad*, 2> Pads;
    std::vector<Step> Steps;
    std::size_t Next = 0;
    std::size_t NextTap = 0;
    std::vector<Tap> Held;
    int Frames = 0;
    std::string LastQuestion; // the key test's question answered last
    int Questions = 0;        // key test questions answered
    int WrongFirst = 0;       // questions to answer wrongly first, from the first on
    int Slides[2] = {0, 0};   // slides each colour began
    int Turn = 0;             // the next of play's moves

    void tap(Tap t) {
        t.Pad->hold(t.Presses);
        Held.push_back(t);
    }

    void look(const Screen& screen, const ControllerHints& hints) {
        ++Frames;
        if (!Held.empty()) {
            for (Tap& t : Held)
                t.Pad->release(t.Presses);
            Held.clear();
            return;
        }
        if (Next >= Steps.size())
            return;
        Step& step = Steps[Next];
        if (NextTap == 0 && !step.Shows(screen, hints)) {
            playMeanwhile(screen, hints);
            return;
        }
        if (NextTap < step.Taps.size())
            tap(step.Taps[NextTap++]);
        if (NextTap == step.Taps.size()) {
            ++Next;
            NextTap = 0;
        }
    }

    // In the key test, the question on the screen; in play, both controllers move and slide,
    // each slide from the entry so that no key waits in the queue when a round ends.
    void playMeanwhile(const Screen& screen, const ControllerHints& hints) {
        if (screen.Mode == ScreenMode::TextPageMode) {
            const std::string question = textOnRow(screen, 10);
            if (hints.Items == Items{"Try again"})
                return; // a step answers it
            for (const KeyAnswer& a : KeyAnswers)
                if (question.starts_with(a.Prompt) && question != LastQuestion) {
                    if (WrongFirst > 0) { // another button of the same pad
                        --WrongFirst;
                        tap({Pads[std::size_t(a.Pad)], a.Presses == South ? East : South});
                        return;
                    }
                    LastQuestion = question;
                    ++Questions;
                    tap({Pads[std::size_t(a.Pad)], a.Presses});
                }
            return;
        }
        if (TheGame.GameState != Playing || !hints.Items.empty())
            return;
        const Player colour = Turn % 2 == 0 ? Red : Purple;
        VirtualPad* pad = Pads[std::size_t(colour)];
        const Button moves[] = {South, Up, Down, East};
        const Button move = moves[(Turn / 2) % 4];
        if (move == East && TheGame.Pieces[colour].x != entryX(colour))
            return; // wait for the piece of this colour to stand at the entry
        if (move == East)
            ++Slides[colour];
        tap({pad, move});
        ++Turn;
    }

    std::string waitingFor() const { return Next < Steps.size() ? Steps[Next].Name : "nothing"; }
};

auto hintsAre(Items items) {
    return [items](const Screen&, const ControllerHints& h) { return h.Items == items; };
}
auto rowShows(int row, std::string text) {
    return [row, text](const Screen& s, const ControllerHints&) { return rowHas(s, row, text); };
}

const Items MenuHints = {"Play", "Instructions", "Keys"};
const Items PlayAgainHints = {"Play again", "End"};
const Items AreaHints = {"Load", "Change", "Save", "Menu"};

std::string scoreLine(float score, const std::string& name) {
    char code[8];
    std::snprintf(code, sizeof code, "%05d", 99999 - static_cast<int>(score));
    return code + name + "\r\n";
}

struct PadsOnlyRunTest : ::testing::Test {
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    }
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("tamborel-pads-only-" + std::to_string(std::random_device{}()));
    PadsOnly host;
    Game game{host};
    VirtualPad red, purple;
    PadPlayer player{game, red, purple};
    std::vector<float> scores; // the score of each round, as its name is asked

    PadsOnlyRunTest() {
        std::filesystem::create_directories(dir);
        game.File.Directory = dir;
        host.Window.Pads.Keys.Bindings = bindingTexts(game.Bindings);
    }
    ~PadsOnlyRunTest() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // The title, the menu's "Play", both screens of a new game left as they are, and a round.
    std::vector<Step> toARound(std::vector<Step> before) {
        std::vector<Step> steps = {
            {"the colour sweep",
             [this](const Screen&, const ControllerHints&) { return player.Frames > 2; },
             {{&red, Start}}},
            {"the title", rowShows(12, "TAMBOREL"), {{&purple, South}}},
        };
        steps.insert(steps.end(), before.begin(), before.end());
        return steps;
    }
    Step nameAsked(std::vector<Tap> taps) {
        return {"the name",
                [this](const Screen& s, const ControllerHints&) {
                    if (!rowHas(s, 1, "Enter your name:?"))
                        return false;
                    scores.push_back(game.Score);
                    return true;
                },
                std::move(taps)};
    }

    void run() {
        host.BeforeFrame = [&](const Screen& screen, const ControllerHints& hints) {
            player.look(screen, hints);
            if (host.GameSeconds > 900)
                throw QuitRequested{};
        };
        ASSERT_TRUE(red.plugged() && purple.plugged()) << SDL_GetError();
        try {
            runProgram(game);
        } catch (const QuitRequested&) {
            FAIL() << "stopped while waiting for " << player.waitingFor();
        }
        EXPECT_EQ(player.waitingFor(), "nothing");
        EXPECT_EQ(game.GameState, QuitWanted);
    }
};

// No key typed: the instructions and the key test, a round with two controllers, a name by
// controller, the table, "Play again?" answered yes, a harder and faster round, its name left
// empty, and "Play again?" answered no.
TEST_F(PadsOnlyRunTest, FromTheTitleToTheTableAndBackByControllersAlone) {
    const Step newGame[] = {
        {"the difficulty screen",
         hintsAre({"Go", "Level +", "Level \u2212"}),
         {{&red, Right},
          {&red, South},
          {&red, South},
          {&purple, Right},
          {&purple, South},
          {&red, Left},
          {&red, Left},
          {&red, Start}}},
        {"the speed screen",
         hintsAre({"Play", "Faster", "Slower"}),
         {{&red, Right}, {&red, South}, {&red, Left}, {&purple, Start}}},
    };
    player.Steps = toARound({
        {"the menu", hintsAre(MenuHints), {{&red, Right}, {&red, South}}},
        {"the instructions", hintsAre({"Key test"}), {{&purple, Start}}},
        {"the menu after the key test", hintsAre(MenuHints), {{&red, Start}}},
        {"the difficulty screen", hintsAre({"Go", "Level +", "Level \u2212"}), {{&red, South}}},
        {"the speed screen", hintsAre({"Play", "Faster", "Slower"}), {{&purple, South}}},
        nameAsked({{&red, Up}, {&red, Right}, {&red, Up}, {&red, Up}, {&red, Start}}),
        {"Play again?", hintsAre(PlayAgainHints), {{&purple, South}}},
        newGame[0],
        newGame[1],
        nameAsked({{&purple, Start}}),
        {"Play again?", hintsAre(PlayAgainHints), {{&red, East}, {&red, Right}, {&red, South}}},
    });
    run();
    EXPECT_EQ(player.Questions, 11);
    EXPECT_GE(player.Slides[Red], 2);
    EXPECT_GE(player.Slides[Purple], 2);
    // After "Play again?": level up twice by red, down once by purple, go; faster, play.
    const std::deque<std::string> secondRound = {"y", "m", "m", "n", "\r", "m", "\r"};
    EXPECT_NE(
        std::search(host.Taken.begin(), host.Taken.end(), secondRound.begin(), secondRound.end()),
        host.Taken.end());
    ASSERT_EQ(scores.size(), 2u);
    const std::string first = scoreLine(scores[0], "AB"), second = scoreLine(scores[1], "");
    EXPECT_EQ(readBytes(dir / ScoreFileName),
              (scores[0] >= scores[1] ? first + second : second + first) + "\x1a");
    for (const std::string& key : host.Taken)
        EXPECT_NE(key, "q") << "no controller types the quit key";
}

// The custom input area by controller: every binding kept by Start alone but red's rotation,
// written anew as "A"; the keyboard saved; then a round in which red's South types it.
TEST_F(PadsOnlyRunTest, OneBindingChangedAndSavedByController) {
    std::vector<Tap> keepAll;
    for (std::size_t i = 0; i < BindingOrder.size(); ++i) {
        if (BindingOrder[i] == &KeyBindings::redRotateKey)
            keepAll.insert(keepAll.end(), {{&red, Up}, {&red, Start}});
        else
            keepAll.push_back({&purple, Start});
        keepAll.push_back({&red, Start}); // "Press ENTER to continue"
    }
    keepAll.push_back({&red, South}); // the summary
    player.Steps = toARound({
        {"the menu", hintsAre(MenuHints), {{&red, Left}, {&red, South}}},
        {"the custom input area", hintsAre(AreaHints), {{&red, Right}, {&red, South}}},
        {"the first prompt", rowShows(10, "Enter key to activate boss screen:?"), keepAll},
        {"the area after the change",
         hintsAre(AreaHints),
         {{&red, Right}, {&red, Right}, {&red, South}}},
        {"the keyboard saved", rowShows(4, "CUSTOM KEYBOARD SAVED"), {{&purple, South}}},
        {"the area after saving", hintsAre(AreaHints), {{&red, Left}, {&red, South}}},
        {"the menu again", hintsAre(MenuHints), {{&red, South}}},
        {"the difficulty screen", hintsAre({"Go", "Level +", "Level \u2212"}), {{&red, South}}},
        {"the speed screen", hintsAre({"Play", "Faster", "Slower"}), {{&red, South}}},
        nameAsked({{&red, Start}}),
        {"Play again?", hintsAre(PlayAgainHints), {{&red, Left}, {&red, Start}}},
    });
    run();
    EXPECT_EQ(game.Bindings.redRotateKey, "A");
    KeyBindings expected;
    expected.redRotateKey = "A";
    std::string file;
    for (const auto binding : BindingOrder)
        file += expected.*binding + "\r\n";
    EXPECT_EQ(readBytes(dir / KeyboardFileName), file + "\x1a");
    int rotations = 0;
    for (const std::string& key : host.Taken)
        rotations += key == "A";
    EXPECT_GT(rotations, 1) << "red's South types the new binding in play";
}

// Every page by two controllers and no keyboard, the band read back from the window whenever its
// hints change: the key test with two wrong answers, each taken back by "Try again"; the keys
// area's load with no keyboard yet, every key kept by Start alone, saved and loaded; a game left
// for the boss's letter and back; a name; "Play again?" answered "End".
TEST_F(PadsOnlyRunTest, EveryPageByControllersWithItsHintsReadBack) {
    host.ReadsBand = true;
    player.WrongFirst = 2;
    std::vector<Tap> keepAll;
    for (std::size_t i = 0; i < BindingOrder.size(); ++i)
        keepAll.insert(keepAll.end(), {{&purple, Start}, {&red, Start}}); // kept; "Next"
    keepAll.push_back({&red, South});                                     // the summary
    const auto inPlay = [this](const Screen& s, const ControllerHints& h) {
        return game.GameState == Playing && h.Items.empty() && rowHas(s, 22, "sp=") &&
               player.Turn > 8;
    };
    player.Steps = toARound({
        {"the menu", hintsAre(MenuHints), {{&red, Right}, {&red, South}}},
        {"the instructions", hintsAre({"Key test"}), {{&purple, Start}}},
        {"a wrong answer", hintsAre({"Try again"}), {{&red, South}}},
        {"another wrong answer", hintsAre({"Try again"}), {{&purple, Start}}},
        {"the menu after the key test", hintsAre(MenuHints), {{&red, Left}, {&red, South}}},
        {"the custom input area", hintsAre(AreaHints), {{&red, South}}},
        {"no keyboard to load", rowShows(5, "EXISTS"), {{&red, South}}},
        {"the area again", hintsAre(AreaHints), {{&red, Right}, {&red, South}}},
        {"the first prompt", rowShows(10, "Enter key to activate boss screen:?"), keepAll},
        {"the area after the change",
         hintsAre(AreaHints),
         {{&red, Right}, {&red, Right}, {&red, South}}},
        {"the keyboard saved", rowShows(4, "CUSTOM KEYBOARD SAVED"), {{&purple, South}}},
        {"the area after saving", hintsAre(AreaHints), {{&red, South}}},
        {"the keyboard loaded", rowShows(5, "LOADED"), {{&red, South}}},
        {"the area after loading", hintsAre(AreaHints), {{&red, Left}, {&red, South}}},
        {"the menu again", hintsAre(MenuHints), {{&red, South}}},
        {"the difficulty screen", hintsAre({"Go", "Level +", "Level \u2212"}), {{&red, South}}},
        {"the speed screen", hintsAre({"Play", "Faster", "Slower"}), {{&red, South}}},
        {"the game", inPlay, {{&red, SDL_CONTROLLER_BUTTON_BACK}}},
        {"the letter", hintsAre({"Back to work"}), {{&red, South}}},
        nameAsked({{&red, Up}, {&red, Start}}),
        {"Play again?", hintsAre(PlayAgainHints), {{&red, Right}, {&red, South}}},
    });
    run();
    EXPECT_EQ(player.Questions, 11);
    for (const std::string& fault : host.Faults)
        ADD_FAILURE() << fault;
    for (const char* band :
         {"Begin", "Up/Down|Right/Left: walk|A: turn|B: slide", "Try again",
          "Load|Change|Save|Menu", "Continue",
          "Up/Down: letter|Right: next|Left: back|Start: done (alone: b)", "Next", "Done",
          "Back to work", "Up/Down: letter|Right: next|Left: back|Start: done"})
        EXPECT_NE(std::find(host.Bands.begin(), host.Bands.end(), band), host.Bands.end())
            << "the band was never read with " << band;
    EXPECT_EQ(readBytes(dir / KeyboardFileName).size(), 43u) << "fourteen keys kept";
}

} // namespace
