#pragma once
// The page's side of the world table, only with ?scores=HOST:PORT or a build's server: the page
// asks it with fetch (scores_page.js); the game reads the day's clock reading as the desktop
// does, and tells the page when a run may be sent.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/files/text_file.hpp"

// Whether the page uses a world table; its address, or why it cannot be read, told to the page.
bool worldTableWanted();

// The day's clock reading when the page was loaded for today's game; the page says why not when
// the server's answer holds none.
std::optional<long long> todaysClockOnPage();

// The page's sharing of the files, telling the page each time score.txt is saved with a line.
struct ScoreLineNotes : FileSharing {
    explicit ScoreLineNotes(FileSharing& inner) : Inner(inner) {}

    FileSharing& Inner;

    bool keepOut() override { return Inner.keepOut(); }
    void letIn() override { Inner.letIn(); }
    bool keep(const std::filesystem::path& path) override;
};

// The whole run once the game has ended, for the page's "send to the world table".
void keepRunForTable(const std::string& replay);
