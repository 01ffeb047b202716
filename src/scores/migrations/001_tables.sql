-- The world table: runs, each stored with its replay, and the lines their playback wrote.
-- @ID@ is a key the database numbers, @BYTES@ a blob: written for SQLite and PostgreSQL alike.
CREATE TABLE runs (
    id @ID@,
    hash TEXT NOT NULL UNIQUE,     -- SHA-256 of the replay's text
    replay @BYTES@ NOT NULL,       -- the replay in the game's own form
    entered_at TEXT NOT NULL,      -- UTC, 2025-01-31T18:04:05Z
    day TEXT,                      -- the day (UTC) whose game it played; none for a free run
    partners INTEGER NOT NULL,     -- the colours the computer played: 1 red, 2 purple
    frames BIGINT NOT NULL,
    lines INTEGER NOT NULL         -- the entries it brought
);

CREATE TABLE entries (
    id @ID@,
    run_id BIGINT NOT NULL REFERENCES runs (id),
    game_hash TEXT NOT NULL UNIQUE, -- the run up to the line: one game is entered once
    line @BYTES@ NOT NULL,          -- as the game wrote it in score.txt
    score BIGINT NOT NULL,
    name @BYTES@ NOT NULL,
    level INTEGER NOT NULL,
    assisted INTEGER NOT NULL,      -- 1 when the computer played a colour
    day TEXT,
    entered_at TEXT NOT NULL
);
CREATE INDEX entries_all ON entries (assisted, score DESC, id);
CREATE INDEX entries_day ON entries (day, assisted, score DESC, id);
CREATE INDEX entries_run ON entries (run_id);

-- The day's clock reading: every day's game starts from it.
CREATE TABLE days (
    day TEXT PRIMARY KEY,
    clock_ms BIGINT NOT NULL
);
