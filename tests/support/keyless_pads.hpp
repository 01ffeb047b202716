#pragma once
// Controllers as the window and the page make them (controller_keys), as a player of the whole
// program with no keyboard (ways_on): each move is a button tapped, pressed and let go.
#include <algorithm>
#include <array>
#include <deque>
#include <string>
#include <vector>

#include "platform/input/controller_hints.hpp"
#include "platform/input/controller_keys.hpp"
#include "rules/bindings.hpp"
#include "rules/game.hpp"
#include "support/ways_on.hpp"

namespace keyless_pads {

using enum PadInput;

constexpr std::array<PadInput, PadInputCount> Inputs = {
    Start, South, East,         Right,         Left, Up,      Down,
    West,  North, LeftShoulder, RightShoulder, Back, StickUp, StickDown,
};
constexpr const char* InputNames[] = {"Up",         "Down",  "Left",  "Right", "stick up",
                                      "stick down", "South", "East",  "West",  "North",
                                      "L",          "R",     "Start", "Back"};

// One or two controllers. Moves that type nothing and change nothing the pads hold are left out,
// and so are moves that do what an earlier one does.
struct Pads : KeylessPlayer {
    explicit Pads(int count) {
        for (int id = 0; id < count; ++id)
            takePlace(Keys, 100 + id);
    }
    ControllerKeys Keys;

    static std::string held(const ControllerKeys& pads) {
        const PadPage& page = pads.Page;
        return std::to_string(page.Chosen) + " '" + page.Typed + "' " +
               (page.Choosing ? "choosing " + std::to_string(page.Letter) : "");
    }
    std::deque<std::string> tap(ControllerKeys& pads, int place, PadInput input, double now) const {
        std::deque<std::string> keys;
        pressInput(pads, place, input, now, keys);
        releaseInput(pads, place, input);
        return keys;
    }
    void pageWaits(const PageAnswers& answers) override { ::pageWaits(Keys, answers); }
    std::vector<std::string> moves(const Game& game) const override {
        std::vector<std::string> open;
        std::vector<std::pair<std::deque<std::string>, std::string>> done;
        ControllerKeys bound = Keys;
        bound.Bindings = bindingTexts(game.Bindings);
        // A line with a letter in it is only ended or taken back: one letter tells enough.
        const bool written = Keys.Page.Waiting.Line && !Keys.Page.Typed.empty();
        for (int place = 0; place < controllersIn(Keys.Places); ++place)
            for (const PadInput input : Inputs) {
                if (written && input != Start && input != Left)
                    continue;
                ControllerKeys after = bound;
                std::pair outcome{tap(after, place, input, 0), held(after)};
                if ((outcome.first.empty() && outcome.second == held(bound)) ||
                    std::find(done.begin(), done.end(), outcome) != done.end())
                    continue;
                done.push_back(outcome);
                open.push_back("pad " + std::to_string(place + 1) + " " +
                               InputNames[static_cast<int>(input)]);
            }
        return open;
    }
    void make(const std::string& move, const Game& game, double now,
              std::deque<std::string>& keys) override {
        Keys.Bindings = bindingTexts(game.Bindings);
        const int place = move[4] - '1';
        const std::string name = move.substr(6);
        for (int i = 0; i < PadInputCount; ++i)
            if (name == InputNames[i])
                for (std::string& key : tap(Keys, place, static_cast<PadInput>(i), now))
                    keys.push_back(std::move(key));
    }
    // The band's hints: the answers and the one pointed at, or how a line is written.
    std::string seen() const override {
        const ControllerHints hints = hintsFor(Keys);
        std::string text = std::to_string(Keys.Page.Chosen) +
                           (Keys.Page.Typed.empty() ? "" : " written") + " hints";
        for (const std::string& item : hints.Items)
            text += " [" + item + "]";
        return text;
    }
};

} // namespace keyless_pads

using keyless_pads::Pads;
