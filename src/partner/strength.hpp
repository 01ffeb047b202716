#pragma once
// How well the computer partner plays: how soon it answers a new piece, how fast it types and
// how far it looks.
#include <optional>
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

inline constexpr Strength Strengths[] = {Gentle, Steady, Sharp};

// The strength of that name, or none.
std::optional<Strength> strengthNamed(std::string_view name);
