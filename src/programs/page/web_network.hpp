#pragma once
// The page's network game: what the page asked for (network_page.js: a link with ?join= or the
// "play with a friend" button), the meeting, and what the page is told of it.
#include <string_view>

#include "around/network/meeting.hpp"
#include "around/network/notice.hpp"

// Meets the friend the page asked for; no link when none was asked for or the meeting failed
// (the page has said why, and the game goes on as a local one).
net::NetworkStart meetOnPage(std::string_view version, const std::filesystem::path& files);
// Where the network host's sentences go: the page's status line.
net::Notice pageNotice();
