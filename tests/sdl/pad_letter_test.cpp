#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "flow/start_up.hpp"
#include "hosts/sdl/sdl_host.hpp"
#include "rules/bindings.hpp"
#include "rules/game.hpp"
#include "sdl/virtual_pad.hpp"
#include "support/test_support.hpp"

namespace {

using Button = SDL_GameControllerButton;

// One controller and no keyboard on the window host's dummy driver, frame by frame: to the first
// key prompt of "Change", then at every prompt up held for a while (the letter repeats), let go,
// 0.6 s waited and Start pressed. The letter the screen shows before Start is the binding
// stored, and nothing is typed between the release and Start.
struct HeldLetters : Host {
    SdlHost Window;
    VirtualPad Pad;
    std::vector<int> Holds; // frames up is held at each prompt, in turn
    struct Trial {
        int Hold = 0;
        std::string Shown;  // the prompt's row before Start
        int TypedAfter = 0; // keys the window took from the release to Start
    };
    std::vector<Trial> Trials;

    int Frame = 0, Since = 0, Stage = 0;
    Button Tapped = SDL_CONTROLLER_BUTTON_INVALID;
    std::size_t Prompt = 0; // of BindingOrder

    HeldLetters() { Window.KeepsPace = false; }
    void tap(Button button) {
        Pad.hold(button);
        Tapped = button;
    }
    bool frame(const Screen& screen, std::deque<std::string>& keys, double gameSeconds) override {
        ++Frame;
        if (Tapped != SDL_CONTROLLER_BUTTON_INVALID) {
            Pad.release(Tapped);
            Tapped = SDL_CONTROLLER_BUTTON_INVALID;
        } else {
            look(screen);
        }
        const std::size_t had = keys.size();
        const bool shown = Window.frame(screen, keys, gameSeconds);
        if (Stage == 4)
            Trials.back().TypedAfter += static_cast<int>(keys.size() - had);
        if (gameSeconds > 600)
            throw QuitRequested{};
        return shown;
    }
    void look(const Screen& screen) {
        const std::vector<std::string>& hints = Window.View.Hints.Items;
        switch (Stage) {
        case 0: // past the sweep, the title, the menu's "Keys" and the area's "Change"
            if (Frame == 3)
                tap(SDL_CONTROLLER_BUTTON_START);
            else if (rowHas(screen, 12, "TAMBOREL"))
                tap(SDL_CONTROLLER_BUTTON_A), Stage = 1;
            break;
        case 1:
            if (hints == std::vector<std::string>{"Play", "Instructions", "Keys"})
                tap(SDL_CONTROLLER_BUTTON_DPAD_LEFT), Stage = 10;
            break;
        case 10:
            tap(SDL_CONTROLLER_BUTTON_A), Stage = 11;
            break;
        case 11:
            if (!hints.empty() && hints[0] == "Load")
                tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), Stage = 12;
            break;
        case 12:
            tap(SDL_CONTROLLER_BUTTON_A), Stage = 2;
            break;
        case 2: // a prompt: up held
            if (!hints.empty() && hints[0] == "Up/Down: letter" && Prompt < Holds.size()) {
                Pad.hold(SDL_CONTROLLER_BUTTON_DPAD_UP);
                Trials.push_back({Holds[Prompt], "", 0});
                Since = Frame, Stage = 3;
            } else if (Prompt == Holds.size()) {
                throw QuitRequested{};
            }
            break;
        case 3:
            if (Frame - Since == Trials.back().Hold)
                Pad.release(SDL_CONTROLLER_BUTTON_DPAD_UP), Since = Frame, Stage = 4;
            break;
        case 4: // let go 0.6 s ago: what shows is read, and Start pressed
            if (Frame - Since >= 36) {
                Trials.back().Shown = textOnRow(screen, 10);
                tap(SDL_CONTROLLER_BUTTON_START), Stage = 5;
            }
            break;
        case 5: // "Press ENTER to continue."
            if (hints == std::vector<std::string>{"Next"})
                tap(SDL_CONTROLLER_BUTTON_START), ++Prompt, Stage = 2;
            break;
        }
    }
    double secondsSinceMidnight(double gameSeconds) override { return 10 * 3600 + gameSeconds; }
    void pageWaits(const PageAnswers& answers) override { Window.pageWaits(answers); }
};

struct PadLetterTest : ::testing::Test {
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    }
};

// Holds from the first repeat on, let go at every phase of the repeat, three games of fourteen
// prompts.
TEST_F(PadLetterTest, TheLetterShownIsTheLetterSavedAfterAHeldRepeat) {
    for (int game = 0; game < 3; ++game) {
        const auto dir = std::filesystem::temp_directory_path() /
                         ("tamborel-held-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir);
        HeldLetters host;
        Game theGame{host};
        theGame.File.Directory = dir;
        host.Window.Pads.Keys.Bindings = bindingTexts(theGame.Bindings);
        for (std::size_t i = 0; i < BindingOrder.size(); ++i)
            host.Holds.push_back(31 + game * 14 + static_cast<int>(i));
        ASSERT_TRUE(host.Pad.plugged()) << SDL_GetError();
        try {
            runProgram(theGame);
        } catch (const QuitRequested&) {
        }
        ASSERT_EQ(host.Trials.size(), BindingOrder.size()) << "stopped at prompt " << host.Prompt;
        for (std::size_t i = 0; i < host.Trials.size(); ++i) {
            const auto& trial = host.Trials[i];
            const std::string& stored = theGame.Bindings.*BindingOrder[i];
            const std::size_t at = trial.Shown.find("? ");
            ASSERT_NE(at, std::string::npos) << trial.Shown;
            EXPECT_EQ(trial.Shown.substr(at + 2, 1), stored)
                << "held " << trial.Hold << " frames: the screen showed " << trial.Shown;
            EXPECT_EQ(stored.size(), 1u);
            EXPECT_EQ(trial.TypedAfter, 0)
                << "held " << trial.Hold << " frames: keys came after the release";
        }
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
}

} // namespace
