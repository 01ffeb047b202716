#pragma once
// What a network game does once it goes on alone, and how it ends well when it ends together.
#include <filesystem>

#include "hosts/network/lockstep_host.hpp"
#include "platform/files/text_file.hpp"

namespace net {

// On the guest: once the game goes on alone, the rest of it is the guest's own, and its score
// goes into the guest's own score.txt in `own`, merged there as a local game's line; `told` is
// added to the sentence that says the game goes on alone.
void keepScoresAtHomeWhenAlone(
    LockstepHost& lockstep, TextFile& file, std::filesystem::path own,
    std::string told = "The rest of this game is yours: its score goes into your own score.txt.");

// After the game ended by itself on both sides ("n" at "Play again?"): says goodbye, and waits
// up to `seconds` for the other's goodbye or its link's end, so that nothing the other still
// needs is cut off on its way (through a relay above all, which drops the room at once).
void partWell(LockstepHost& lockstep, double seconds = 5);

} // namespace net
