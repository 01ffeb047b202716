#pragma once
// The computer partner of one colour: it looks at the screen as a person does, decides where
// its piece should go and types that colour's keys, never faster than a person could.
#include <deque>
#include <optional>
#include <string>

#include "around/partner/piece_watch.hpp"
#include "around/partner/placements.hpp"
#include "around/partner/strength.hpp"
#include "platform/input/controller_mapping.hpp"
#include "rules/game.hpp"

struct Partner {
    Partner(Player colour, const Strength& strength, const BindingTexts& bindings)
        : Colour(colour), Skill(strength), Bindings(bindings) {}

    Player Colour;
    Strength Skill;
    BindingTexts Bindings; // the game's bindings as they are now
    PieceWatch Watch;
    PieceWatch OtherWatch; // the other colour's piece, which will not stay where it is
    Planner Plans;
    std::optional<Placement> Plan; // for the piece now in play
    double PieceSeenAt = 0;        // game time the piece in play was first seen
    double PlannedAt = 0;          // game time of the plan
    double LastKeyAt = -1e9;       // game time of the last key typed
    std::string Typed;             // that key, while it may still wait at the front of the queue
    int TurnsTyped = 0;            // keys typed for the piece in play
    int MovesTyped = 0;
    bool Rechecked = false; // planned again once in place, the other colour having moved
    // The piece in play has left its entry (seen elsewhere, or a walk or slide typed was taken):
    // a piece standing at the entry now is the next one.
    bool LeftEntry = false;
    bool WalkTyped = false;
    bool SlideTyped = false;
};

// The keys of a colour, each empty where no key gives its binding.
struct ColourKeys {
    std::string Turn, Up, Down, Walk, Slide;
};
ColourKeys colourKeys(const BindingTexts& bindings, Player colour);

// One look at the screen at game time `now`: during play, and only when no key waits, at most
// one key of the partner's colour goes into the queue. When play has just given way to a page
// and that key still waits unread, it is taken back: the page is the person's.
void lookAndType(Partner& partner, const Screen& screen, std::deque<std::string>& keys, double now);
