/*
 * Compares the headers of outgoing frames byte for byte at the lengths where the encoding changes
 * form, then checks what a close frame carries. Frames from the relay are unmasked, so no length
 * byte has the 0x80 bit.
 */
#include <gtest/gtest.h>

#include <string>

#include "relay/frames.hpp"

using namespace relay;

namespace {

std::string header(const Outgoing& frame) {
    return std::string(reinterpret_cast<const char*>(frame.Header.data()), frame.HeaderBytes);
}

TEST(Frames, HeadersForEveryLength) {
    struct Case {
        std::size_t Length;
        std::string Header;
    };
    // 125 is the last length in one byte, 65535 the last in two. Headers with zero bytes need an
    // explicit size, or the string would end at the first one.
    const Case cases[] = {
        {0, std::string("\x82\x00", 2)},
        {125, "\x82\x7d"},
        {126, std::string("\x82\x7e\x00\x7e", 4)},
        {65535, "\x82\x7e\xff\xff"},
        {65536, std::string("\x82\x7f\x00\x00\x00\x00\x00\x01\x00\x00", 10)},
    };
    for (const Case& c : cases) {
        const Outgoing frame = outgoingFrame(opcode::Binary, std::string(c.Length, 'x'));
        EXPECT_EQ(header(frame), c.Header) << c.Length;
        EXPECT_EQ(frame.Payload.size(), c.Length);
        EXPECT_FALSE(frame.Closes);
    }
    EXPECT_EQ(header(outgoingFrame(opcode::Text, "room X")), "\x81\x06");
}

TEST(Frames, ACloseFrameHoldsItsCodeAndAReasonThatFits) {
    const Outgoing frame = closeFrame(4001, "the other player left");
    EXPECT_TRUE(frame.Closes);
    // 0x17 is 23: two bytes of code, 4001 being 0x0fa1, and 21 of reason.
    EXPECT_EQ(header(frame), "\x88\x17");
    EXPECT_EQ(frame.Payload, "\x0f\xa1the other player left");
    const Outgoing cut = closeFrame(1000, std::string(300, 'r'));
    EXPECT_EQ(cut.Payload.size(), LongestControlPayload);
}

} // namespace
