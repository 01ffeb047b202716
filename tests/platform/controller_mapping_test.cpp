#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <optional>
#include <string>

#include "platform/input/controller_keys.hpp"
#include "platform/input/controller_mapping.hpp"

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

// A controller that comes changes what the other's held buttons stand for, and so whether they
// repeat.
TEST(ControllerKeys, AHeldButtonRepeatsAsWhatItStandsForNow) {
    std::array<std::string, 14> texts = {"b", "q", "t", "v", "d", "f", "c",
                                         "r", "i", "m", "j", "k", "n", "u"};
    ControllerKeys pads;
    for (std::size_t i = 0; i < texts.size(); ++i)
        pads.Bindings[i] = &texts[i];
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
    pads.Bindings[2] = &up;
    std::deque<std::string> keys;
    takePlace(pads, 0);
    takePlace(pads, 1);
    pressInput(pads, 0, Up, 0.0, keys);
    leavePlace(pads, 0);
    repeatHeldInputs(pads, 1.0, keys);
    EXPECT_EQ(keys, std::deque<std::string>{"t"});
}

} // namespace
