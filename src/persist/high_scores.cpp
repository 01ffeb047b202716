#include "persist/high_scores.hpp"
#include "play/game.hpp"

void runHighScores(Game&) {}
