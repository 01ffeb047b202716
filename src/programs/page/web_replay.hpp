#pragma once
// The page's game: always recorded, so that the page's button can save the run so far, or the
// replay the page was loaded to play, played back on copies of its files in memory.
#include <filesystem>

struct WebHost;

// Runs the game on the page until it ends; may throw QuitRequested.
void runOnPage(WebHost& page, const std::filesystem::path& files);
