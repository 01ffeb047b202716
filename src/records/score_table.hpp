#pragma once
// The score file's two operations at a game's end: a look before the name is asked, and the new
// line added to what the file holds then. Each is one update of the file, which takes the lock
// for it; nothing here draws.
#include <string_view>

#include "records/score_file.hpp"

struct TextFiles;

// What the first look found.
struct ScoreFileState {
    bool Readable = true; // the file is there, or was made, and can be read
    bool Saved = true;    // no write has failed yet (making the missing file)
};

// Whether score.txt is there and can be read; a missing one is made empty. Its lines are not
// read: another copy may add to them while the name is typed.
ScoreFileState lookAtScoreFile(const TextFiles& files);

// The table after a game: the file's lines as they are now with the new line added and sorted,
// and whether they could be read and saved.
struct ScoreTable {
    ScoreLines Lines;     // best first; only the new line when the file could not be read
    bool Readable = true; // the file's lines were read
    bool Saved = true;    // and written back with the new line
};

// Adds `newLine` under the lock to the file as it is now and writes it back. A file that is there
// but cannot be read is never replaced.
ScoreTable addScoreLineToFile(const TextFiles& files, std::string_view newLine,
                              ScoreFileState state);
