#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "flow/start_up.hpp"
#include "hosts/sdl/hint_strip.hpp"
#include "hosts/sdl/png_writer.hpp"
#include "hosts/sdl/sdl_host.hpp"
#include "rules/bindings.hpp"
#include "rules/game.hpp"
#include "sdl/virtual_pad.hpp"
#include "support/test_support.hpp"

namespace {

// The window's whole surface, the picture and the band below it, as it is shown.
RgbPicture windowPicture(SDL_Window* window) {
    RgbPicture picture;
    SDL_Surface* shown = SDL_GetWindowSurface(window);
    if (shown == nullptr)
        return picture;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(shown, SDL_PIXELFORMAT_RGB24, 0);
    if (rgb == nullptr)
        return picture;
    picture.Width = rgb->w;
    picture.Height = rgb->h;
    const auto* pixels = static_cast<const std::uint8_t*>(rgb->pixels);
    for (int y = 0; y < rgb->h; ++y) {
        const std::uint8_t* row = pixels + std::ptrdiff_t(y) * rgb->pitch;
        picture.Bytes.insert(picture.Bytes.end(), row, row + rgb->w * 3);
    }
    SDL_FreeSurface(rgb);
    return picture;
}

// One controller and no keyboard: the title answered by South, then the menu left standing for
// a few seconds of game time while its squares pile up, then the window's picture taken.
struct MenuWithPad : Host {
    SdlHost Window;
    VirtualPad* Pad = nullptr;
    SDL_GameControllerButton Held = SDL_CONTROLLER_BUTTON_INVALID;
    int Frames = 0;
    double MenuSince = -1;
    RgbPicture Taken;

    MenuWithPad() { Window.KeepsPace = false; }
    void tap(SDL_GameControllerButton button) {
        Pad->hold(button);
        Held = button;
    }
    bool frame(const Screen& screen, std::deque<std::string>& keys, double gameSeconds) override {
        ++Frames;
        const bool menu =
            Window.View.Hints.Items == std::vector<std::string>{"Play", "Instructions", "Keys"};
        if (Held != SDL_CONTROLLER_BUTTON_INVALID) {
            Pad->release(Held);
            Held = SDL_CONTROLLER_BUTTON_INVALID;
        } else if (Frames == 3) {
            tap(SDL_CONTROLLER_BUTTON_START); // past the colour sweep
        } else if (!menu && rowHas(screen, 12, "TAMBOREL")) {
            tap(SDL_CONTROLLER_BUTTON_A);
        }
        if (menu && MenuSince < 0)
            MenuSince = gameSeconds;
        const bool shown = Window.frame(screen, keys, gameSeconds);
        if (menu && gameSeconds - MenuSince > 3) {
            Taken = windowPicture(Window.View.Window);
            throw QuitRequested{};
        }
        if (gameSeconds > 120)
            throw QuitRequested{};
        return shown;
    }
    double secondsSinceMidnight(double gameSeconds) override { return 10 * 3600 + gameSeconds; }
    void pageWaits(const PageAnswers& answers) override { Window.pageWaits(answers); }
};

struct StripPictureTest : ::testing::Test {
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    }
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("tamborel-strip-" + std::to_string(std::random_device{}()));
    MenuWithPad host;
    Game game{host};
    VirtualPad pad;

    StripPictureTest() {
        std::filesystem::create_directories(dir);
        game.File.Directory = dir;
        host.Pad = &pad;
        host.Window.Pads.Keys.Bindings = bindingTexts(game.Bindings);
    }
    ~StripPictureTest() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

// The menu with a controller plugged in, as the window shows it: the picture letterboxed above,
// the band of hints below, the first hint in black on white. With TAMBOREL_STRIP_PICTURE=path
// set, the picture is also written there as a PNG (the README's docs/strip.png).
TEST_F(StripPictureTest, TheMenuWithItsHintsBelowThePicture) {
    ASSERT_TRUE(pad.plugged()) << SDL_GetError();
    try {
        runProgram(game);
    } catch (const QuitRequested&) {
    }
    const RgbPicture& picture = host.Taken;
    ASSERT_GT(picture.Width, 0) << "the menu never stood with its hints";
    ASSERT_EQ(picture.Bytes.size(), std::size_t(picture.Width) * std::size_t(picture.Height) * 3);
    // The pointed-at hint is black letters on white: a row of the band's first cell holds both.
    bool lettersOnWhite = false;
    const int bandTop = picture.Height - hintStripHeight(picture.Width, picture.Height);
    for (int y = bandTop; y < picture.Height; ++y) {
        bool white = false, black = false;
        for (int x = picture.Width / 30; x < picture.Width / 3 - picture.Width / 30; ++x) {
            const std::uint8_t* p = &picture.Bytes[(std::size_t(y) * picture.Width + x) * 3];
            white = white || (p[0] == 255 && p[1] == 255 && p[2] == 255);
            black = black || (p[0] == 0 && p[1] == 0 && p[2] == 0);
        }
        lettersOnWhite = lettersOnWhite || (white && black);
    }
    EXPECT_TRUE(lettersOnWhite) << "no pointed-at hint in the band";

    const char* path = std::getenv("TAMBOREL_STRIP_PICTURE");
    if (path == nullptr)
        return;
    std::FILE* file = std::fopen(path, "wb");
    ASSERT_NE(file, nullptr) << path;
    const std::string error = writePng(file, picture);
    EXPECT_EQ(std::fclose(file), 0) << path;
    EXPECT_EQ(error, "") << path;
}

} // namespace
