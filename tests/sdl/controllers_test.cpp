/*
 * Plugs virtual controllers into the window host and checks which keys come out, one step of game
 * time after another. A test holds or releases an input on a pad, runs frames through the fixture,
 * and compares the whole queue with the names of the bindings it expects, so a missing key fails
 * as surely as an extra one. The layout depends on how many pads are plugged in and which place
 * each has, so tests run a frame after plugging or unplugging before they rely on the new layout.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "hosts/sdl/sdl_host.hpp"
#include "platform/screen/screen.hpp"
#include "sdl/virtual_pad.hpp"
#include "support/held_repeat.hpp"
#include "support/named_bindings.hpp"

namespace {

constexpr double FrameStep = 1.0 / 64.0; // exact in binary: repeat times compare exactly

using Keys = std::deque<std::string>;

// The window host on SDL's display-less "dummy" driver, driven frame by frame in game time,
// without sleeping.
struct ControllerTest : ::testing::Test {
    // Runs once before the first fixture is built, so both variables are set before an SdlHost
    // exists to read them.
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // The dummy driver's window never has the focus, without which SDL holds back what
        // controllers do.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    }

    // A test's pads are locals of its body, so they are created after this host and destroyed
    // before it.
    SdlHost host;
    Screen screen;
    KeyBindings bindings = named_bindings::namedBindings();
    double now = 0; // game time of the next frame

    ControllerTest() {
        host.KeepsPace = false;
        // Handed over once per test. Tests edit `bindings` afterwards and expect the next key to
        // follow the edit, so these texts must track the struct, not be a snapshot of it.
        host.Pads.Keys.Bindings = bindingTexts(bindings);
    }

    // One frame; the keys it took, those of the named bindings by their names.
    Keys frame() {
        Keys keys;
        host.frame(screen, keys, now);
        // Moves on only after the host has had its frame, so before a call `now` is the time that
        // frame will see. momentsOfKeys and `pressedAt` rely on this.
        now += FrameStep;
        return named_bindings::named(std::move(keys));
    }
    // Frames for the given game time; the keys they took.
    Keys frames(double seconds) {
        Keys keys;
        // The end is fixed before the first frame moves `now`. As sums of 1/64 are exact,
        // frames(1.0) runs 64 frames, with no extra one from rounding.
        for (const double end = now + seconds; now < end;)
            for (std::string& key : frame())
                keys.push_back(std::move(key));
        return keys;
    }
    // Pressed for one frame, let go in the next.
    Keys tap(VirtualPad& pad, SDL_GameControllerButton button) {
        pad.hold(button);
        Keys keys = frame();
        pad.release(button);
        // The keys of the release frame are kept too, so a release that typed something would show
        // up in the comparison.
        for (std::string& key : frame())
            keys.push_back(std::move(key));
        return keys;
    }
    // The stick's counterpart of tap(): one frame at the given raw axis value, where negative is
    // up, then one frame back at the centre.
    Keys push(VirtualPad& pad, Sint16 stickY) {
        pad.leftStickY(stickY);
        Keys keys = frame();
        pad.leftStickY(0);
        for (std::string& key : frame())
            keys.push_back(std::move(key));
        return keys;
    }
};

Keys one(const char* key) {
    // No key is an empty queue, which differs from a queue holding one empty string.
    return key == nullptr ? Keys{} : Keys{key};
}

// An input of the pad: a button, or the left stick pushed up (-1) or down (+1).
struct Input {
    SDL_GameControllerButton Button = SDL_CONTROLLER_BUTTON_INVALID;
    // Zero means that the button is the input. Otherwise the button is ignored and the sign is
    // scaled to an axis value: -1 becomes -32000, nearly the full way up.
    int Stick = 0;
};

struct Case {
    Input In;
    const char* Types; // nullptr: nothing
};

constexpr Input StickUp{SDL_CONTROLLER_BUTTON_INVALID, -1};
constexpr Input StickDown{SDL_CONTROLLER_BUTTON_INVALID, +1};

// clang-format off
// One controller, held as the keyboard is.
const std::vector<Case> BothColours = {
    {{SDL_CONTROLLER_BUTTON_DPAD_UP}, "red up"},
    {{SDL_CONTROLLER_BUTTON_DPAD_DOWN}, "red down"},
    {{SDL_CONTROLLER_BUTTON_DPAD_RIGHT}, "red walk"},
    {{SDL_CONTROLLER_BUTTON_DPAD_LEFT}, "red rotate"},
    {{SDL_CONTROLLER_BUTTON_LEFTSHOULDER}, "red drop"},
    {StickUp, "red up"},
    {StickDown, "red down"},
    {{SDL_CONTROLLER_BUTTON_Y}, "purple up"},
    {{SDL_CONTROLLER_BUTTON_A}, "purple down"},
    {{SDL_CONTROLLER_BUTTON_X}, "purple walk"},
    {{SDL_CONTROLLER_BUTTON_B}, "purple rotate"},
    {{SDL_CONTROLLER_BUTTON_RIGHTSHOULDER}, "purple drop"},
    {{SDL_CONTROLLER_BUTTON_START}, "\r"},
    {{SDL_CONTROLLER_BUTTON_BACK}, "boss"},
    {{SDL_CONTROLLER_BUTTON_GUIDE}, nullptr},
    {{SDL_CONTROLLER_BUTTON_LEFTSTICK}, nullptr},
    {{SDL_CONTROLLER_BUTTON_RIGHTSTICK}, nullptr},
};

// Two controllers, the first red, the second purple.
const std::vector<Case> RedsOwn = {
    {{SDL_CONTROLLER_BUTTON_DPAD_UP}, "red up"},
    {{SDL_CONTROLLER_BUTTON_DPAD_DOWN}, "red down"},
    {StickUp, "red up"},
    {StickDown, "red down"},
    {{SDL_CONTROLLER_BUTTON_DPAD_RIGHT}, "red walk"},
    {{SDL_CONTROLLER_BUTTON_DPAD_LEFT}, nullptr},
    {{SDL_CONTROLLER_BUTTON_A}, "red rotate"},
    {{SDL_CONTROLLER_BUTTON_B}, "red drop"},
    {{SDL_CONTROLLER_BUTTON_X}, nullptr},
    {{SDL_CONTROLLER_BUTTON_Y}, nullptr},
    {{SDL_CONTROLLER_BUTTON_LEFTSHOULDER}, nullptr},
    {{SDL_CONTROLLER_BUTTON_RIGHTSHOULDER}, nullptr},
    {{SDL_CONTROLLER_BUTTON_START}, "\r"},
    {{SDL_CONTROLLER_BUTTON_BACK}, "boss"},
};
// Walking is mirrored between the two: purple walks on left and has nothing on right, red the
// other way round.
const std::vector<Case> PurplesOwn = {
    {{SDL_CONTROLLER_BUTTON_DPAD_UP}, "purple up"},
    {{SDL_CONTROLLER_BUTTON_DPAD_DOWN}, "purple down"},
    {StickUp, "purple up"},
    {StickDown, "purple down"},
    {{SDL_CONTROLLER_BUTTON_DPAD_LEFT}, "purple walk"},
    {{SDL_CONTROLLER_BUTTON_DPAD_RIGHT}, nullptr},
    {{SDL_CONTROLLER_BUTTON_A}, "purple rotate"},
    {{SDL_CONTROLLER_BUTTON_B}, "purple drop"},
    {{SDL_CONTROLLER_BUTTON_X}, nullptr},
    {{SDL_CONTROLLER_BUTTON_Y}, nullptr},
    {{SDL_CONTROLLER_BUTTON_LEFTSHOULDER}, nullptr},
    {{SDL_CONTROLLER_BUTTON_RIGHTSHOULDER}, nullptr},
    {{SDL_CONTROLLER_BUTTON_START}, "\r"},
    {{SDL_CONTROLLER_BUTTON_BACK}, "boss"},
};
// clang-format on

} // namespace

TEST_F(ControllerTest, EveryInputTypesTheBindingItStandsForWithOneControllerAndWithTwo) {
    // Each case ends with its input let go, so the next one starts from an idle pad.
    const auto check = [&](VirtualPad& pad, const std::vector<Case>& cases, const char* layout) {
        for (const Case& c : cases) {
            const Keys typed =
                c.In.Stick != 0 ? push(pad, Sint16(c.In.Stick * 32000)) : tap(pad, c.In.Button);
            EXPECT_EQ(typed, one(c.Types))
                << layout << ", button " << c.In.Button << ", stick " << c.In.Stick;
        }
    };
    VirtualPad first;
    ASSERT_TRUE(first.plugged()) << SDL_GetError();
    frame();
    check(first, BothColours, "one controller");
    // The same first pad now changes layout: its A button typed "purple down" alone and must type
    // "red rotate" from here on.
    VirtualPad second;
    frame();
    check(first, RedsOwn, "the first of two");
    check(second, PurplesOwn, "the second of two");
}

TEST_F(ControllerTest, ABindingChangedLaterIsTypedAsItIsNow) {
    VirtualPad pad;
    frame();
    EXPECT_EQ(tap(pad, SDL_CONTROLLER_BUTTON_A), one("purple down"));
    bindings.purpleDownKey = "x";
    EXPECT_EQ(tap(pad, SDL_CONTROLLER_BUTTON_A), one("x"));
    bindings.redWalkKey = "";
    EXPECT_EQ(tap(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT), one("red walk alt"))
        << "an empty walk binding falls back on the alternate one";
    // With both walk bindings empty there is nothing left to fall back on.
    bindings.redWalkAltKey = "";
    bindings.purpleDropKey = "";
    EXPECT_EQ(tap(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT), Keys{});
    EXPECT_EQ(tap(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), Keys{})
        << "an empty binding is what no key gives: nothing goes into the queue";
}

// A binding of two characters is one no key gives, so no controller gives it either: held, it
// does not repeat it.
TEST_F(ControllerTest, ABindingOfTwoCharactersIsNeverTyped) {
    VirtualPad pad;
    frame();
    bindings.redRotateKey = "rr";
    EXPECT_EQ(tap(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT), Keys{});
    bindings.redWalkKey = "dd";
    pad.hold(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    const Keys held = frames(1.0);
    pad.release(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    // Without this, an empty result would equal the zero-length queue built below and the check
    // would pass without a key typed.
    ASSERT_FALSE(held.empty());
    EXPECT_EQ(held, Keys(held.size(), "red walk alt")) << "walking falls back on the alternate";
    bindings.redWalkAltKey = "ff";
    EXPECT_EQ(tap(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT), Keys{});
}

TEST_F(ControllerTest, ControllersTakeAndGiveUpTheirPlacesAsTheyComeAndGo) {
    auto a = std::make_unique<VirtualPad>();
    frame();
    EXPECT_EQ(tap(*a, SDL_CONTROLLER_BUTTON_A), one("purple down")) << "alone, it steers both";
    auto b = std::make_unique<VirtualPad>();
    frame();
    EXPECT_EQ(tap(*a, SDL_CONTROLLER_BUTTON_A), one("red rotate")) << "the first is red";
    EXPECT_EQ(tap(*b, SDL_CONTROLLER_BUTTON_A), one("purple rotate")) << "the second purple";

    // Plugged in while both places are taken, so even Start and Back, which both colours share,
    // must do nothing on it.
    auto c = std::make_unique<VirtualPad>();
    frame();
    for (const auto button : {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_START,
                              SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_DPAD_UP})
        EXPECT_EQ(tap(*c, button), Keys{}) << "a third is ignored, button " << button;

    a->unplug();
    frame();
    EXPECT_EQ(tap(*c, SDL_CONTROLLER_BUTTON_A), one("red rotate")) << "the waiting one takes red";
    EXPECT_EQ(tap(*b, SDL_CONTROLLER_BUTTON_A), one("purple rotate")) << "purple keeps its place";

    // Leaves only the former purple pad, which must go back to steering both colours: its up types
    // "red up" again.
    c->unplug();
    frame();
    EXPECT_EQ(tap(*b, SDL_CONTROLLER_BUTTON_A), one("purple down")) << "alone again";
    EXPECT_EQ(tap(*b, SDL_CONTROLLER_BUTTON_DPAD_UP), one("red up"));

    // Places don't go by age: the pad that stayed returns to purple and the new one gets red.
    auto d = std::make_unique<VirtualPad>();
    frame();
    EXPECT_EQ(tap(*d, SDL_CONTROLLER_BUTTON_DPAD_UP), one("red up")) << "a newcomer takes red";
    EXPECT_EQ(tap(*b, SDL_CONTROLLER_BUTTON_DPAD_UP), one("purple up"));

    b->hold(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(frame(), one("purple up"));
    // Pulled out with up still held and no release sent, so the host itself has to end the hold.
    // Two seconds are 128 frames, enough for a leftover repeat to show.
    b->unplug();
    EXPECT_EQ(frames(2.0), Keys{}) << "a move held on a controller pulled out stops";
    EXPECT_EQ(tap(*d, SDL_CONTROLLER_BUTTON_A), one("purple down"));
}

namespace {

// The moments at which keys came while an input was held from `from` on.
std::vector<double> momentsOfKeys(ControllerTest& t, double seconds) {
    std::vector<double> moments;
    for (const double end = t.now + seconds; t.now < end;) {
        // Read before frame() moves the time on. Two keys in one frame give the same moment twice.
        const double at = t.now;
        for (std::size_t i = t.frame().size(); i > 0; --i)
            moments.push_back(at);
    }
    return moments;
}

} // namespace

TEST_F(ControllerTest, AHeldMoveRepeatsAfterAPauseAndStopsWhenLetGo) {
    VirtualPad pad;
    frame();
    const struct {
        Input In;
        bool Repeats;
    } held[] = {
        {{SDL_CONTROLLER_BUTTON_DPAD_UP}, true},
        {{SDL_CONTROLLER_BUTTON_DPAD_RIGHT}, true},
        {StickDown, true},
        {{SDL_CONTROLLER_BUTTON_X}, true},
        {{SDL_CONTROLLER_BUTTON_A}, true},
        {{SDL_CONTROLLER_BUTTON_DPAD_LEFT}, false},
        {{SDL_CONTROLLER_BUTTON_LEFTSHOULDER}, false},
        {{SDL_CONTROLLER_BUTTON_START}, false},
        {{SDL_CONTROLLER_BUTTON_BACK}, false},
    };
    for (const auto& h : held) {
        SCOPED_TRACE(testing::Message() << "button " << h.In.Button << ", stick " << h.In.Stick);
        // The time of the next frame, the first that can see the press.
        const double pressedAt = now;
        if (h.In.Stick != 0)
            pad.leftStickY(Sint16(h.In.Stick * 32000));
        else
            pad.hold(h.In.Button);
        const std::vector<double> moments = momentsOfKeys(*this, 1.5);
        expectHeldRepeats(moments, pressedAt, h.Repeats, FrameStep);
        if (h.In.Stick != 0)
            pad.leftStickY(0);
        else
            pad.release(h.In.Button);
        // Also leaves the shared pad idle for the next round.
        EXPECT_EQ(frames(1.0), Keys{}) << "let go, it stops";
    }
}

TEST_F(ControllerTest, AStickRestingNearItsThresholdTypesOnce) {
    VirtualPad pad;
    frame();
    std::vector<Sint16> wobble;
    // Swings between about 0.52 and 0.37 of the way. With a single threshold in between, the ten
    // outward swings would type ten keys; one is expected, so 0.37 must still count as pushed. The
    // 20 frames last 0.3125 s, within which no repeat may fall due either.
    for (int i = 0; i < 20; ++i)
        wobble.push_back(i % 2 == 0 ? -17000 : -12000);
    Keys typed;
    for (const Sint16 y : wobble) {
        pad.leftStickY(y);
        for (std::string& key : frame())
            typed.push_back(std::move(key));
    }
    EXPECT_EQ(typed, one("red up"));
    pad.leftStickY(0);
    // Lets the host see the centred stick before push() moves it out again.
    frame();
    EXPECT_EQ(push(pad, -17000), one("red up")) << "back in the middle, it is let go";
}

// A worn stick that comes back only to a third of the way lets go: the move stops repeating and
// the next push counts anew.
TEST_F(ControllerTest, AStickPushedThenRestingAtAThirdLetsGo) {
    VirtualPad pad;
    frame();
    for (const int direction : {-1, 1}) {
        pad.leftStickY(Sint16(direction * 32000));
        const Keys pushed = frame();
        pad.leftStickY(Sint16(direction * 9830)); // 0.3
        EXPECT_EQ(pushed, one(direction < 0 ? "red up" : "red down"));
        EXPECT_EQ(frames(1.0), Keys{}) << "resting at 0.3, it has let go";
        // push() ends at the centre, so the second direction starts from rest.
        EXPECT_EQ(push(pad, Sint16(direction * 32000)), one(direction < 0 ? "red up" : "red down"));
    }
}

// The sanitizers of the test build see what the host allocates and loses, and every use of a
// controller after it is gone; the host must also close every controller that goes.
TEST_F(ControllerTest, AControllerThatComesAndGoesManyTimesLeavesNothingBehind) {
    VirtualPad stays;
    frame();
    for (int i = 0; i < 500; ++i) {
        VirtualPad pad;
        frame();
        pad.hold(SDL_CONTROLLER_BUTTON_DPAD_UP);
        // Keeps a button down on the staying pad too, so both places are in use when the other pad
        // goes.
        stays.hold(SDL_CONTROLLER_BUTTON_A);
        frame();
        const SDL_JoystickID id = pad.Id;
        // Up is still held here, so each round also tests that removal ends a hold.
        pad.unplug();
        stays.release(SDL_CONTROLLER_BUTTON_A);
        frame();
        // SDL finds a controller by its instance id only while it is open, so null shows that the
        // host has closed it.
        ASSERT_EQ(SDL_GameControllerFromInstanceID(id), nullptr)
            << "the host still holds a controller that is gone, after " << i + 1;
    }
    EXPECT_EQ(frames(1.0), Keys{}) << "nothing held is left repeating";
    // Alone again, the staying pad is back in the layout for both colours.
    EXPECT_EQ(tap(stays, SDL_CONTROLLER_BUTTON_A), one("purple down"));
}
