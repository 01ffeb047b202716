#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "flow/start_up.hpp"
#include "hosts/sdl/sdl_host.hpp"
#include "pages/custom_input_area.hpp"
#include "pages/high_scores.hpp"
#include "pages/screen_checks.hpp"
#include "records/key_file.hpp"
#include "records/score_file.hpp"
#include "rules/game.hpp"
#include "rules/pieces.hpp"
#include "sdl/virtual_pad.hpp"
#include "support/page_marks.hpp"

namespace {

// The window host on SDL's "dummy" driver, as fast as the game's work: before every frame the
// player looks at the screen and moves the controllers. Every key the host takes is noted.
struct WatchedWindow : Host {
    SdlHost Window;
    std::function<void(const Screen&)> BeforeFrame; // the player's turn
    std::deque<std::string> Taken;                  // every key the window host took, in order
    double GameSeconds = 0;                         // game time of the last frame

    WatchedWindow() { Window.KeepsPace = false; }
    bool frame(const Screen& screen, std::deque<std::string>& keys, double gameSeconds) override {
        GameSeconds = gameSeconds;
        BeforeFrame(screen);
        const std::size_t had = keys.size();
        const bool shown = Window.frame(screen, keys, gameSeconds);
        Taken.insert(Taken.end(), keys.begin() + std::ptrdiff_t(had), keys.end());
        return shown;
    }
    double secondsSinceMidnight(double gameSeconds) override { return 10 * 3600 + gameSeconds; }
};

// Keys no default holds in the same place: a controller that typed a default would be caught.
constexpr const char* ReboundKeys = "o\r\np\r\ne\r\ns\r\ng\r\nh\r\na\r\nw\r\ny\r\nl\r\nz\r\nx\r\n"
                                    "q\r\nb\r\n\x1a";

using Button = SDL_GameControllerButton;

// A move of a controller, and the key it types (nullptr: none). A slide names its colour: unless
// its piece has just entered (a slide starts with a walk), the player waits until it has landed or
// crossed over and a new piece stands at the entry, before the next move. Walking by itself, a
// piece takes far longer.
struct Move {
    VirtualPad* Pad;    // the controller
    Button Presses;     // the button tapped
    const char* Types;  // the key it should type
    Player Slides = -1; // the colour a slide steers, -1 for any other move
};

// What the player waits for on the screen, and does when it shows. Until then, `Meanwhile`
// plays moves.
struct Stage {
    std::string Name;                         // for the failure message
    std::function<bool(const Screen&)> Shows; // whether the stage has come
    std::function<void()> Then = [] {};       // what the player does then
    std::vector<Move> Meanwhile = {};         // the moves played, in turn, while waiting
    int Rounds = 0;                           // times the moves are played before the stage shows
};

// Plays the stages one after the other, one tap at a time.
struct ControllerPlayer {
    explicit ControllerPlayer(Game& game) : TheGame(game) {}
    Game& TheGame;                    // to see where the pieces stand
    std::vector<Stage> Stages;        // what to wait for and do, in order
    std::size_t Next = 0;             // the stage waited for
    std::deque<std::string> Expected; // the keys the moves and the typing should give
    std::vector<std::pair<VirtualPad*, Button>> Held; // pressed in the last frame
    std::size_t NextMove = 0;                         // the next of the stage's moves
    int RoundsPlayed = 0;                             // times the stage's moves were all played
    int Frames = 0;                                   // frames seen
    Player Sliding = -1; // the colour whose slide the player waits for to end
    int SlideFrames = 0; // frames it has waited
    int SlidesEnded = 0; // slides that ended as they should
    std::string Fault;   // what went wrong, for the test to report

    void tap(VirtualPad& pad, Button button, const char* types) {
        pad.hold(button);
        Held.emplace_back(&pad, button);
        if (types != nullptr)
            Expected.emplace_back(types);
    }
    void type(const char* text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        std::snprintf(event.text.text, sizeof event.text.text, "%s", text);
        SDL_PushEvent(&event);
        Expected.emplace_back(text);
    }

    void look(const Screen& screen) {
        ++Frames;
        if (!Held.empty()) { // let go first: a button pressed again at once is not seen again
            for (auto& [pad, button] : Held)
                pad->release(button);
            Held.clear();
            return;
        }
        if (Next >= Stages.size())
            return;
        Stage& stage = Stages[Next];
        if (Sliding >= 0 && !slideEnded())
            return;
        if (RoundsPlayed >= stage.Rounds && stage.Shows(screen)) {
            stage.Then();
            ++Next;
            NextMove = 0;
            RoundsPlayed = 0;
            return;
        }
        if (!stage.Meanwhile.empty() && graphics(screen))
            play(stage);
    }

    bool slideEnded() {
        if (TheGame.Pieces[Sliding].x == entryX(Sliding)) {
            Sliding = -1;
            ++SlidesEnded;
            return true;
        }
        if (++SlideFrames > 30 && Fault.empty())
            Fault = "a slide did not end, in " + Stages[Next].Name;
        return false;
    }

    void play(Stage& stage) {
        const Move& move = stage.Meanwhile[NextMove];
        tap(*move.Pad, move.Presses, move.Types);
        if (move.Slides >= 0 && TheGame.Pieces[move.Slides].x != entryX(move.Slides)) {
            Sliding = move.Slides;
            SlideFrames = 0;
        }
        if (++NextMove == stage.Meanwhile.size()) {
            NextMove = 0;
            ++RoundsPlayed;
        }
    }

    std::string waitingFor() const { return Next < Stages.size() ? Stages[Next].Name : "nothing"; }
};

std::string listed(const std::deque<std::string>& keys) {
    std::string list;
    for (const std::string& key : keys)
        list += (key == "\r" ? "Enter" : key) + " ";
    return list;
}

std::string expectedScoreCode(float score) {
    char code[8];
    std::snprintf(code, sizeof code, "%05d", 99999 - static_cast<int>(score));
    return code;
}

struct ControllerGameTest : ::testing::Test {
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // The dummy driver's window never has the focus, without which SDL holds back what
        // controllers do.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    }
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("tamborel-pads-" + std::to_string(std::random_device{}()));
    ControllerGameTest() { std::filesystem::create_directories(dir); }
    ~ControllerGameTest() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

} // namespace

// Keys re-bound from the file, then a game steered by two controllers, then by one alone when
// the second is pulled out, then by it and a newcomer, while a fourth plugged in does nothing.
TEST_F(ControllerGameTest, AGameFromTheTitleToPlayAgainWithControllersThatComeAndGo) {
    writeBytes(dir / KeyboardFileName, ReboundKeys);
    WatchedWindow host;
    Game game{host};
    game.File.Directory = dir;
    host.Window.Pads.Keys.Bindings = bindingTexts(game.Bindings);
    auto red = std::make_unique<VirtualPad>();
    auto purple = std::make_unique<VirtualPad>();
    auto newcomer = std::make_unique<VirtualPad>();
    auto extra = std::make_unique<VirtualPad>();
    newcomer->unplug(); // made now, plugged in later
    extra->unplug();
    ASSERT_TRUE(red->plugged() && purple->plugged()) << SDL_GetError();

    ControllerPlayer player(game);
    const auto start = [&player](VirtualPad& pad) {
        return [&player, p = &pad] { player.tap(*p, SDL_CONTROLLER_BUTTON_START, "\r"); };
    };
    const auto type = [&](const char* text) { return [&player, text] { player.type(text); }; };
    const auto always = [](const Screen&) { return true; };
    float finalScore = -1;
    // clang-format off
    const std::vector<Move> twoControllers = {
        {red.get(), SDL_CONTROLLER_BUTTON_DPAD_UP, "e"},
        {purple.get(), SDL_CONTROLLER_BUTTON_DPAD_DOWN, "l"},
        {red.get(), SDL_CONTROLLER_BUTTON_A, "w"},
        {purple.get(), SDL_CONTROLLER_BUTTON_A, "b"},
        {red.get(), SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "g"},
        {purple.get(), SDL_CONTROLLER_BUTTON_DPAD_LEFT, "z"},
        {red.get(), SDL_CONTROLLER_BUTTON_B, "a", Red},
        {purple.get(), SDL_CONTROLLER_BUTTON_B, "q", Purple},
    };
    const std::vector<Move> oneController = {
        {red.get(), SDL_CONTROLLER_BUTTON_DPAD_DOWN, "s"},
        {red.get(), SDL_CONTROLLER_BUTTON_Y, "y"},
        {red.get(), SDL_CONTROLLER_BUTTON_DPAD_LEFT, "w"},
        {red.get(), SDL_CONTROLLER_BUTTON_B, "b"},
        {red.get(), SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "g"},
        {red.get(), SDL_CONTROLLER_BUTTON_X, "z"},
        {red.get(), SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "a", Red},
        {red.get(), SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "q", Purple},
    };
    const std::vector<Move> withTheNewcomer = {
        {red.get(), SDL_CONTROLLER_BUTTON_DPAD_UP, "e"},
        {newcomer.get(), SDL_CONTROLLER_BUTTON_DPAD_UP, "y"},
        {extra.get(), SDL_CONTROLLER_BUTTON_BACK, nullptr},
        {red.get(), SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "g"},
        {newcomer.get(), SDL_CONTROLLER_BUTTON_DPAD_LEFT, "z"},
        {extra.get(), SDL_CONTROLLER_BUTTON_START, nullptr},
        {red.get(), SDL_CONTROLLER_BUTTON_B, "a", Red},
        {newcomer.get(), SDL_CONTROLLER_BUTTON_B, "q", Purple},
    };
    player.Stages = {
        {"the colour sweep", [&](const Screen&) { return player.Frames > 2; }, start(*red)},
        {"the title", ready(Page::Title), start(*red)},
        {"the menu", ready(Page::MainMenu), type("2")},
        {"the custom input area", ready(Page::CustomArea), type("l")},
        {"the loaded page", ready(Page::Loaded), start(*purple)},
        {"the custom input area again", ready(Page::CustomArea), type("x")},
        {"the menu again", ready(Page::MainMenu), type("3")},
        {"the difficulty screen", ready(Page::Difficulty), type("m")},
        {"level 1", [&](const Screen&) { return game.Level == 1; }, start(*purple)},
        {"the speed screen", ready(Page::Speed), start(*red)},
        {"the game", [&](const Screen&) { return game.GameState == Playing; }},
        {"play with two controllers", always, [&] { purple->unplug(); }, twoControllers, 3},
        {"play with one controller", always, [&] {
             newcomer->plug();
             extra->plug();
             player.tap(*red, SDL_CONTROLLER_BUTTON_BACK, "o");
         }, oneController, 3},
        {"the letter", ready(Page::Letter), start(*newcomer)},
        {"the game behind the letter", graphics},
        {"play with the newcomer to the end",
         ready(Page::NamePrompt),
         [&] { finalScore = game.Score; player.tap(*newcomer, SDL_CONTROLLER_BUTTON_START, "\r"); },
         withTheNewcomer},
        {"Play again?", ready(Page::TopScores), type("n")},
    };
    // clang-format on
    host.BeforeFrame = [&](const Screen& screen) {
        player.look(screen);
        if (!player.Fault.empty() || host.GameSeconds > 120)
            throw QuitRequested{};
    };
    try {
        runProgram(game);
    } catch (const QuitRequested&) {
        FAIL() << "stopped while waiting for " << player.waitingFor() << ": " << player.Fault
               << "\nkeys taken:    " << listed(host.Taken)
               << "\nkeys expected: " << listed(player.Expected);
    }
    EXPECT_EQ(player.waitingFor(), "nothing");
    EXPECT_EQ(game.GameState, QuitWanted);
    EXPECT_EQ(host.Taken, player.Expected);
    EXPECT_GE(player.SlidesEnded, 12);
    EXPECT_EQ(readBytes(dir / ScoreFileName), expectedScoreCode(finalScore) + "\r\n\x1a");
}
