/*
 * Finds a strength by exact, case-sensitive name in Strengths; an unknown name gives none.
 */
#include "partner/strength.hpp"

std::optional<Strength> strengthNamed(std::string_view name) {
    for (const Strength& strength : Strengths)
        if (strength.Name == name)
            return strength;
    return std::nullopt;
}
