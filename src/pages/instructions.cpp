/*
 * Shows the rules of the game and then, for the default keys, tests the player on them. With a
 * custom keyboard the controls and the test are left out, as both name fixed letters. The test
 * draws random questions from a table and holds on to each until it is answered correctly. Both
 * paths start on the text page and switch to the graphics screen before returning.
 */
#include "pages/instructions.hpp"

#include <cmath>
#include <string>
#include <string_view>

#include "platform/input/keys.hpp"
#include "platform/page_steps.hpp"
#include "rules/game.hpp"

namespace {

// The page of running text, one line a row from row 1.
// clang-format off
constexpr const char* ObjectLines[] = {
    "OBJECT:   Welcome to the Tamborel. Your task is to create a wall. Each",
    "          time you create a wall down the center of the screen, it will be",
    "          removed and you will earn points. The number of points is",
    "          determined by the speed of the game.",
};
constexpr const char* CustomKeyboardLines[] = {
    "",
    "          A custom keyboard has been loaded. No further instruction or",
    "          tutorial is available. Press Enter to continue.",
};
constexpr const char* ControlsLines[] = {
    "",
    "CONTROLS: Your game pieces are controlled by the keys on your keyboard.",
    "          Here is a summary of commands.",
    "",
    "        r rotates the red piece             u rotates the purple piece",
    "        t moves the red piece upward        i moves the purple piece upward",
    "        d or f walk the red piece           k or j walk the purple piece",
    "               to the right                        to the left",
    "        c slides the red piece              n slides the purple piece",
    "        v moves the red piece downward      m moves the purple piece downward",
    "        b boss key                          q quits the game",
    "          Press a number key to adjust game speed: 9=slowest, 1=fastest",
    "",
    "                  Your keyboard makes two independent keypads.",
    "          The left keypad is for red and the right keypad is for purple:",
    "",
    "                                   red  purple",
    "                                    rt    ui",
    "                                    df    jk",
    "                                    cv    nm",
    "",
    "When you understand these rules, we will take a test to make sure they're clear.",
    "Press Enter to proceed to the test.",
};

constexpr const char* KeyTemplateLines[] = {
    "  red  purple",
    "  r/t   u/i   rotate/up",
    "  d/f   j/k   walk keys",
    "  c/v   n/m   drop/down",
};

// Every prompt is 26 characters, so that one printed over another covers it. An answer of two
// keys has both right.
struct KeyTestPair {
    std::string_view Prompt;
    // One or two keys, not empty: isRightAnswer takes the character at size() - 1, which would
    // wrap on empty text and make substr throw.
    std::string_view Answer;
};

constexpr KeyTestPair KeyTestTable[] = {
    {"rotate the red piece      ", "r"},
    {"rotate the purple piece   ", "u"},
    {"move the purple piece up  ", "i"},
    {"move the red piece up     ", "t"},
    {"walk the red piece        ", "df"},
    {"walk the purple piece     ", "jk"},
    {"drop the red piece        ", "c"},
    {"drop the purple piece     ", "n"},
    {"move the red piece down   ", "v"},
    {"move the purple piece down", "m"},
};
// clang-format on

constexpr int Questions = 11;
// Must lie outside 0 to 9, the range drawQuestion picks from, so that the first draw is accepted
// at once.
constexpr int NoQuestion = 11; // the previous index before the first question
constexpr int PromptRow = 10;
constexpr int WrongAnswerRow = 20;

// The template is printed once and stays up during the whole test; the prompt on row 10 and the
// message on row 20 are overwritten in place rather than cleared with the screen.
void showKeyTemplate(Game& game) {
    clearScreen(game.TheScreen);
    printLines(game, KeyTemplateLines);
}

// Draws again until the index differs from the previous one, so no question comes twice in a row.
// A random 0.57 gives index 5. The factor 10 is the number of entries in KeyTestTable and has to
// change with it.
int drawQuestion(Game& game, int previous) {
    int q = previous;
    while (q == previous)
        q = static_cast<int>(std::floor(10 * randomUnit(game)));
    return q;
}

bool isRightAnswer(const KeyTestPair& pair, const std::string& key) {
    // Compares with the first and the last character of the answer: "df" accepts d or f, while for
    // "r" both are the same key.
    return key == pair.Answer.substr(0, 1) || key == pair.Answer.substr(pair.Answer.size() - 1);
}

void askQuestion(Game& game, const KeyTestPair& pair) {
    printAt(game, PromptRow, 1, pair.Prompt, true);
    // Each wrong key leads through the message and its wait for Enter, then the same question
    // takes another key; there is no limit on the tries.
    while (!isRightAnswer(pair, waitForAnyKey(game)))
        showWrongAnswer(game);
}

} // namespace

void showInstructions(Game& game) {
    setScreenMode(game.TheScreen, ScreenMode::TextPageMode);
    printLines(game, ObjectLines);
    if (game.CustomKeyboard == 1) {
        printLines(game, CustomKeyboardLines);
        answerTo(game, answersOf({{std::string(keys::Enter), "Menu"}}));
        waitForAnyKey(game);
        // This path skips runKeyTest, which makes the switch to graphics for the other one, so it
        // has to do so itself.
        setScreenMode(game.TheScreen, ScreenMode::GraphicsMode);
        return;
    }
    printLines(game, ControlsLines);
    answerTo(game, answersOf({{std::string(keys::Enter), "Key test"}}));
    waitForEnter(game);
    runKeyTest(game);
}

void runKeyTest(Game& game) {
    showKeyTemplate(game);
    answerTo(game, playKeysAsked());
    int previous = NoQuestion;
    // Eleven questions from ten entries mean that at least one comes up again, though never
    // directly after itself.
    for (int question = 0; question < Questions; ++question) {
        previous = drawQuestion(game, previous);
        askQuestion(game, KeyTestTable[previous]);
    }
    setScreenMode(game.TheScreen, ScreenMode::GraphicsMode);
}

void showWrongAnswer(Game& game) {
    printAt(game, WrongAnswerRow, 1,
            "Wrong. Study the template above and press Enter when you're ready to try again", true);
    answerTo(game, answersOf({{std::string(keys::Enter), "Try again"}}));
    waitForEnter(game);
    // The Enter answer replaced the game keys, so they are announced again before the question
    // goes on.
    answerTo(game, playKeysAsked());
    // The 91 blanks more than cover the 78 characters of the message.
    printAt(game, WrongAnswerRow, 1, std::string(91, ' '), true); // row 20 and the start of 21
}
