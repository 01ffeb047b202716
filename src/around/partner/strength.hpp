#pragma once
// How well the computer partner plays: how soon it answers a new piece, how fast it types and
// how far it looks.
#include <optional>
#include <string>
#include <string_view>

struct Strength {
    std::string_view Name;
    double ReactionSeconds = 0;  // from a new piece showing to the first key for it
    double KeysPerSecond = 0;    // never more keys than this
    int ReachRows = 0;           // rows above and below the piece it considers
    bool LooksAtPreview = false; // also weighs where the previewed piece would go
};

inline constexpr Strength Gentle{"gentle", 0.6, 4, 8, false};
inline constexpr Strength Steady{"steady", 0.35, 7, 15, false};
inline constexpr Strength Sharp{"sharp", 0.2, 10, 15, true};

// The one list of strengths: the command line, the partner and the page take their names here.
inline constexpr Strength Strengths[] = {Gentle, Steady, Sharp};
inline constexpr Strength DefaultStrength = Steady;

// The strength of that name, or none.
constexpr std::optional<Strength> strengthNamed(std::string_view name) {
    for (const Strength& strength : Strengths)
        if (strength.Name == name)
            return strength;
    return std::nullopt;
}

// "gentle, steady or sharp", the default marked "(the default)" when asked.
inline std::string strengthChoices(bool markDefault) {
    std::string text;
    for (std::size_t at = 0; at < std::size(Strengths); ++at) {
        const Strength& strength = Strengths[at];
        if (at > 0)
            text += at + 1 == std::size(Strengths) ? " or " : ", ";
        text += strength.Name;
        if (markDefault && strength.Name == DefaultStrength.Name)
            text += " (the default)";
    }
    return text;
}
