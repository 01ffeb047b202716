#pragma once
// The monkey's player: it tells the pages apart by their texts and types random keys, weighted
// towards the game's own, with errands to reach every page.
#include <array>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "pages/custom_input_area.hpp"
#include "pages/key_test_examinee.hpp"
#include "platform/screen/screen.hpp"
#include "support/page_marks.hpp"
#include "support/test_support.hpp"

// Keys with their weights: the fourteen bindings most, then what the pages ask for.
struct Weighted {
    std::string Key; // "letter" stands for any letter, small or capital
    int Weight;
};

// clang-format off
const std::vector<Weighted> AnyKeys = {
    // the fourteen bindings; the quit key comes by itself, now and then
    {"t", 5}, {"v", 5}, {"d", 5}, {"f", 5}, {"c", 5}, {"r", 5}, {"i", 5},
    {"m", 5}, {"j", 5}, {"k", 5}, {"n", 5}, {"u", 5}, {"b", 2},
    // the speed digits
    {"1", 1}, {"2", 1}, {"3", 1}, {"4", 1}, {"5", 1}, {"6", 1}, {"7", 1}, {"8", 1}, {"9", 1},
    // the pages: Enter, answers to "Play again?", names and their editing, keys of no character
    {"\r", 12}, {"y", 2}, {"Y", 1}, {"N", 1}, {"letter", 8}, {"\b", 3}, {",", 1}, {"\"", 1},
    {" ", 1}, {"\x1b", 1}, {std::string("\0H", 2), 1}, {std::string("\0P", 2), 1},
    {std::string("\0K", 2), 1}, {std::string("\0M", 2), 1},
    // the custom input area
    {"l", 1}, {"s", 1}, {"x", 1},
};
// clang-format on
// Pages whose own keys come more often, so that every page is reached and the levels and
// speeds are spread: the menus, and the difficulty and speed screens, drifting upwards.
struct OwnKeys {
    Page Shown;
    std::vector<Weighted> Keys;
};
const OwnKeys PageKeys[] = {
    {Page::MainMenu, {{"1", 4}, {"2", 4}, {"3", 2}}},
    {Page::CustomArea, {{"l", 3}, {"c", 2}, {"s", 3}, {"x", 2}}},
    {Page::Difficulty, {{"m", 6}, {"n", 2}, {"\r", 1}}},
    {Page::Speed, {{"m", 6}, {"n", 2}, {"\r", 1}}},
};

// A key the monkey gives once, at the first chance on its page, before its random ones there.
struct Errand {
    Page Shown;
    std::string Key;
};

// Through the custom input area to a game: load, save, back to the menu and play.
const std::vector<Errand> LoadSaveAndPlay = {
    {Page::MainMenu, "2"},   {Page::CustomArea, "l"}, {Page::CustomArea, "s"},
    {Page::CustomArea, "x"}, {Page::MainMenu, "3"},
};

struct Monkey {
    std::mt19937 Random;
    double KeysPerFrame = 0.5;         // chance of a key at each frame
    double QuitsPerFrame = 1.0 / 1800; // chance of the quit key at each frame
    double TypeAhead = 0.1;            // part of KeysPerFrame while the last key is still waiting
    int ReactionFrames = 6;            // frames after a key was taken before the next
    int FramesSinceTaken = 0;
    std::vector<Errand> Errands; // keys still to give, each when its page shows
    bool ErrandGiven = false;    // an errand was given on the page still shown
    Page Current = Page::Other;
    std::array<long, PageCount> Seen{}; // times each page came up

    explicit Monkey(unsigned seed) : Random(seed) {}

    std::string pick(const std::vector<Weighted>& keys) {
        int total = 0;
        for (const Weighted& k : keys)
            total += k.Weight;
        int roll = std::uniform_int_distribution<int>(0, total - 1)(Random);
        for (const Weighted& k : keys) {
            if ((roll -= k.Weight) >= 0)
                continue;
            if (k.Key != "letter")
                return k.Key;
            const char* letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
            return std::string(1, letters[std::uniform_int_distribution<int>(0, 51)(Random)]);
        }
        return "\r";
    }

    // In the key test, Enter after a wrong answer and otherwise the right key, as a player
    // who read the page would: random keys alone take minutes for its eleven questions.
    static std::string keyTestAnswer(const Screen& screen) {
        if (showsText(screen, 20, 1, "Wrong."))
            return "\r";
        const auto right = RightKey.find(trimmedRow(screen, 10));
        return right == RightKey.end() ? "\r" : right->second;
    }

    // Mostly the page's own keys where it has them, else any.
    std::string keyFor(const Screen& screen, Page shown, bool waiting) {
        if (!Errands.empty() && Errands.front().Shown == shown && !ErrandGiven && !waiting) {
            std::string key = Errands.front().Key;
            Errands.erase(Errands.begin());
            ErrandGiven = true;
            return key;
        }
        if (std::uniform_int_distribution<int>(0, 3)(Random) == 0)
            return pick(AnyKeys);
        if (shown == Page::KeyTest)
            return keyTestAnswer(screen);
        for (const OwnKeys& own : PageKeys)
            if (own.Shown == shown)
                return pick(own.Keys);
        return pick(AnyKeys);
    }

    void look(std::deque<std::string>& keys, const Screen& screen) {
        const Page shown = pageShown(screen);
        if (shown != Current && shown != Page::Other)
            ++Seen[static_cast<std::size_t>(shown)];
        if (shown != Current)
            ErrandGiven = false;
        Current = shown;
        std::uniform_real_distribution<double> chance(0, 1);
        if (chance(Random) < QuitsPerFrame)
            keys.push_back("q");
        // A key once the page had time to answer the last, and now and then one typed ahead
        // while the last is still waiting.
        const bool waiting = !keys.empty();
        FramesSinceTaken = waiting ? 0 : FramesSinceTaken + 1;
        const double rate = waiting                              ? KeysPerFrame * TypeAhead
                            : FramesSinceTaken >= ReactionFrames ? KeysPerFrame
                                                                 : 0;
        if (chance(Random) >= rate)
            return;
        keys.push_back(keyFor(screen, shown, waiting));
    }
};
