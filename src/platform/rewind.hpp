#pragma once
// Going back in play. A host that plays on before it knows every key (a network game) keeps the
// game's state at rest points of the play loop and may take the game back to one of them. The
// play loop hands the host what saves and restores that state: the host never sees the rules.
#include <memory>

// A game in play as it was at a rest point: everything that decides what comes after.
struct PlaySnapshot {
    virtual ~PlaySnapshot() = default;
};

// Saves a game in play and restores it; the play loop's.
struct Rewindable {
    virtual ~Rewindable() = default;
    // Saves the game into `into`: made when empty, reused otherwise.
    virtual void save(std::unique_ptr<PlaySnapshot>& into) = 0;
    virtual void restore(const PlaySnapshot& from) = 0;
};

// Thrown by a host's frame or playLeaves: the play loop restores `To`, which the host keeps until
// its next call. The host's count of frames went back by FramesBack; a host around it that counts
// frames forgets as many.
struct RewindRequested {
    const PlaySnapshot* To = nullptr;
    long FramesBack = 0;
};
