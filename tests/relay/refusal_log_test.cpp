/*
 * Checks how refusals become log lines and close messages. The log writes the first refusal of a
 * kind at once, counts the later ones, and tells that count when ten seconds have passed or before
 * the next line of the kind. Times are passed in as seconds, so no test waits. The last test goes
 * through the reasons by number and checks what each side is told and what is logged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "relay/close_reasons.hpp"
#include "relay/refusal_log.hpp"

using namespace relay;

namespace {

// `Lines` stands before `Log`, whose callback writes into it. The callback holds `this`, so a
// Written must stay where it was made.
struct Written {
    std::vector<std::string> Lines;
    RefusalLog Log{[this](std::string_view line) { Lines.emplace_back(line); }};
};

TEST(RefusalLog, OneLineForEachKindAndACountOfTheRest) {
    Written written;
    // The refusals fall between 100 and 101.684 s. The first is written and 1684 are counted; the
    // last has i = 1684, and 1684 % 3 = 1 gives 10.0.0.1.
    for (int i = 0; i < 1685; ++i)
        noteRefusal(written.Log, Why::NoSuchRoom, "10.0.0." + std::to_string(i % 3),
                    100 + i / 1000.0);
    noteRefusal(written.Log, Why::TooFast, "10.0.0.9", 101);
    noteRefusal(written.Log, Why::Left, "10.0.0.9", 101);
    noteRefusal(written.Log, Why::LinkEnded, "10.0.0.9", 101);
    // Only 5 of the 10 seconds have passed, so no count is told. Left and LinkEnded add no line at
    // all.
    sayUnsaid(written.Log, 105);
    const std::vector<std::string> early = {
        "tamborel-relay: a connection from 10.0.0.0 was refused: a wrong room code",
        "tamborel-relay: a connection from 10.0.0.9 was closed: it sent too many frames a second",
    };
    EXPECT_EQ(written.Lines, early);
    sayUnsaid(written.Log, 110);
    ASSERT_EQ(written.Lines.size(), 3u);
    EXPECT_EQ(written.Lines[2], "tamborel-relay: 1684 more like it in 10 s: a wrong room code, "
                                "the last from 10.0.0.1");
    // The count was told at 110 and nothing has come since, so there is nothing to say.
    sayUnsaid(written.Log, 200);
    EXPECT_EQ(written.Lines.size(), 3u);
    noteRefusal(written.Log, Why::NoSuchRoom, "10.0.0.5", 200);
    EXPECT_EQ(written.Lines.back(),
              "tamborel-relay: a connection from 10.0.0.5 was refused: a wrong room code");
}

TEST(RefusalLog, ACountNotYetSaidGoesBeforeTheNextLine) {
    Written written;
    noteRefusal(written.Log, Why::OutOfDescriptors, "", 0);
    noteRefusal(written.Log, Why::OutOfDescriptors, "", 1);
    // No sayUnsaid call came in between, so this refusal itself must first bring out the one
    // counted at 1 s.
    noteRefusal(written.Log, Why::OutOfDescriptors, "", 30);
    const std::vector<std::string> lines = {
        "tamborel-relay: out of descriptors: new connections wait",
        "tamborel-relay: 1 more like it in 30 s: out of descriptors: new connections wait",
        "tamborel-relay: out of descriptors: new connections wait",
    };
    EXPECT_EQ(written.Lines, lines);
}

TEST(CloseReasons, EveryKindTellsAWebSocketCodeAndAReasonThatFits) {
    // Relies on the kinds being numbered from 0 without gaps up to WhyCount.
    for (int i = 0; i < WhyCount; ++i) {
        const Why why = static_cast<Why>(i);
        for (const Told& told : {toldToIt(why), toldToPartner(why)}) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(told.Code == 0 || (told.Code >= 1000 && told.Code <= 1014) ||
                        (told.Code >= 4000 && told.Code <= 4999));
            // A control frame carries at most 125 bytes and the code takes two of them.
            EXPECT_LE(told.Reason.size(), 123u);
        }
        // Code 0 is allowed for the connection itself, but the partner must get a real one.
        EXPECT_NE(toldToPartner(why).Code, 0);
        EXPECT_EQ(logged(why).empty(),
                  why == Why::Left || why == Why::LinkEnded || why == Why::Stopping);
    }
    EXPECT_EQ(toldToPartner(Why::Left).Reason, "the other player left");
    EXPECT_EQ(toldToPartner(Why::Stopping).Code, 1001);
    EXPECT_EQ(toldToPartner(Why::ReadTooSlowly).Reason,
              "the relay closed the other player's link: it read too slowly");
    EXPECT_EQ(whyOfFault(FrameFault::TooLong), Why::TooLong);
    EXPECT_EQ(whyOfFault(FrameFault::Text), Why::TextMessage);
    EXPECT_EQ(whyOfFault(FrameFault::Unmasked), Why::BadFrame);
}

} // namespace
