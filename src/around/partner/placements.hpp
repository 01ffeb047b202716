#pragma once
// Trying where a piece could go: each placement is played with the game's own rules on a game of
// its own whose screen is a copy of what is seen, and the field it leaves is judged.
#include <limits>
#include <optional>

#include "around/partner/evaluation.hpp"
#include "around/partner/piece_cells.hpp"
#include "around/partner/strength.hpp"
#include "hosts/headless/headless_host.hpp"
#include "rules/game.hpp"

// A game never shown, for trying keys.
struct Rehearsal {
    HeadlessHost Host;
    Game Trial{Host};
};

// Turns first, then rows up or down, then a walk step and a slide.
struct Placement {
    int Turns = 0;
    int Rows = 0;      // rows moved, downward positive
    PieceCells Target; // where the piece stands once turned and moved, before it walks
    Outcome Result;
    double Value = -std::numeric_limits<double>::infinity();
};

// Plays the placement from the seen screen, with the piece as seen; the trial's screen then
// shows the field it leaves, the next piece not drawn.
Placement tryPlacement(Rehearsal& rehearsal, const Screen& seen, const Piece& piece, Player player,
                       int turns, int rows);

struct Planner {
    Rehearsal First;
    Rehearsal Next; // for the previewed piece after it
};

// The best placement within the strength's reach; with a preview shape and a strength that
// looks at it, the best few are judged by the best place left for that shape after them.
Placement bestPlacement(Planner& planner, const Screen& seen, const Piece& piece, Player player,
                        const Strength& strength, std::optional<int> previewShape);
