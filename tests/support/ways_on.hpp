#pragma once
// A walk through the whole program by a player with no keyboard (a phone's touches, a pad's
// buttons), which fails where a page leaves that player no way on. A state is where the game
// waits at rest: the page, what it answers to, what the player holds of its own (a pad's
// pointer, a phone's field), the text the screen shows and which files exist. Every state is
// reached by a list of the player's moves from the start, played on a fresh game each time.
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/input/page_answers.hpp"

struct Game;

// The player's side: what it can do now and the keys a move types.
struct KeylessPlayer {
    virtual ~KeylessPlayer() = default;
    // The page began to wait for these answers.
    virtual void pageWaits(const PageAnswers& answers) = 0;
    // The moves open now, by name, the likeliest to lead on first.
    virtual std::vector<std::string> moves(const Game& game) const = 0;
    virtual void make(const std::string& move, const Game& game, double gameSeconds,
                      std::deque<std::string>& keys) = 0;
    // What of the player's own state tells two states apart.
    virtual std::string seen() const = 0;
};

struct WaysOnLimits {
    int ExploredPerKind = 1; // states of one kind (page, answers, player) tried with every move
    int VisitedPerKind = 64; // states of one kind followed at all, each on by its first way on
};

struct WaysOnReport {
    std::vector<std::string> Traps;   // each: the state, and the moves that reach it
    std::set<std::string> Pages;      // the pages seen, by page_marks' names
    std::vector<PageAnswers> Answers; // every different thing a page waited for
    int States = 0;                   // states looked at
    int Runs = 0;                     // games played
};

WaysOnReport walkAllWays(const std::function<std::unique_ptr<KeylessPlayer>()>& makePlayer,
                         WaysOnLimits limits = {});
// What a page answers to, in words, for a state's kind and for messages.
std::string describe(const PageAnswers& answers);
