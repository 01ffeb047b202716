/*
 * Drives takeGamepads with scripted pads and compares the keys it types, under the names of their
 * bindings, with what each layout should give. A test changes the list of connected pads or their
 * buttons and stick, and nothing reaches the code under test until the next look, which also moves
 * game time on by one step. The pads' state lives on in the fixture from look to look, so presses,
 * held moves and places carry over, and the order of the steps within a test matters.
 */
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "hosts/web/gamepad_changes.hpp"
#include "support/held_repeat.hpp"
#include "support/named_bindings.hpp"

namespace {

using Keys = std::deque<std::string>;

constexpr double LookStep = 1.0 / 64.0; // exact in binary: repeat times compare exactly
constexpr int StandardButtons = 17;     // the "standard" layout's buttons, the guide button last

// The browser's standard button numbers.
constexpr int South = 0, East = 1, West = 2, North = 3, LeftShoulder = 4, RightShoulder = 5,
              LeftTrigger = 6, RightTrigger = 7, Back = 8, Start = 9, LeftStick = 10,
              RightStick = 11, Up = 12, Down = 13, Left = 14, Right = 15, Guide = 16;

// A null key gives an empty queue, so a case that types nothing is compared in the same way as the
// others.
Keys one(const char* key) {
    return key == nullptr ? Keys{} : Keys{key};
}

// The browser's gamepads as a test scripts them, looked at by the page's frame after frame.
struct GamepadsTest : ::testing::Test {
    KeyBindings bindings = named_bindings::namedBindings();
    WebGamepads pads;
    std::vector<GamepadState> connected; // what navigator.getGamepads() lists
    double now = 0;                      // game time of the next look

    // Done once for each test: the one that changes `bindings` later does not repeat it and still
    // expects the new texts.
    GamepadsTest() { pads.Keys.Bindings = bindingTexts(bindings); }

    // A pad joins the end of the list with every button up and its stick centred, so one that
    // returns under an old number holds nothing.
    void connect(int index, bool standard = true) {
        connected.push_back({index, standard, std::vector<bool>(StandardButtons), 0.0});
    }
    void remove(int index) {
        std::erase_if(connected, [&](const GamepadState& pad) { return pad.Index == index; });
    }
    // Looks by number, not by place in the list: after remove(1), pad 2 may stand first. The
    // reference holds only until the list next changes.
    GamepadState& pad(int index) {
        for (GamepadState& pad : connected)
            if (pad.Index == index)
                return pad;
        throw std::logic_error("no such pad");
    }

    // One look at the pads; the keys it gave, those of the named bindings by their names.
    Keys look() {
        Keys keys;
        takeGamepads(pads, connected, now, keys);
        // Time moves on after the look, so a caller that reads `now` beforehand has the moment of
        // that look.
        now += LookStep;
        return named_bindings::named(std::move(keys));
    }
    Keys looks(double seconds) {
        Keys keys;
        // The end itself is left out: looks(1.0) makes exactly 64 looks.
        for (const double end = now + seconds; now < end;)
            for (std::string& key : look())
                keys.push_back(std::move(key));
        return keys;
    }
    // Down for one look, up in the next.
    Keys tap(int index, int button) {
        // The second look lets the release be seen; without it the next tap of the same button
        // would look like one long press. Keys from both looks are returned, so one typed on
        // release would show up too.
        pad(index).Buttons[button] = true;
        Keys keys = look();
        pad(index).Buttons[button] = false;
        for (std::string& key : look())
            keys.push_back(std::move(key));
        return keys;
    }
    Keys push(int index, double stickY) {
        pad(index).StickY = stickY;
        Keys keys = look();
        pad(index).StickY = 0;
        for (std::string& key : look())
            keys.push_back(std::move(key));
        return keys;
    }
};

// A button of the standard layout, or the left stick pushed up (-1) or down (+1).
struct Case {
    int Button;
    // Other than 0, it makes the case a push of the stick; Button is then -1 and must not be used
    // as an index.
    double Stick;
    const char* Types; // nullptr: nothing
};

// clang-format off
const std::vector<Case> BothColours = {
    {Up, 0, "red up"},         {Down, 0, "red down"},       {Right, 0, "red walk"},
    {Left, 0, "red rotate"},   {LeftShoulder, 0, "red drop"},
    {-1, -1, "red up"},        {-1, 1, "red down"},
    {North, 0, "purple up"},   {South, 0, "purple down"},   {West, 0, "purple walk"},
    {East, 0, "purple rotate"}, {RightShoulder, 0, "purple drop"},
    {Start, 0, "\r"},          {Back, 0, "boss"},
    {LeftTrigger, 0, nullptr}, {RightTrigger, 0, nullptr}, {LeftStick, 0, nullptr},
    {RightStick, 0, nullptr},  {Guide, 0, nullptr},
};
// With two pads each has one colour, so South changes from "purple down" to "red rotate" here,
// while Start and Back type the same as with one pad.
const std::vector<Case> RedsOwn = {
    {Up, 0, "red up"},         {Down, 0, "red down"},       {-1, -1, "red up"},
    {-1, 1, "red down"},       {Right, 0, "red walk"},      {Left, 0, nullptr},
    {South, 0, "red rotate"},  {East, 0, "red drop"},       {West, 0, nullptr},
    {North, 0, nullptr},       {LeftShoulder, 0, nullptr},  {RightShoulder, 0, nullptr},
    {Start, 0, "\r"},          {Back, 0, "boss"},
};
// Mirrors red's sideways moves: Left walks and Right does nothing.
const std::vector<Case> PurplesOwn = {
    {Up, 0, "purple up"},      {Down, 0, "purple down"},    {-1, -1, "purple up"},
    {-1, 1, "purple down"},    {Left, 0, "purple walk"},    {Right, 0, nullptr},
    {South, 0, "purple rotate"}, {East, 0, "purple drop"},  {West, 0, nullptr},
    {North, 0, nullptr},       {LeftShoulder, 0, nullptr},  {RightShoulder, 0, nullptr},
    {Start, 0, "\r"},          {Back, 0, "boss"},
};
// clang-format on

TEST_F(GamepadsTest, EveryInputTypesTheBindingItStandsForWithOnePadAndWithTwo) {
    const auto check = [&](int index, const std::vector<Case>& cases, const char* layout) {
        for (const Case& c : cases) {
            const Keys typed = c.Stick != 0 ? push(index, c.Stick) : tap(index, c.Button);
            EXPECT_EQ(typed, one(c.Types))
                << layout << ", button " << c.Button << ", stick " << c.Stick;
        }
    };
    connect(0);
    look();
    check(0, BothColours, "one pad");
    connect(1);
    // Gives the change to two layouts a look of its own before any button goes down.
    look();
    check(0, RedsOwn, "the first of two");
    check(1, PurplesOwn, "the second of two");
}

TEST_F(GamepadsTest, ABindingChangedLaterIsTypedAsItIsNow) {
    connect(0);
    EXPECT_EQ(tap(0, South), one("purple down"));
    bindings.purpleDownKey = "x";
    EXPECT_EQ(tap(0, South), one("x"));
    // With its first key emptied, the walk is typed by its alternative key.
    bindings.redWalkKey = "";
    EXPECT_EQ(tap(0, Right), one("red walk alt"));
}

TEST_F(GamepadsTest, PadsTakeAndGiveUpTheirPlacesAsTheyComeAndGo) {
    // This pad stays connected to the end, so every later "alone" also shows that it takes no
    // place.
    connect(0, false);
    connect(1);
    EXPECT_EQ(tap(0, South), Keys{}) << "a pad of another layout is ignored";
    EXPECT_EQ(tap(1, South), one("purple down")) << "alone, a standard pad steers both";
    connect(2);
    look();
    EXPECT_EQ(tap(1, South), one("red rotate")) << "the first is red";
    EXPECT_EQ(tap(2, South), one("purple rotate")) << "the second purple";

    connect(3);
    for (const int button : {South, Start, Back, Up})
        EXPECT_EQ(tap(3, button), Keys{}) << "a third is ignored, button " << button;

    // Pad 3 gets the free red place although pad 2 has the lower number: places are kept, not
    // dealt out again.
    remove(1);
    look();
    EXPECT_EQ(tap(3, South), one("red rotate")) << "the waiting one takes red";
    EXPECT_EQ(tap(2, South), one("purple rotate")) << "purple keeps its place";

    remove(3);
    look();
    EXPECT_EQ(tap(2, South), one("purple down")) << "alone again";
    EXPECT_EQ(tap(2, Up), one("red up"));

    // Up is still down when the pad goes, so the 128 looks that follow would show any repeat left
    // running.
    pad(2).Buttons[Up] = true;
    EXPECT_EQ(look(), one("red up"));
    remove(2);
    EXPECT_EQ(looks(2.0), Keys{}) << "a move held on a pad pulled out stops";
    connect(2);
    EXPECT_EQ(look(), Keys{}) << "the pad back under the same number holds nothing";
}

TEST_F(GamepadsTest, AButtonAlreadyDownWhenItsPadAppearsCountsAsPressed) {
    // The browser shows a pad first when one of its buttons is pressed.
    connect(0);
    // No look comes between connecting and pressing, so the first sight of the pad already has
    // Start down.
    pad(0).Buttons[Start] = true;
    EXPECT_EQ(look(), one("\r"));
    EXPECT_EQ(look(), Keys{}) << "still down: not pressed again";
}

TEST_F(GamepadsTest, APadWithFewerButtonsOrNoAxesLetsGoOfWhatItLacks) {
    connect(0);
    pad(0).Buttons[Up] = true;
    EXPECT_EQ(look(), one("red up"));
    // Buttons 0 to 3 remain, so Up, number 12, vanishes while held and has to count as released.
    pad(0).Buttons.resize(4);
    look();
    EXPECT_EQ(looks(1.0), Keys{});
    pad(0).Buttons.clear();
    EXPECT_EQ(looks(1.0), Keys{});
}

TEST_F(GamepadsTest, TheStickCountsPastHalfWayAndIsLetGoInTheDeadZone) {
    connect(0);
    // Each row is one look and depends on the rows before it. At -0.5 the stick presses; at -0.35
    // it still holds, so the next -0.5 types nothing; -0.34 lets go, and -0.5 types again. Going
    // straight to 1.0 types the other direction without a stop in the middle.
    const struct {
        double Y;
        const char* Types;
    } moves[] = {
        {-0.49, nullptr}, {-0.5, "red up"}, {-0.36, nullptr}, {-0.35, nullptr}, // still up
        {-0.5, nullptr},  {-0.34, nullptr}, {-0.5, "red up"}, {1.0, "red down"}, {0.36, nullptr},
        {0.5, nullptr},   {0.3, nullptr},   {0.49, nullptr},  {0.5, "red down"}, {0.0, nullptr},
    };
    for (const auto& move : moves) {
        pad(0).StickY = move.Y;
        EXPECT_EQ(look(), one(move.Types)) << "stick at " << move.Y;
    }
}

TEST_F(GamepadsTest, AStickPushedThenRestingAtAThirdLetsGo) {
    connect(0);
    for (const double direction : {-1.0, 1.0}) {
        pad(0).StickY = direction;
        const Keys pushed = look();
        // 0.3 is inside the dead zone, so the push ends without the stick reaching 0, and the
        // later push counts as new.
        pad(0).StickY = 0.3 * direction;
        EXPECT_EQ(pushed, one(direction < 0 ? "red up" : "red down"));
        EXPECT_EQ(looks(1.0), Keys{}) << "resting at 0.3, it has let go";
        EXPECT_EQ(push(0, direction), one(direction < 0 ? "red up" : "red down"));
    }
}

TEST_F(GamepadsTest, AHeldMoveRepeatsAfterAPauseAndStopsWhenLetGo) {
    connect(0);
    // In the one-pad layout the first four are moves up, down and walking; rotating, dropping,
    // Start and Back type once however long they are held.
    const struct {
        int Button;
        bool Repeats;
    } held[] = {{Up, true},    {Right, true},         {West, true},   {South, true},
                {Left, false}, {LeftShoulder, false}, {Start, false}, {Back, false}};
    for (const auto& h : held) {
        SCOPED_TRACE(testing::Message() << "button " << h.Button);
        const double pressedAt = now;
        pad(0).Buttons[h.Button] = true;
        std::vector<double> moments;
        for (const double end = now + 1.5; now < end;) {
            // Taken before look() moves the time on, so the first key's moment can equal
            // pressedAt. Several keys in one look are each recorded at the same moment.
            const double at = now;
            for (std::size_t i = look().size(); i > 0; --i)
                moments.push_back(at);
        }
        expectHeldRepeats(moments, pressedAt, h.Repeats, LookStep);
        pad(0).Buttons[h.Button] = false;
        EXPECT_EQ(looks(1.0), Keys{}) << "let go, it stops";
    }
}

} // namespace
