/*
 * Turns what the game can be answered with into lines of text for the page's touch controls, and
 * turns the list of taps that comes back into key values. Both directions share one form, two
 * lowercase hexadecimal digits a byte with a space between values, so hexOf and bytesOf must
 * change together. Nothing is kept between calls.
 */
#include "hosts/web/touch_answers.hpp"

#include <array>
#include <optional>
#include <utility>

#include "platform/input/keys.hpp"

namespace {

std::string hexOf(std::string_view bytes) {
    constexpr std::string_view Digits = "0123456789abcdef";
    std::string hex;
    for (const char byte : bytes) {
        // Where char is signed, a byte above 127 would shift to a negative index without this
        // cast.
        const auto value = static_cast<unsigned char>(byte);
        hex += Digits[value >> 4];
        hex += Digits[value & 15];
    }
    return hex;
}

std::optional<int> digitOf(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return std::nullopt;
}

// The reverse of hexOf: "0047" gives a zero byte and "G". An empty value, an odd length or any
// other character, capital A to F included, refuses the whole value.
std::optional<std::string> bytesOf(std::string_view hex) {
    if (hex.empty() || hex.size() % 2 != 0)
        return std::nullopt;
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const auto high = digitOf(hex[i]);
        const auto low = digitOf(hex[i + 1]);
        if (!high || !low)
            return std::nullopt;
        bytes += static_cast<char>(*high * 16 + *low);
    }
    return bytes;
}

std::string bindingLine(std::string_view name, const std::string& key, bool repeats) {
    return std::string(name) + "\t" + hexOf(key) + "\t" + (repeats ? "1" : "0") + "\n";
}

// Key values as a space-separated list of hexadecimal values.
std::string keysHex(const std::vector<std::string>& keys) {
    std::string text;
    for (const std::string& key : keys)
        text += (text.empty() ? "" : " ") + hexOf(key);
    return text;
}

// A line with a default (the key a prompt has now): "keep" types it, "none" ends the line empty.
std::string lineAnswersText(const std::string& kept) {
    if (kept.empty())
        return {};
    // Each character of the default becomes a key of its own: a default of "r" gives "72 0d" for
    // keep and "0d" for none.
    std::vector<std::string> keys;
    for (const char c : kept)
        keys.emplace_back(1, c);
    const std::string enter(keys::Enter);
    keys.push_back(enter);
    return keysHex(keys) + "\tkeep\n" + hexOf(enter) + "\tnone\n";
}

// A missing text or one that is no key value becomes empty, so its line is still sent, with an
// empty hexadecimal field.
std::string keyOrNone(const std::string* text) {
    return text != nullptr && keys::isKeyValue(*text) ? *text : std::string();
}

} // namespace

std::string touchAnswersText(const PageAnswers& answers) {
    if (answers.Line)
        return "line\n" + lineAnswersText(answers.Defaults[0]);
    if (answers.played())
        return "played\n";
    std::string text = "answers\n";
    // The vector holds the answer's key as often as it must be typed: "r" needed twice travels as
    // "72 72".
    for (const PageAnswer& answer : answers.Answers)
        text += keysHex(std::vector<std::string>(std::size_t(timesToType(answers, answer.Key)),
                                                 answer.Key)) +
                "\t" + answer.Label + "\n";
    return text;
}

std::string touchBindingsText(const BindingTexts& bindings, const std::string* quit) {
    constexpr std::array<std::pair<std::string_view, PadAction>, 10> Buttons = {{
        {"redUp", PadAction::RedUp},
        {"redDown", PadAction::RedDown},
        {"redWalk", PadAction::RedWalk},
        {"redRotate", PadAction::RedRotate},
        {"redDrop", PadAction::RedDrop},
        {"purpleUp", PadAction::PurpleUp},
        {"purpleDown", PadAction::PurpleDown},
        {"purpleWalk", PadAction::PurpleWalk},
        {"purpleRotate", PadAction::PurpleRotate},
        {"purpleDrop", PadAction::PurpleDrop},
    }};
    std::string text;
    for (const auto& [name, action] : Buttons)
        text += bindingLine(name, keyOf(action, bindings), repeatsWhenHeld(action));
    text += bindingLine("quit", keyOrNone(quit), false);
    text += bindingLine("boss", keyOrNone(bindings.Boss), false);
    return text;
}

std::vector<std::string> touchKeysFrom(std::string_view list) {
    std::vector<std::string> keys;
    while (!list.empty()) {
        const std::size_t end = list.find(' ');
        if (auto key = bytesOf(list.substr(0, end)); key && keys::isKeyValue(*key))
            keys.push_back(std::move(*key));
        // The last value has no space after it; npos + 1 would wrap to 0 and leave the list as it
        // was, looping forever.
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    }
    return keys;
}
