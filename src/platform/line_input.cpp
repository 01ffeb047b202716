/*
 * Reads a line of text typed on the game's own screen. readLineWithPrompt prints the prompt and
 * hands over to editLine, which polls keys, echoes them and blinks a cursor until Enter; the
 * finished line is then cut to its first item or asked for again. The screen's text position is
 * the only record of where the next character goes, so drawing the cursor must leave it as it was.
 */
#include "platform/line_input.hpp"

#include "platform/console.hpp"
#include "platform/files/text_lines.hpp"
#include "platform/input/keys.hpp"
#include "platform/screen/drawing.hpp"

namespace {

constexpr std::size_t LongestLine = 255;    // characters a typed line may hold
constexpr double CursorBlinkSeconds = 0.25; // half a period of the input cursor

bool isPrintable(const std::string& key) {
    return key.size() == 1 && key[0] >= 32 && key[0] <= 126;
}

// One typed line, echoed from the text position, with Backspace and a blinking cursor.
std::string editLine(Console& console) {
    Screen& screen = console.TheScreen;
    std::string line;
    bool cursorShown = false;
    // Due at once, so the first pass of the loop already shows the cursor.
    double nextBlink = console.Time.Seconds;
    auto showCursor = [&](bool shown) {
        // Drawn where the next character goes, which after a full row is the next row.
        const int row = screen.TextRow, column = screen.TextColumn;
        printText(console, shown ? "_" : " ", false);
        // Printing moved the text position; put back, the next character or a blank overwrites the
        // cursor.
        screen.TextRow = row;
        screen.TextColumn = column;
        cursorShown = shown;
    };
    for (;;) {
        if (console.Time.Seconds >= nextBlink) {
            showCursor(!cursorShown);
            nextBlink = console.Time.Seconds + CursorBlinkSeconds;
        }
        // Up to the next blink only a key can change the screen. The promise is renewed on each
        // pass because any drawing takes it back.
        promiseStillUntil(console, nextBlink);
        const std::string key = pollKey(console);
        if (key.empty())
            continue;
        if (key == keys::Enter) {
            showCursor(false);
            return line;
        }
        if (key == keys::Backspace) {
            if (line.empty())
                continue;
            showCursor(false);
            line.pop_back();
            // A line may span rows: at 40 columns, Backspace at row 5, column 1 goes to row 4,
            // column 40.
            if (screen.TextColumn > 1) {
                --screen.TextColumn;
            } else if (screen.TextRow > 1) {
                --screen.TextRow;
                screen.TextColumn = textColumns(screen);
            }
            showCursor(true);
            nextBlink = console.Time.Seconds + CursorBlinkSeconds;
        } else if (isPrintable(key) && line.size() < LongestLine) {
            showCursor(false);
            line += key;
            printText(console, key, false);
            showCursor(true);
            nextBlink = console.Time.Seconds + CursorBlinkSeconds;
        }
    }
}

} // namespace

std::string readLineWithPrompt(Console& console, std::string_view prompt) {
    for (;;) {
        printText(console, std::string(prompt) + "? ", false);
        const std::string line = editLine(console);
        printText(console, "", true);
        std::string_view rest;
        std::string item = firstItem(line, &rest);
        if (rest.find(',') == std::string_view::npos)
            return item;
        printText(console, "Redo from start", true);
    }
}
