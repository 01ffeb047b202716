#pragma once
#include <deque>
#include <string>

struct PageAnswers;
struct Rewindable;
struct Screen;

// Thrown by a host when the player closes the window or the program is told to stop; caught in
// main, which ends the program at once with status 0.
struct QuitRequested {};

// The machine underneath the game: it shows the screen, hands over the keys that arrived,
// tells the time of day and keeps game time in step with real time.
struct Host {
    virtual ~Host() = default;
    // Called at every 1/60 s of game time: take in the keys that arrived (appended in order),
    // show the screen if it changed since it was last shown (or the host needs it shown again),
    // and sleep while game time is ahead of real time. True when it showed the screen: the
    // caller then clears Screen::Changed. May throw QuitRequested.
    virtual bool frame(const Screen& screen, std::deque<std::string>& keys, double gameSeconds) = 0;
    // Local time of day in seconds since midnight.
    virtual double secondsSinceMidnight(double gameSeconds) = 0;
    // A page begins to wait for what it answers to, until the next call. Hosts that offer the
    // answers by other means than keys take note; a held controller move stops repeating.
    virtual void pageWaits(const PageAnswers& answers) { (void)answers; }
    // Called every few hundredths of a second, instead of frame, while the game waits on
    // something outside it (the other player of a network game): take in the window's events
    // (keys that arrive wait for the next frame), show the screen again if the window lost its
    // picture, and show `notice`, unless empty, off the game's screen until the next frame.
    // May throw QuitRequested.
    virtual void keepAlive(const Screen& screen, double gameSeconds, const std::string& notice) {
        (void)screen, (void)gameSeconds, (void)notice;
    }
    // The play loop is at a rest point, the start of an iteration: play goes on from here, after
    // a page too. A host that may take play back (platform/rewind.hpp) saves `game` here.
    virtual void playRests(Rewindable& game) { (void)game; }
    // Play is about to be left for a page (game over, the boss page). A host that played ahead of
    // what it knows waits until it knows, and may throw RewindRequested instead.
    virtual void playLeaves() {}
};
