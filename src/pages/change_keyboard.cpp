/*
 * Asks for the key bindings one at a time, stores each accepted answer in game.Bindings at once,
 * then lists them all on a summary page. changeKeyboard drives the sequence, and askFor repeats a
 * single question until fileKeepsBinding accepts the answer. Prompts and BindingOrder are walked
 * with one shared index, so an entry's place in the table decides which binding it changes.
 * Nothing is written to the keyboard file here, and CustomKeyboard is set only after the key that
 * leaves the summary.
 */
#include "pages/change_keyboard.hpp"

#include <string>

#include "pages/framed_key_wait.hpp"
#include "platform/line_input.hpp"
#include "platform/page_steps.hpp"
#include "records/key_file.hpp"
#include "rules/game.hpp"

namespace {

// Echo and Summary are separate because their wording can differ: the fifth key is echoed as "walk
// red = " but summed up as "red walk =".
struct KeyPrompt {
    const char* FirstLine; // row 9, or nullptr when the prompt has one line only
    const char* Prompt;    // row 10
    const char* Echo;      // before the new binding, under the answer
    const char* Summary;   // before the binding on the summary page
};

// In the order of BindingOrder.
constexpr KeyPrompt Prompts[] = {
    {nullptr, "Enter key to activate boss screen:", "boss key = ", "boss key = "},
    {nullptr, "Enter key to quit the game:", "quit key = ", "quit key = "},
    {"Enter key to", "move the red piece up:", "red up = ", "red up = "},
    {"Enter key to", "move the red piece down:", "red down = ", "red down = "},
    {nullptr, "Enter key to walk the red piece:", "walk red = ", "red walk ="},
    {"Enter alternate key",
     "to walk the red piece:", "alternate walk red = ", "alternate red walk = "},
    {"Enter key to", "drop the red piece:", "drop red = ", "red drop = "},
    {"Enter key to", "rotate the red piece:", "rotate red = ", "red rotate = "},
    {"Enter key to", "move the purple piece up:", "purple up = ", "purple up ="},
    {"Enter key to move", "the purple piece down:", "purple down = ", "purple down = "},
    {"Enter key to", "walk the purple piece:", "walk purple = ", "purple walk = "},
    {"Enter alternate key to",
     "walk the purple piece:", "alternate walk purple = ", "alternate purple walk = "},
    {"Enter key to", "drop the purple piece:", "drop purple = ", "purple drop = "},
    {"Enter key to rotate", "the purple piece:", "rotate purple = ", "purple rotate = "},
};
// Catches a missing or extra prompt at build time, but not two swapped ones: those would ask for
// one key and store another.
static_assert(std::size(Prompts) == BindingOrder.size());

constexpr const char* FirstFooter = "Press Enter to continue.";
constexpr const char* Footer = "Press Enter to continue";
// Printed over either footer above without clearing the row first: its 24 characters cover both
// the 24 of FirstFooter and the 23 of Footer.
constexpr const char* AnswerFooter = "Press ENTER to continue.";
// An answer no line of the keyboard file could give back unchanged.
constexpr const char* Refusal = "That key cannot be saved: again";

// `kept` is the binding as it is, which a controller's Start alone keeps.
// A binding a typed line gives back as it is (printable, and its own line item in the file);
// empty otherwise.
std::string typableKept(const std::string& binding) {
    // Bytes above 127 are rejected whether char is signed or not: they are either negative, so
    // below ' ', or greater than '~'.
    for (const char c : binding)
        if (c < ' ' || c > '~')
            return {};
    return fileLineOf(binding) == binding ? binding : std::string();
}

std::string askFor(Game& game, const KeyPrompt& prompt, const char* footer,
                   const std::string& kept) {
    Screen& screen = game.TheScreen;
    bool refused = false;
    for (;;) {
        if (prompt.FirstLine) {
            printAt(game, 9, 1, prompt.FirstLine, true);
        } else {
            setTextPosition(screen, 10, 1);
        }
        answerTo(game, lineAnswer(kept, kept));
        std::string answer = readLineWithPrompt(game, prompt.Prompt);
        if (fileKeepsBinding(answer)) {
            if (refused) {
                // The caller prints the echo at the current text position, so the row is
                // remembered while the refusal on row 14 is blanked out, then put back.
                const int row = screen.TextRow;
                printAt(game, 14, 1, std::string(std::string_view(Refusal).size(), ' '), false);
                setTextPosition(screen, row, 1);
            }
            return answer;
        }
        refused = true;
        // Clearing also removes the refused answer and the footer, which is why the caller passes
        // in the footer to redraw.
        clearScreen(screen);
        printAt(game, 12, 1, footer, false);
        printAt(game, 14, 1, Refusal, false);
    }
}

} // namespace

void changeKeyboard(Game& game) {
    Screen& screen = game.TheScreen;
    clearScreen(screen);
    const char* footer = FirstFooter;
    printAt(game, 12, 1, footer, false);
    for (std::size_t i = 0; i < BindingOrder.size(); ++i) {
        // A reference into game.Bindings: the old binding has to be read by typableKept before the
        // answer replaces it.
        std::string& binding = game.Bindings.*BindingOrder[i];
        binding = askFor(game, Prompts[i], footer, typableKept(binding));
        printText(game, std::string(Prompts[i].Echo) + binding, true);
        printAt(game, 12, 1, AnswerFooter, false);
        answerTo(game, answersOf({{"\r", "Next"}}));
        waitForAnyKey(game);
        clearScreen(screen);
        footer = Footer;
        printAt(game, 12, 1, footer, false);
    }
    clearScreen(screen);
    for (std::size_t i = 0; i < BindingOrder.size(); ++i)
        printText(game, std::string(Prompts[i].Summary) + game.Bindings.*BindingOrder[i], true);
    answerTo(game, answersOf({{"\r", "Done"}}));
    waitForAnyKey(game);
    game.CustomKeyboard = 1;
}
