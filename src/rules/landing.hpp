#pragma once
// The two ways a walk ends a piece's way: it lands, or it crosses the field and vanishes. Either
// way the next piece enters at once.
#include "rules/game.hpp"

// The piece stays drawn at lastX, the next one enters and the walls are scanned. True when the
// next piece's entry is blocked.
[[nodiscard]] bool landPiece(Game& game, Player player, float lastX);
// The piece walked past the far side: it vanishes and costs points. True when the entry of the
// next one is blocked.
[[nodiscard]] bool applyCrossingPenalty(Game& game, Player player);
