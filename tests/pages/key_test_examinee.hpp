#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "hosts/headless/headless_host.hpp"
#include "pages/instructions.hpp"
#include "pages/screen_checks.hpp"

inline const std::map<std::string, std::string> RightKey = {
    {"rotate the red piece", "r"},     {"rotate the purple piece", "u"},
    {"move the purple piece up", "i"}, {"move the red piece up", "t"},
    {"walk the red piece", "d"},       {"walk the purple piece", "j"},
    {"drop the red piece", "c"},       {"drop the purple piece", "n"},
    {"move the red piece down", "v"},  {"move the purple piece down", "m"},
};

// Takes the key test as a player does: reads the prompt on row 10 and the message on row 20
// and types an answer.
struct Examinee {
    // The key typed for a prompt; attempt 0 is the first try, 1 the try after a wrong answer.
    std::function<std::string(const std::string& prompt, int attempt)> Answer =
        [](const std::string& prompt, int) { return RightKey.at(prompt); };
    std::vector<std::string> TypedWhileWrong; // typed before Enter while the message waits

    std::vector<std::string> Asked;      // the prompts, in order
    std::vector<std::string> AnsweredBy; // the key that got each prompt past, in order
    std::vector<std::string> WrongFor;   // the prompts for which the message came up
    bool PromptChangedUnderMessage = false;

    std::string current;
    std::string lastKey;
    int attempt = 0;
    bool messageUp = false;

    void type(std::deque<std::string>& keys, const std::string& key) {
        lastKey = key;
        keys.push_back(key);
    }

    void look(std::deque<std::string>& keys, const Screen& screen) {
        if (screen.Mode != ScreenMode::TextPageMode || trimmedRow(screen, 1) != "  red  purple")
            return;
        const std::string prompt = trimmedRow(screen, 10);
        if (textOnRow(screen, 20).starts_with("Wrong.")) {
            if (!messageUp) {
                messageUp = true;
                WrongFor.push_back(current);
                for (const std::string& key : TypedWhileWrong)
                    keys.push_back(key);
                keys.push_back("\r");
            }
            return;
        }
        if (messageUp) {
            messageUp = false;
            PromptChangedUnderMessage |= prompt != current;
            type(keys, Answer(current, ++attempt));
            return;
        }
        if (prompt.empty() || prompt == current)
            return;
        if (!current.empty())
            AnsweredBy.push_back(lastKey);
        current = prompt;
        attempt = 0;
        Asked.push_back(prompt);
        type(keys, Answer(prompt, 0));
    }

    // Runs the test from the text page, where the instructions leave it; false when it did not
    // end by itself.
    bool take(TestGame& t) {
        setScreenMode(t.screen(), ScreenMode::TextPageMode);
        t.host.StopAt = 120;
        t.host.OnFrame = [this](HeadlessHost&, const Screen& screen, std::deque<std::string>& keys,
                                double) { look(keys, screen); };
        try {
            runKeyTest(t.game);
        } catch (const QuitRequested&) {
            return false;
        }
        AnsweredBy.push_back(lastKey);
        return true;
    }
};
