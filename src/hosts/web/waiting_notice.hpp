#pragma once
#include <string>

struct WebHost;

// The page's notice beside the game while it waits on something outside it (the other player
// of a network game), off the game's screen; an empty notice takes it away.
void showWaitingNotice(WebHost& host, const std::string& notice);
