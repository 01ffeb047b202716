/*
 * Checks the labels given to key values and the text that lists the bindings, one name=label pair
 * to a line.
 */
#include <gtest/gtest.h>

#include <string>

#include "hosts/web/keys_line.hpp"
#include "platform/input/controller_mapping.hpp"
#include "platform/input/keys.hpp"

namespace {

TEST(KeysLine, writesEveryKindOfKeyValueReadably) {
    // The value with a null byte is built with its length, 2, or it would end at the null; its
    // second character, ';', has code 59.
    const struct {
        std::string Value, Label;
    } cases[] = {
        {"r", "r"},
        {"R", "R"},
        {" ", "space"},
        {std::string(keys::Enter), "Enter"},
        {"\x1b", "Esc"},
        {std::string(keys::Up), "\u2191"},
        {std::string(keys::Left), "\u2190"},
        {std::string("\0;", 2), "key 59"},
        {"", "(none)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keyLabel(c.Value), c.Label) << c.Label;
}

TEST(KeysLine, followsTheBindingsAsTheyAreNow) {
    std::string boss = "b", quit = "q", redRotate = "r";
    BindingTexts bindings;
    // Bindings left unset get no line.
    bindings.Boss = &boss;
    bindings.RedRotate = &redRotate;
    EXPECT_EQ(keysLineText(bindings, &quit), "redRotate=r\nboss=b\nquit=q\n");
    // The strings change behind the same pointers, so the next text must show them.
    boss = " ";
    quit = std::string(keys::Down);
    EXPECT_EQ(keysLineText(bindings, &quit), "redRotate=r\nboss=space\nquit=\u2193\n");
}

} // namespace
