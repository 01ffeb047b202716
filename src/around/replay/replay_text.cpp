/*
 * Turns a run into the lines of a replay file and back. The writers append to one string in a
 * fixed order, and the readers take the lines in that same order from one Reader, which holds the
 * unread text and the first complaint. Clock readings and key frames are stored as gaps from the
 * one before, which the readers add up again. A reader that fails returns false and the chain in
 * readText stops there, so the two halves must be changed together.
 */
#include "around/replay/replay_text.hpp"

#include <charconv>
#include <cstdio>

#include "platform/files/file_bytes.hpp"

namespace {

constexpr std::size_t HexBytesPerLine = 32;
// Two numbers within this bound add up to at most 2 * 10^15, far inside a long long, so the
// readers can add a gap first and compare the sum afterwards.
constexpr long long MostCount = 1'000'000'000'000'000LL; // bounds every number and their sums
constexpr std::size_t LongestKey = 16;                   // bytes of one key's value
constexpr const char* Header = "tamborel replay ";
constexpr const char* HexDigits = "0123456789abcdef";

// The cast to unsigned char matters where char is signed: byte 0xE9 would be negative there and
// index in front of HexDigits. As unsigned it gives 14 and 9, hence "e9".
std::string hex(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text += HexDigits[byte >> 4];
        text += HexDigits[byte & 15];
    }
    return text;
}

// A key as itself when it is one visible character other than '%', else each byte as %XX.
std::string keyText(std::string_view key) {
    // A blank separates words and '%' opens a coded byte, so neither may stand for itself. The key
    // "a" stays "a", while "%" becomes "%25".
    if (key.size() == 1 && key[0] > ' ' && key[0] <= '~' && key[0] != '%')
        return std::string(key);
    std::string text;
    for (const char c : key)
        text += "%" + hex(std::string_view(&c, 1));
    return text;
}

// A missing file and an empty one stay distinct: the first is written as "missing", the second as
// size 0 with no rows. A file of 70 bytes takes three rows, of 32, 32 and 6 bytes.
void writeFile(std::string& text, const char* name, const std::optional<std::string>& bytes) {
    text += "file ";
    text += name;
    if (!bytes) {
        text += " missing\n";
        return;
    }
    text += " " + std::to_string(bytes->size()) + "\n";
    for (std::size_t at = 0; at < bytes->size(); at += HexBytesPerLine)
        text += hex(std::string_view(*bytes).substr(at, HexBytesPerLine)) + "\n";
}

// Readings 0, 5 and 12 are written as the gaps 0, 5 and 7. The offset is written as it is and may
// be negative.
void writeClock(std::string& text, const std::vector<ClockSetting>& clock) {
    long long reading = 0;
    for (const ClockSetting& setting : clock) {
        text += "clock " + std::to_string(setting.Reading - reading) + " " +
                std::to_string(setting.OffsetMs) + "\n";
        reading = setting.Reading;
    }
}

// One line a frame that had keys: the frames since the last such line, then each key in hex.
void writeKeys(std::string& text, const std::vector<KeyArrival>& keys) {
    text += "keys\n";
    long long frame = 0;
    for (std::size_t at = 0; at < keys.size(); ++at) {
        // Relies on the keys being in ascending order of frame. Keys a and b in frame 3 and c in
        // frame 10 give the lines "3 a b" and "7 c".
        if (at == 0 || keys[at].Frame != keys[at - 1].Frame) {
            if (at > 0)
                text += "\n";
            text += std::to_string(keys[at].Frame - frame);
            frame = keys[at].Frame;
        }
        text += " " + keyText(keys[at].Key);
    }
    if (!keys.empty())
        text += "\n";
}

// The text's lines, one at a time, counted for the error messages.
struct Lines {
    std::string_view Rest;
    int Number = 0;

    bool next(std::string_view& line) {
        if (Rest.empty())
            return false;
        const std::size_t end = Rest.find('\n');
        if (end == std::string_view::npos)
            return false; // a last line without its end is a cut-off file
        line = Rest.substr(0, end);
        Rest.remove_prefix(end + 1);
        // Lines ending in CR LF are read like those ending in LF alone.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        ++Number;
        return true;
    }
};

// The reader's place and its first complaint. Reading goes on only while there is none.
struct Reader {
    Lines Text;
    std::string Error;

    // Returns false in every case, so that a reader can report and give up in one statement. An
    // earlier complaint is kept, being nearer to the cause.
    bool fail(const std::string& what) {
        if (Error.empty())
            Error = "line " + std::to_string(Text.Number) + ": " + what;
        return false;
    }
    bool failWhole(const std::string& what) {
        if (Error.empty())
            Error = what;
        return false;
    }
    bool line(std::string_view& line, const char* expected) {
        return Text.next(line) ||
               failWhole(std::string("the file is cut short (") + expected + " expected)");
    }
};

// Takes the word off the front of the line, so repeated calls walk through it: "clock 5 -20"
// yields "clock" and leaves "5 -20". With no blank left the whole line is the word and the line
// becomes empty, which callers test to find the end. Two blanks in a row yield an empty word.
std::string_view firstWord(std::string_view& line) {
    const std::size_t end = line.find(' ');
    const std::string_view word = line.substr(0, end);
    line = end == std::string_view::npos ? std::string_view() : line.substr(end + 1);
    return word;
}

bool readNumber(std::string_view word, long long& value, bool signedValue = false) {
    if (word.empty() || (!signedValue && word.front() == '-'))
        return false;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be used up, so "12x" is refused although from_chars reads 12 from it. A
    // number too large for a long long comes back as an error.
    return error == std::errc() && end == word.data() + word.size() && value <= MostCount &&
           value >= -MostCount;
}

// Only small letters count as digits, matching what hex writes.
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Appends to what is already there, so a file can be gathered row by row and a key byte by byte.
// On failure the bytes before the bad pair stay in the string.
bool readHex(std::string_view word, std::string& bytes) {
    if (word.size() % 2 != 0)
        return false;
    for (std::size_t at = 0; at < word.size(); at += 2) {
        const int high = hexDigit(word[at]), low = hexDigit(word[at + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes += static_cast<char>(high * 16 + low);
    }
    return true;
}

bool readFile(Reader& reader, const char* name, std::optional<std::string>& file) {
    std::string_view line;
    if (!reader.line(line, name))
        return false;
    // The two calls take successive words, and || runs them from left to right; what remains in
    // the line is "missing" or the size.
    if (firstWord(line) != "file" || firstWord(line) != name)
        return reader.fail(std::string("'file ") + name + "' expected");
    if (line == "missing")
        return true;
    long long size = 0;
    if (!readNumber(line, size) || static_cast<std::size_t>(size) > MostFileBytes)
        return reader.fail(std::string("the size of ") + name + " is not one the game reads");
    std::string bytes;
    // Size 0 reads no row at all. An empty row is refused, so each turn adds at least one byte and
    // the loop must end.
    while (bytes.size() < static_cast<std::size_t>(size)) {
        std::string_view row;
        if (!reader.line(row, name))
            return false;
        if (row.empty() || row.size() > 2 * HexBytesPerLine || !readHex(row, bytes))
            return reader.fail(std::string("the bytes of ") + name +
                               " are not pairs of hexadecimal digits");
        if (bytes.size() > static_cast<std::size_t>(size))
            return reader.fail(std::string(name) + " has more bytes than its size");
    }
    // The file is set only once all its bytes are there; for "missing" it stays without a value.
    file = std::move(bytes);
    return true;
}

// The clock lines, then "keys".
bool readClock(Reader& reader, Replay& run) {
    for (;;) {
        std::string_view line;
        if (!reader.line(line, "keys"))
            return false;
        const std::string_view word = firstWord(line);
        if (word == "keys" && line.empty())
            return true;
        long long gap = 0, offset = 0;
        if (word != "clock" || !readNumber(firstWord(line), gap) ||
            !readNumber(firstWord(line), offset, true) || !line.empty())
            return reader.fail("'clock READINGS OFFSET' or 'keys' expected");
        const long long reading = run.Clock.empty() ? gap : run.Clock.back().Reading + gap;
        // The first setting must belong to reading 0 and each later gap must be above 0, so the
        // readings rise strictly. Gaps 0, 5 and 7 become readings 0, 5 and 12.
        if ((run.Clock.empty() ? gap != 0 : gap == 0) || reading > MostCount)
            return reader.fail("the clock's readings are out of order");
        run.Clock.push_back({reading, offset});
    }
}

bool readKey(std::string_view text, std::string& key) {
    if (text.size() == 1 && text[0] != '%')
        return key.assign(text), true;
    // Takes three characters a turn, so "%1b%5b" gives two bytes. Anything left over, such as a
    // lone "%1", makes the text non-empty at the end and the key is refused.
    for (; text.size() >= 3 && text[0] == '%'; text.remove_prefix(3))
        if (!readHex(text.substr(1, 2), key))
            return false;
    return text.empty() && !key.empty() && key.size() <= LongestKey;
}

bool readKeysOfFrame(Reader& reader, std::string_view keys, long long frame, Replay& run) {
    while (!keys.empty()) {
        std::string key;
        if (!readKey(firstWord(keys), key))
            return reader.fail("a key is neither one character nor %XX bytes");
        run.Keys.push_back({frame, std::move(key)});
    }
    return true;
}

// The key lines, then "end FRAMES" as the last line.
bool readKeys(Reader& reader, Replay& run) {
    long long frame = 0;
    for (;;) {
        std::string_view line;
        if (!reader.line(line, "end"))
            return false;
        const std::string_view word = firstWord(line);
        long long number = 0;
        if (word == "end") {
            if (!readNumber(line, number))
                return reader.fail("'end FRAMES' expected");
            // The last key has the highest frame, so testing it covers them all. Frames count from
            // 0: a run of 10 frames can have keys in frames 0 to 9.
            if (!run.Keys.empty() && run.Keys.back().Frame >= number)
                return reader.fail("a key arrives after the end of the run");
            run.Frames = number;
            return true;
        }
        // A gap of 0 is allowed only before the first key, for keys in frame 0. Later it would
        // split one frame over two lines, which writeKeys never does.
        if (!readNumber(word, number) || (number == 0 && !run.Keys.empty()) || line.empty())
            return reader.fail("'FRAMES KEY...' or 'end' expected");
        frame += number;
        if (frame > MostCount)
            return reader.fail("the keys' frames are out of range");
        if (!readKeysOfFrame(reader, line, frame, run))
            return false;
    }
}

// Bytes above 127 are refused whether char is signed or not: they compare either below the blank
// or above '~'.
bool isText(std::string_view text) {
    for (const char c : text)
        if ((c < ' ' || c > '~') && c != '\n' && c != '\r')
            return false;
    return true;
}

bool readHeader(Reader& reader, Replay& run, std::string_view gameVersion) {
    std::string_view line;
    const std::size_t headerLength = std::char_traits<char>::length(Header);
    if (!reader.Text.next(line) || line.substr(0, headerLength) != Header)
        return reader.failWhole("this is not a replay file");
    line.remove_prefix(headerLength);
    if (line != std::to_string(ReplayFormat))
        return reader.failWhole("the replay is in format '" + std::string(line.substr(0, 20)) +
                                "'; this game reads format " + std::to_string(ReplayFormat));
    // Looks through all the remaining text before any of it is parsed, so that a damaged file gets
    // this answer and not a complaint about some line.
    if (!isText(reader.Text.Rest))
        return reader.failWhole("the file holds bytes that are not text");
    if (!reader.line(line, "game"))
        return false;
    if (firstWord(line) != "game" || line.empty())
        return reader.fail("'game VERSION' expected");
    run.GameVersion = line;
    if (line != gameVersion)
        return reader.failWhole("the replay was recorded by version " +
                                std::string(line.substr(0, 20)) + " of the game; this is " +
                                std::string(gameVersion));
    return true;
}

// "partner red", "partner purple" or "partner red purple", when the computer played; the line
// is there only then, so that a run without it reads as before.
bool readPartners(Reader& reader, Replay& run) {
    // Only looks at the coming line without taking it, so that when there is no partner line
    // readFile still finds its own.
    if (!reader.Text.Rest.starts_with("partner "))
        return true;
    std::string_view line;
    reader.Text.next(line);
    firstWord(line);
    while (!line.empty()) {
        const std::string_view colour = firstWord(line);
        const int bit = colour == "red" ? ComputerRed : colour == "purple" ? ComputerPurple : 0;
        // A colour named twice finds its bit already set and is refused like an unknown one.
        if (bit == 0 || (run.ComputerColours & bit) != 0)
            return reader.fail("'partner red', 'partner purple' or 'partner red purple' expected");
        run.ComputerColours |= bit;
    }
    return run.ComputerColours != 0 || reader.fail("'partner' names no colour");
}

bool readText(Reader& reader, Replay& run, std::string_view gameVersion) {
    if (reader.Text.Rest.size() > MostReplayBytes)
        return reader.failWhole("the file is larger than a replay can be");
    // The order of these calls is the order of the lines in the file, since each reader starts
    // where the one before stopped. The first failure skips the rest.
    if (!readHeader(reader, run, gameVersion) || !readPartners(reader, run) ||
        !readFile(reader, "score.txt", run.ScoreBytes) ||
        !readFile(reader, "TAMBOREL.CFG", run.KeyBytes) || !readClock(reader, run) ||
        !readKeys(reader, run))
        return false;
    return reader.Text.Rest.empty() || reader.failWhole("something follows the end of the run");
}

} // namespace

// Must write the parts in the order readText takes them.
std::string replayText(const Replay& replay) {
    std::string text = Header + std::to_string(ReplayFormat) + "\n";
    text += "game " + replay.GameVersion + "\n";
    if (replay.ComputerColours != 0)
        text += std::string("partner") + (replay.ComputerColours & ComputerRed ? " red" : "") +
                (replay.ComputerColours & ComputerPurple ? " purple" : "") + "\n";
    writeFile(text, "score.txt", replay.ScoreBytes);
    writeFile(text, "TAMBOREL.CFG", replay.KeyBytes);
    writeClock(text, replay.Clock);
    writeKeys(text, replay.Keys);
    text += "end " + std::to_string(replay.Frames) + "\n";
    return text;
}

ReplayReading readReplayText(std::string_view text, std::string_view gameVersion) {
    Reader reader{{text}, {}};
    ReplayReading reading;
    // A run read only in part is dropped: on failure the caller gets an empty one with the
    // complaint.
    if (!readText(reader, reading.Run, gameVersion))
        return {{}, reader.Error};
    return reading;
}
