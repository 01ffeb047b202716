#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <optional>
#include <string>

#include "platform/input/controller_keys.hpp"
#include "platform/input/controller_mapping.hpp"
#include "rules/bindings.hpp"

namespace {

using enum PadInput;

// The browser's "standard" gamepad numbers its buttons by where they sit on the pad.
TEST(ControllerMapping, TheBrowsersStandardButtonsAreTheSameInputs) {
    const struct {
        int Index;
        std::optional<PadInput> Input;
    } cases[] = {
        {0, South},         {1, East},          {2, West},          {3, North},
        {4, LeftShoulder},  {5, RightShoulder}, {6, std::nullopt},  {7, std::nullopt},
        {8, Back},          {9, Start},         {10, std::nullopt}, {11, std::nullopt},
        {12, Up},           {13, Down},         {14, Left},         {15, Right},
        {16, std::nullopt}, {-1, std::nullopt}, {99, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(standardGamepadInput(c.Index), c.Input) << "button " << c.Index;
}

TEST(ControllerMapping, WithoutTheGamesBindingsOnlyStartTypesAKey) {
    const BindingTexts none{};
    EXPECT_EQ(keyOf(padAction(Start, 0, 1), none), "\r");
    for (const PadInput input : {Up, Down, Right, South, East, Back})
        EXPECT_EQ(keyOf(padAction(input, 0, 1), none), "") << static_cast<int>(input);
}

// No key gives a binding of two or more characters, nor one of a character that cannot be typed:
// such a binding can no longer be triggered, by a key or by a controller.
TEST(ControllerMapping, OnlyABindingSomeKeyGivesIsTyped) {
    using namespace std::string_literals;
    const struct {
        std::string Binding;
        std::string Typed;
    } cases[] = {
        {"r", "r"},       {" ", " "},   {"~", "~"},    {"\0H"s, "\0H"s}, {"\0;"s, "\0;"s},
        {"\r", "\r"},     {"\b", "\b"}, {"\t", "\t"},  {"\x1b", "\x1b"}, {"rr", ""},
        {"red turn", ""}, {"\0"s, ""},  {"\0HH"s, ""}, {"H\0"s, ""},     {"\n", ""},
        {"\x7f", ""},     {"\x01", ""}, {"\xe9", ""},  {"\xc3\xa9", ""},
    };
    for (const auto& c : cases) {
        KeyBindings bindings;
        bindings.redRotateKey = c.Binding;
        EXPECT_EQ(keyOf(PadAction::RedRotate, bindingTexts(bindings)), c.Typed)
            << "binding of " << c.Binding.size() << " bytes, first " << int(c.Binding[0]);
    }
}

// Walking falls back on the alternate walk binding when no key gives the first.
TEST(ControllerMapping, AWalkBindingNoKeyGivesFallsBackOnTheAlternate) {
    KeyBindings bindings;
    bindings.purpleWalkKey = "jj";
    EXPECT_EQ(keyOf(PadAction::PurpleWalk, bindingTexts(bindings)), "k");
    bindings.purpleWalkAltKey = "kk";
    EXPECT_EQ(keyOf(PadAction::PurpleWalk, bindingTexts(bindings)), "");
}

// A controller that comes changes what the other's held buttons stand for, and so whether they
// repeat.
TEST(ControllerKeys, AHeldButtonRepeatsAsWhatItStandsForNow) {
    const KeyBindings texts;
    ControllerKeys pads;
    pads.Bindings = bindingTexts(texts);
    std::deque<std::string> keys;
    takePlace(pads, 0);
    pressInput(pads, 0, South, 0.0, keys);
    repeatHeldInputs(pads, 0.5, keys);
    EXPECT_EQ(keys, (std::deque<std::string>{"m", "m"})) << "alone, south is purple down";
    takePlace(pads, 1);
    keys.clear();
    repeatHeldInputs(pads, 5.0, keys);
    EXPECT_TRUE(keys.empty()) << "one of two, south turns red, which does not repeat";
    leavePlace(pads, 1);
    repeatHeldInputs(pads, 6.0, keys);
    EXPECT_EQ(keys, std::deque<std::string>{"m"}) << "alone again, it moves purple down";
    pressInput(pads, 1, Up, 7.0, keys);
    EXPECT_EQ(keys.size(), 1u) << "a place no controller holds types nothing";
}

// SDL lets go of a pulled-out controller's buttons itself; a host that does not still stops.
TEST(ControllerKeys, AControllerThatGoesLetsGoOfEverythingItHeld) {
    const std::string up = "t";
    ControllerKeys pads;
    pads.Bindings.RedUp = &up;
    std::deque<std::string> keys;
    takePlace(pads, 0);
    takePlace(pads, 1);
    pressInput(pads, 0, Up, 0.0, keys);
    leavePlace(pads, 0);
    repeatHeldInputs(pads, 1.0, keys);
    EXPECT_EQ(keys, std::deque<std::string>{"t"});
}

// The hosts name their controllers by ids of their own, which need not be the places' numbers.
TEST(ControllerPlaces, ControllersTakeTheFreePlacesByTheHostsIds) {
    ControllerKeys pads;
    EXPECT_EQ(takePlace(pads, 7), 0);
    EXPECT_EQ(takePlace(pads, 7), -1) << "a controller holds one place at most";
    EXPECT_EQ(takePlace(pads, 3), 1);
    EXPECT_EQ(takePlace(pads, 5), -1) << "a third waits";
    EXPECT_EQ(placeOf(pads.Places, 3), 1);
    EXPECT_EQ(placeOf(pads.Places, 5), -1);
    EXPECT_EQ(placeOf(pads.Places, NoController), -1) << "no place is free";
    EXPECT_EQ(leavePlace(pads, 7), 0);
    EXPECT_EQ(leavePlace(pads, 7), -1);
    EXPECT_EQ(controllersIn(pads.Places), 1);
    EXPECT_EQ(takePlace(pads, 5), 0) << "the waiting one takes the place given up";
    EXPECT_EQ(controllersIn(pads.Places), 2);
}

} // namespace
