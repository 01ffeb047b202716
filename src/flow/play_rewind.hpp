#pragma once
// What the play loop hands its host to save and restore a game in play: the console's state
// and every field of the game.
#include "platform/rewind.hpp"

struct Game;

struct GameRewind : Rewindable {
    explicit GameRewind(Game& game) : TheGame(game) {}
    void save(std::unique_ptr<PlaySnapshot>& into) override;
    void restore(const PlaySnapshot& from) override;

    Game& TheGame;
};
