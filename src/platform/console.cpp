/*
 * Drives the game's clock, key polling, typed lines and random numbers through one Console,
 * leaving input and display to its Host. Both pollKey and spendGameTime pass time through
 * passGameTime, which runs a host frame when enough has been spent, so a loop that polls also
 * moves the clock. A promise of a still screen is withdrawn when a key is taken or spendGameTime
 * is called.
 */
#include "platform/console.hpp"

#include <cmath>

#include "platform/input/keys.hpp"
#include "platform/screen/drawing.hpp"
#include "platform/time/pacing.hpp"

Console::Console(Host& host) : TheHost(host) {}

namespace {

// Changed is cleared only when the host's frame call returns true; otherwise the flag stays as it
// was for a later frame.
void passGameTime(Console& console, double seconds) {
    // However long the work was, one frame: the host sleeps off the difference.
    if (spend(console.Time, seconds) &&
        console.TheHost.frame(console.TheScreen, console.Keys, console.Time.Seconds))
        console.TheScreen.Changed = false;
}

} // namespace

void spendGameTime(Console& console, double seconds) {
    console.TheScreen.StillUntil = 0;
    passGameTime(console, seconds);
}

void answerTo(Console& console, PageAnswers answers) {
    // Stored first, because the host is handed the console's copy and the parameter has been moved
    // from.
    console.Answers = std::move(answers);
    console.TheHost.pageWaits(console.Answers);
}

void promiseStillUntil(Console& console, double gameSeconds) {
    console.TheScreen.StillUntil = gameSeconds;
}

std::string pollKey(Console& console) {
    // Time is spent before the queue is checked, so a key the host adds in this frame can be
    // returned by the same poll.
    passGameTime(console, pacing::PollKeySeconds);
    if (console.Keys.empty())
        return {};
    console.TheScreen.StillUntil = 0; // the game answers the key
    std::string key = std::move(console.Keys.front());
    console.Keys.pop_front();
    return key;
}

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
    // Due at once, so the first pass draws the cursor.
    double nextBlink = console.Time.Seconds;
    auto showCursor = [&](bool shown) {
        // Drawn where the next character goes, which after a full row is the next row.
        const int row = screen.TextRow, column = screen.TextColumn;
        printText(console, shown ? "_" : " ", false);
        screen.TextRow = row;
        screen.TextColumn = column;
        cursorShown = shown;
    };
    for (;;) {
        if (console.Time.Seconds >= nextBlink) {
            showCursor(!cursorShown);
            nextBlink = console.Time.Seconds + CursorBlinkSeconds;
        }
        // Renewed on each pass, since pollKey withdraws it when it returns a key.
        promiseStillUntil(console, nextBlink);
        const std::string key = pollKey(console);
        if (key.empty())
            continue;
        if (key == keys::Enter) {
            showCursor(false);
            return line;
        }
        // The cursor is erased before the position moves, so no stray mark stays; from column 1 of
        // row 6 it steps to the last column of row 5.
        if (key == keys::Backspace) {
            if (line.empty())
                continue;
            showCursor(false);
            line.pop_back();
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
        // A typed 7,8 leaves a comma after the first item, so the prompt is repeated.
        if (rest.find(',') == std::string_view::npos)
            return item;
        printText(console, "Redo from start", true);
    }
}

double secondsSinceMidnight(Console& console) {
    return console.TheHost.secondsSinceMidnight(console.Time.Seconds);
}

std::string clockTime(Console& console) {
    // The remainder keeps the sign: -1.5 is floored to -2, then becomes 86398, shown as 23:59:58.
    long seconds = static_cast<long>(std::floor(secondsSinceMidnight(console))) % 86400;
    if (seconds < 0)
        seconds += 86400;
    const int parts[3] = {int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60)};
    std::string text;
    for (const int part : parts) {
        if (!text.empty())
            text += ':';
        text += char('0' + part / 10);
        text += char('0' + part % 10);
    }
    return text;
}

// The largest draw, 4294967295, shifts down to 16777215 and gives 16777215/16777216.
float randomUnit(Console& console) {
    // The top 24 bits fit a float's mantissa exactly, so the result can never round up to 1.
    return static_cast<float>(console.Generator() >> 8) * (1.0f / 16777216.0f);
}

void seedRandom(Console& console, double value) {
    // Thousandths count: 12.3456 seeds with 12346, and the same value starts the same sequence
    // again.
    console.Generator.seed(static_cast<std::mt19937::result_type>(std::llround(value * 1000.0)));
}
