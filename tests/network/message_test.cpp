/*
 * Sends messages through encodeMessage and decodeMessage and compares what comes back, then gives
 * decodeMessage bytes it has to refuse. The first test fills fields with extreme values to show
 * that nothing is cut or changed on the way. The second mostly spoils one thing at a time,
 * starting from encoded messages, and checks which ReadProblem is reported as well as the refusal
 * itself.
 */
#include <gtest/gtest.h>

#include "around/network/message.hpp"

using namespace net;

namespace {

Message frameOf(std::uint32_t number, std::vector<std::string> keys) {
    Message m;
    m.Kind = MessageKind::Frame;
    m.Number = number;
    m.Keys = std::move(keys);
    return m;
}

} // namespace

// Every case is compared on the same list of fields, so a field its kind leaves unset must come
// back at its default.
TEST(NetMessage, EveryKindReadsBackAsWritten) {
    Message welcome;
    welcome.Kind = MessageKind::Welcome;
    welcome.Number = 7;
    // 12:34:56 and a half, so a clock cut to whole seconds would show.
    welcome.StartOfDay = 45296.5;
    welcome.FileSizes[ScoresFile] = 123456;
    welcome.RoundTripMs = 65535;
    Message part;
    part.Kind = MessageKind::FilePart;
    part.Which = KeyboardFile;
    // The largest part allowed must still fit in MaxMessageBytes once encoded, and its zero bytes
    // must not end the text early.
    part.Text = std::string(MaxFilePartBytes, '\0');
    Message check;
    check.Kind = MessageKind::Check;
    check.Number = 600;
    // All its hex digits differ, so swapped or lost bytes cannot go unnoticed.
    check.Value = 0xfedcba9876543210ull;
    Message hello;
    hello.Kind = MessageKind::Hello;
    hello.Text = "1.0";
    Message start = messageOf(MessageKind::Start);
    start.Text = "K7Q2XM9D4BPW3RTYZ5HJ";
    Message resume = messageOf(MessageKind::Resume, 123456);
    resume.Text = start.Text;
    // The frames cover no keys at all, the highest 32-bit number, and a key that begins with a
    // zero byte, as the arrow keys do.
    const Message cases[] = {hello,
                             start,
                             resume,
                             welcome,
                             part,
                             check,
                             frameOf(3, {}),
                             frameOf(0xffffffffu, {"a", std::string("\0H", 2), "\r"}),
                             messageOf(MessageKind::Start),
                             messageOf(MessageKind::Bye)};
    for (const Message& sent : cases) {
        const std::string bytes = encodeMessage(sent);
        EXPECT_LE(bytes.size(), MaxMessageBytes);
        const ReadResult read = decodeMessage(bytes);
        // Stops here on failure, since the lines below look inside the optional.
        ASSERT_TRUE(read.Read) << static_cast<int>(sent.Kind);
        EXPECT_EQ(read.Read->Kind, sent.Kind);
        EXPECT_EQ(read.Read->Number, sent.Number);
        EXPECT_EQ(read.Read->Value, sent.Value);
        EXPECT_EQ(read.Read->StartOfDay, sent.StartOfDay);
        EXPECT_EQ(read.Read->FileSizes[0], sent.FileSizes[0]);
        EXPECT_EQ(read.Read->FileSizes[1], sent.FileSizes[1]);
        EXPECT_EQ(read.Read->RoundTripMs, sent.RoundTripMs);
        EXPECT_EQ(read.Read->Which, sent.Which);
        EXPECT_EQ(read.Read->Text, sent.Text);
        EXPECT_EQ(read.Read->Keys, sent.Keys);
    }
}

TEST(NetMessage, ShortLongUnknownAndOtherVersionsAreRefused) {
    const std::string frame = encodeMessage(frameOf(5, {"ab", "c"}));
    // A frame without keys ends in its key count, so changing the last byte claims more keys than
    // allowed.
    std::string manyKeys = encodeMessage(frameOf(1, {}));
    manyKeys.back() = static_cast<char>(MaxKeysPerFrame + 1);
    // Only the first byte, the version, changes. The rest stays readable, so the answer must be
    // OtherProtocol and not Malformed.
    std::string otherVersion = frame;
    otherVersion[0] = static_cast<char>(ProtocolVersion + 1);
    Message badDay;
    badDay.Kind = MessageKind::Welcome;
    // A day has 86400 seconds; 90000 would be one o'clock the next morning.
    badDay.StartOfDay = 90000;
    Message badFile;
    badFile.Kind = MessageKind::FilePart;
    // The two shared files are numbered 0 and 1.
    badFile.Which = 2;
    const struct {
        const char* What;
        std::string Bytes;
        ReadProblem Problem;
    } cases[] = {
        {"nothing", "", ReadProblem::Malformed},
        {"version alone", std::string(1, static_cast<char>(ProtocolVersion)),
         ReadProblem::Malformed},
        {"unknown kind", std::string{static_cast<char>(ProtocolVersion), 99},
         ReadProblem::Malformed},
        {"kind zero", std::string{static_cast<char>(ProtocolVersion), 0}, ReadProblem::Malformed},
        {"cut short", frame.substr(0, frame.size() - 1), ReadProblem::Malformed},
        {"bytes left over", frame + "x", ReadProblem::Malformed},
        {"too many keys", manyKeys, ReadProblem::Malformed},
        {"an empty key", encodeMessage(frameOf(1, {""})), ReadProblem::Malformed},
        {"a key too long", encodeMessage(frameOf(1, {std::string(MaxKeyBytes + 1, 'k')})),
         ReadProblem::Malformed},
        {"a clock past midnight", encodeMessage(badDay), ReadProblem::Malformed},
        {"a third file", encodeMessage(badFile), ReadProblem::Malformed},
        {"another version", otherVersion, ReadProblem::OtherProtocol},
        {"oversized", std::string(MaxMessageBytes + 1, '\1'), ReadProblem::TooLong},
    };
    for (const auto& c : cases) {
        const ReadResult read = decodeMessage(c.Bytes);
        EXPECT_FALSE(read.Read) << c.What;
        EXPECT_EQ(read.Problem, c.Problem) << c.What;
    }
}
