#pragma once
#include <string>

// The page's notice beside the game while it waits on something outside it (the other player
// of a network game), off the game's screen; an empty notice takes it away. `shown` is the
// notice the page shows now, kept by the host.
void showWaitingNotice(std::string& shown, const std::string& notice);
