// The band of text lines the window shows before the game's screens (the address typed to join
// a friend), read back as a player sees it, and the clipboard pasted into it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "hosts/sdl/sdl_host.hpp"
#include "hosts/sdl/text_band.hpp"
#include "platform/screen/screen.hpp"
#include "sdl/band_reading.hpp"

namespace {

struct WindowSize {
    int Width, Height;
};
constexpr WindowSize Sizes[] = {{960, 720}, {640, 480}, {320, 240}, {1920, 1080}, {1280, 400}};

std::vector<std::string> drawnAndRead(const TextBand& band, WindowSize size) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, size.Width, size.Height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr)
        return {};
    const int height = layOutTextBand(band, size.Width, size.Height).Height;
    drawTextBand(surface, band, height);
    std::vector<std::string> items = readBand(surface, size.Height - height).Items;
    SDL_FreeSurface(surface);
    return items;
}

TEST(TextBand, EveryLineIsReadBackWholeAtEverySize) {
    const TextBand band{{"Type the address your friend gives, then Enter", "> 192.168.1.5:7420/AB",
                         "A keyboard is needed: Ctrl+V pastes, Escape gives up"},
                        1,
                        21,
                        true};
    for (const WindowSize size : Sizes) {
        const TextBandLayout layout = layOutTextBand(band, size.Width, size.Height);
        EXPECT_LE(layout.Height, size.Height / 2) << size.Width << "x" << size.Height;
        std::string read;
        for (const std::string& item : drawnAndRead(band, size))
            read += (read.empty() ? "" : " ") + item;
        std::string written;
        for (const PlacedLine& row : layout.Rows)
            written += (written.empty() ? "" : " ") + row.Text;
        EXPECT_EQ(read, written) << size.Width << "x" << size.Height;
        if (size.Width >= 640) { // wide enough for no line to wrap or be cut
            EXPECT_EQ(layout.Rows.size(), band.Lines.size()) << size.Width;
        }
    }
    // The typed text at a readable size in the window's usual 960 x 720.
    EXPECT_GE(layOutTextBand(band, 960, 720).Scale, 2);
}

TEST(TextBand, ALongLineWrapsAtSpacesAndTheCursorsLineKeepsTheCursorInSight) {
    const std::string code(70, 'C');
    const TextBand band{
        {"Could not join: cannot reach somewhere.example:7420 in good time", "> " + code},
        1,
        code.size() + 2,
        true};
    const TextBandLayout layout = layOutTextBand(band, 320, 240);
    const std::size_t columns = std::size_t(320 / (8 * layout.Scale) - 2);
    ASSERT_GE(layout.Rows.size(), 3U);
    std::string rejoined;
    for (std::size_t row = 0; row + 1 < layout.Rows.size(); ++row) {
        EXPECT_LE(layout.Rows[row].Text.size(), columns);
        EXPECT_NE(layout.Rows[row].Text.back(), ' ');
        rejoined += (rejoined.empty() ? "" : " ") + layout.Rows[row].Text;
    }
    EXPECT_EQ(rejoined, band.Lines[0]);
    const PlacedLine& typed = layout.Rows.back();
    EXPECT_EQ(typed.Text, std::string(columns - 1, 'C')); // the end, and room for the cursor
    ASSERT_TRUE(layout.Cursor);
    EXPECT_EQ(layout.CursorY, typed.Y);
    EXPECT_EQ(layout.CursorX, typed.X + int(columns - 1) * 8 * layout.Scale);
}

struct PasteTest : ::testing::Test {
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }
};

void pushPress(SDL_Keycode code, Uint16 held) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = code;
    event.key.keysym.mod = held;
    SDL_PushEvent(&event);
}

// Ctrl+V and Shift+Insert type the clipboard's printable characters only where the window is
// told to take a paste; elsewhere they do what they always did.
TEST_F(PasteTest, TheClipboardIsTypedOnlyWhereAPasteIsTaken) {
    SdlHost host;
    const Screen screen;
    ASSERT_EQ(SDL_SetClipboardText("ws://r:7421/join/AB\n\tCD\xc3\xa9"), 0) << SDL_GetError();
    pushPress(SDLK_v, KMOD_LCTRL);
    host.keepAlive(screen, 0, "");
    EXPECT_TRUE(host.KeptKeys.empty());
    host.TakesPaste = true;
    pushPress(SDLK_v, KMOD_LCTRL);
    host.keepAlive(screen, 0, "");
    std::string typed;
    for (const std::string& key : host.KeptKeys)
        typed += key;
    EXPECT_EQ(typed, "ws://r:7421/join/ABCD");
    EXPECT_EQ(host.KeptKeys.size(), typed.size());
    host.KeptKeys.clear();
    pushPress(SDLK_INSERT, KMOD_LSHIFT);
    pushPress(SDLK_v, KMOD_NONE); // a plain v types through text input, not here
    host.keepAlive(screen, 0, "");
    typed.clear();
    for (const std::string& key : host.KeptKeys)
        typed += key;
    EXPECT_EQ(typed, "ws://r:7421/join/ABCD");
}

} // namespace
