#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "hosts/web/touch_answers.hpp"
#include "platform/input/keys.hpp"
#include "rules/bindings.hpp"
#include "rules/game.hpp"
#include "support/ways_on.hpp"

namespace {

// A phone as touch.js makes it of what the host tells it (touch_answers): in play the clusters'
// ten keys and the strip's boss and quit; on a page of answers its answers; on a line a letter
// typed into the field, Enter (which, in an empty field, gives the line's first answer) and the
// line's answers, which take the place of what the field holds.
struct Phone : KeylessPlayer {
    std::string Waiting;   // the answers as the host tells them
    std::string FieldText; // typed into the field and so into the game

    struct Line {
        std::string Hex, Label;
    };
    static std::vector<Line> linesAfterFirst(const std::string& text) {
        std::vector<Line> lines;
        std::istringstream in(text);
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line))
            if (const auto tab = line.find('\t'); tab != std::string::npos)
                lines.push_back({line.substr(0, tab), line.substr(tab + 1)});
        return lines;
    }
    std::string kind() const { return Waiting.substr(0, Waiting.find('\n')); }

    void pageWaits(const PageAnswers& answers) override {
        Waiting = touchAnswersText(answers);
        FieldText.clear();
    }
    // The buttons in play, by name and the keys they type now.
    static std::vector<Line> buttons(const Game& game) {
        std::vector<Line> found;
        std::istringstream in(
            touchBindingsText(bindingTexts(game.Bindings), &game.Bindings.quitKey));
        std::string line;
        while (std::getline(in, line)) {
            const auto tab = line.find('\t'), second = line.find('\t', tab + 1);
            if (const std::string hex = line.substr(tab + 1, second - tab - 1); !hex.empty())
                found.push_back({hex, line.substr(0, tab)});
        }
        return found;
    }
    std::vector<std::string> moves(const Game& game) const override {
        std::vector<std::string> open;
        if (kind() == "line")
            open = FieldText.empty() ? std::vector<std::string>{"Enter", "type a", "type ,"}
                                     : std::vector<std::string>{"Enter"};
        for (const Line& answer : linesAfterFirst(Waiting))
            open.push_back("tap " + answer.Label);
        if (kind() == "played")
            for (const Line& button : buttons(game))
                open.push_back("tap " + button.Label);
        return open;
    }
    void make(const std::string& move, const Game& game, double,
              std::deque<std::string>& keys) override {
        const auto type = [&](const std::string& hex) {
            for (std::string& key : touchKeysFrom(hex))
                keys.push_back(std::move(key));
        };
        const std::vector<Line> answers = linesAfterFirst(Waiting);
        if (move.starts_with("type ")) {
            FieldText += move.back();
            keys.emplace_back(1, move.back());
        } else if (move == "Enter") {
            type(FieldText.empty() && !answers.empty() ? answers[0].Hex : "0d");
            FieldText.clear();
        } else {
            const std::string label = move.substr(4);
            std::vector<Line> all = answers;
            if (kind() == "played")
                all = buttons(game);
            for (const Line& answer : all)
                if (answer.Label == label) {
                    if (kind() == "line")
                        keys.insert(keys.end(), FieldText.size(), std::string(keys::Backspace));
                    FieldText.clear();
                    type(answer.Hex);
                    return;
                }
        }
    }
    std::string seen() const override { return FieldText.empty() ? "" : "field written"; }
};

// The pages a whole walk must have come through.
// The title's sweep is the first state: "Begin" goes on from it to the menu at once.
constexpr const char* EveryPage[] = {
    "main menu", "instructions", "key test",        "custom area", "saved",
    "loaded",    "no keyboard",  "change keyboard", "difficulty",  "speed",
    "play",      "letter",       "name prompt",     "top scores",
};

// Every page and every state a phone reaches offers it a way on: no page waits for a key that no
// button, answer or line gives.
TEST(TouchWays, EveryStateOfEveryPageOffersAPhoneAWayOn) {
    const WaysOnReport report = walkAllWays([] { return std::make_unique<Phone>(); });
    for (const std::string& trap : report.Traps)
        ADD_FAILURE() << "a phone is trapped at\n" << trap;
    for (const char* page : EveryPage)
        EXPECT_TRUE(report.Pages.contains(page)) << "the walk never reached the " << page;
    std::printf("%d states looked at in %d games\n", report.States, report.Runs);
}

} // namespace
