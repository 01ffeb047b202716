/*
 * Copies a game into a snapshot and back in two parts: the console's state, and the GameFields
 * part of Game by plain assignment.
 */
#include "flow/play_rewind.hpp"

#include "platform/console_state.hpp"
#include "rules/game.hpp"

namespace {

struct GameSnapshot : PlaySnapshot {
    ConsoleState Machine;
    GameFields Fields;
};

} // namespace

void GameRewind::save(std::unique_ptr<PlaySnapshot>& into) {
    // A snapshot handed in again is overwritten rather than allocated anew.
    if (!into)
        into = std::make_unique<GameSnapshot>();
    auto& snapshot = static_cast<GameSnapshot&>(*into);
    saveConsole(TheGame, snapshot.Machine);
    snapshot.Fields = TheGame;
}

// The cast is unchecked, so `from` must come from save.
void GameRewind::restore(const PlaySnapshot& from) {
    const auto& snapshot = static_cast<const GameSnapshot&>(from);
    restoreConsole(TheGame, snapshot.Machine);
    static_cast<GameFields&>(TheGame) = snapshot.Fields;
}
