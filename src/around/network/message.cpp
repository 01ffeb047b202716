/*
 * Turns a Message into bytes and back: a version byte, a kind byte, then a body laid out by kind.
 * putBody and takeBody have to match field for field, in order and width. Reading goes through a
 * Reader whose failure sticks, so takeBody can read on without testing each field, and
 * decodeMessage makes the final test. What arrives is checked for length, range and left-over
 * bytes before a Message is returned.
 */
#include "around/network/message.hpp"

#include <cmath>
#include <cstring>

namespace net {

namespace {

// The bits of a double and back, alike on every machine (the browser's library has no bit_cast).
std::uint64_t bitsOf(double value) {
    std::uint64_t bits = 0;
    // memcpy copies the bits without breaking the aliasing rules, as a pointer cast would.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double doubleOf(std::uint64_t bits) {
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Lowest byte first, whatever the machine's own order: 258 in two bytes is written as 2, 1. Bits
// above the given width are lost.
void putNumber(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// The text must fit its length field, which is not tested here: 300 bytes with a one-byte length
// would be announced as 44.
void putText(std::string& out, std::string_view text, int lengthBytes) {
    putNumber(out, text.size(), lengthBytes);
    out += text;
}

// Reads forward through a message; once anything is missing it stays failed.
struct Reader {
    std::string_view Bytes;
    std::size_t At = 0;
    bool Failed = false;
};

std::uint64_t takeNumber(Reader& reader, int bytes) {
    // At never passes the end, so the subtraction cannot wrap. A failed read returns 0 and takes
    // no bytes.
    if (reader.Failed || reader.Bytes.size() - reader.At < static_cast<std::size_t>(bytes)) {
        reader.Failed = true;
        return 0;
    }
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= std::uint64_t{static_cast<unsigned char>(reader.Bytes[reader.At++])} << (8 * i);
    return value;
}

std::string takeText(Reader& reader, int lengthBytes, std::size_t longest) {
    const std::uint64_t length = takeNumber(reader, lengthBytes);
    // The length comes from the other side, so it is held against the limit and the bytes left
    // before anything is copied. Comparing with the rest avoids a sum that could overflow.
    if (reader.Failed || length > longest || reader.Bytes.size() - reader.At < length) {
        reader.Failed = true;
        return {};
    }
    std::string text(reader.Bytes.substr(reader.At, length));
    reader.At += length;
    return text;
}

void putBody(std::string& out, const Message& m) {
    switch (m.Kind) {
    case MessageKind::Hello:
    case MessageKind::Refuse:
    case MessageKind::Bye:
        // Cut to the limit that takeText enforces; a longer text would make the reader refuse the
        // message.
        putText(out, m.Text.substr(0, MaxTextBytes), 1);
        break;
    case MessageKind::Ping:
    case MessageKind::Pong:
        putNumber(out, m.Number, 4);
        break;
    case MessageKind::Welcome:
        putNumber(out, m.Number, 4);
        putNumber(out, bitsOf(m.StartOfDay), 8);
        for (const std::int64_t size : m.FileSizes)
            putNumber(out, static_cast<std::uint64_t>(size), 8);
        putNumber(out, m.RoundTripMs, 2);
        break;
    case MessageKind::FilePart:
        putNumber(out, m.Which, 1);
        putText(out, m.Text, 2);
        break;
    case MessageKind::Start:
        putText(out, m.Text.substr(0, MaxTextBytes), 1);
        break;
    case MessageKind::Resume:
        putNumber(out, m.Number, 4);
        putText(out, m.Text.substr(0, MaxTextBytes), 1);
        break;
    case MessageKind::Frame:
        putNumber(out, m.Number, 4);
        putNumber(out, m.Keys.size(), 1);
        for (const std::string& key : m.Keys)
            putText(out, key, 1);
        break;
    case MessageKind::Check:
        putNumber(out, m.Number, 4);
        putNumber(out, m.Value, 8);
        break;
    }
}

// -1 is let through besides real sizes; the upper bound is 2 to the 40th, 1099511627776 bytes.
bool sizeIsSound(std::int64_t size) {
    return size >= -1 && size <= (std::int64_t{1} << 40);
}

// False when the body does not make a message of its kind.
bool takeBody(Reader& r, Message& m) {
    switch (m.Kind) {
    case MessageKind::Hello:
    case MessageKind::Refuse:
    case MessageKind::Bye:
        m.Text = takeText(r, 1, MaxTextBytes);
        // True even when the text was cut short: the reader's Failed flag carries that to
        // decodeMessage.
        return true;
    case MessageKind::Ping:
    case MessageKind::Pong:
        m.Number = static_cast<std::uint32_t>(takeNumber(r, 4));
        return true;
    case MessageKind::Welcome:
        m.Number = static_cast<std::uint32_t>(takeNumber(r, 4));
        m.StartOfDay = doubleOf(takeNumber(r, 8));
        for (std::int64_t& size : m.FileSizes)
            size = static_cast<std::int64_t>(takeNumber(r, 8));
        m.RoundTripMs = static_cast<std::uint16_t>(takeNumber(r, 2));
        // The eight bytes can form any double, so infinities and NaN are refused along with times
        // outside one day.
        return std::isfinite(m.StartOfDay) && m.StartOfDay >= 0 && m.StartOfDay < 86400 &&
               sizeIsSound(m.FileSizes[0]) && sizeIsSound(m.FileSizes[1]);
    case MessageKind::FilePart:
        m.Which = static_cast<std::uint8_t>(takeNumber(r, 1));
        m.Text = takeText(r, 2, MaxFilePartBytes);
        // Which is limited here, so that a part for an unknown file never gets past decoding.
        return m.Which <= KeyboardFile;
    case MessageKind::Start:
        m.Text = takeText(r, 1, MaxTextBytes);
        return true;
    case MessageKind::Resume:
        m.Number = static_cast<std::uint32_t>(takeNumber(r, 4));
        m.Text = takeText(r, 1, MaxTextBytes);
        return true;
    case MessageKind::Frame: {
        m.Number = static_cast<std::uint32_t>(takeNumber(r, 4));
        const std::uint64_t count = takeNumber(r, 1);
        if (count > MaxKeysPerFrame)
            return false;
        // Stops at the first failed read, so a count larger than the bytes present does not fill
        // Keys with empty texts.
        for (std::uint64_t i = 0; i < count && !r.Failed; ++i) {
            m.Keys.push_back(takeText(r, 1, MaxKeyBytes));
            if (m.Keys.back().empty())
                return false;
        }
        return true;
    }
    case MessageKind::Check:
        m.Number = static_cast<std::uint32_t>(takeNumber(r, 4));
        m.Value = takeNumber(r, 8);
        return true;
    }
    // Reached only by a kind without a case above; a new kind needs one here and in putBody.
    return false;
}

} // namespace

Message messageOf(MessageKind kind, std::uint32_t number) {
    Message message;
    message.Kind = kind;
    message.Number = number;
    return message;
}

// A Ping takes 6 bytes: version, kind and a four-byte number. A Frame with the single key "a"
// takes 9.
std::string encodeMessage(const Message& message) {
    std::string out;
    out += static_cast<char>(ProtocolVersion);
    out += static_cast<char>(message.Kind);
    putBody(out, message);
    return out;
}

ReadResult decodeMessage(std::string_view bytes) {
    if (bytes.size() > MaxMessageBytes)
        return {std::nullopt, ReadProblem::TooLong};
    Reader reader{bytes};
    const std::uint64_t version = takeNumber(reader, 1);
    // Tested before the kind, since another version may number its kinds differently. An empty
    // message has no version to compare and ends as Malformed below.
    if (!reader.Failed && version != ProtocolVersion)
        return {std::nullopt, ReadProblem::OtherProtocol};
    const std::uint64_t kind = takeNumber(reader, 1);
    // The range is tested before the cast to MessageKind. Resume is the upper bound, so a kind
    // numbered above it is refused until this test is changed.
    if (reader.Failed || kind < 1 || kind > static_cast<std::uint64_t>(MessageKind::Resume))
        return {std::nullopt, ReadProblem::Malformed};
    Message message;
    message.Kind = static_cast<MessageKind>(kind);
    // The body must use up the message exactly; even one byte left over makes it Malformed.
    if (!takeBody(reader, message) || reader.Failed || reader.At != bytes.size())
        return {std::nullopt, ReadProblem::Malformed};
    return {std::move(message), ReadProblem::None};
}

} // namespace net
