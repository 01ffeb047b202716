/*
 * Checks what a relay's loops share: room codes that name the loop holding the room, connection
 * and room counts, and the status text made from those counts. The code tests make codes for
 * several prefixes and loop counts and read the loop back. The limit tests let four threads
 * compete for the same slots and expect exactly the limit to be taken, neither more nor fewer.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "relay/memory_budget.hpp"
#include "relay/relay_shared.hpp"
#include "relay/relay_status.hpp"
#include "relay/room_code.hpp"

using namespace relay;

namespace {

TEST(RoomCodes, CarryTheirPrefixAndTheLoopThatHoldsTheRoom) {
    struct Case {
        std::string Prefix;
        std::size_t Loops;
    };
    const Case cases[] = {{"", 1}, {"", 4}, {"A", 3}, {"B7", 15}, {"ZZZZZZ", 32}, {"", 32}};
    for (const Case& c : cases) {
        std::set<char> firsts;
        for (std::size_t loop = 0; loop < c.Loops; ++loop) {
            for (int i = 0; i < 50; ++i) {
                // Fifty draws for each loop, since a code is random and a single one could land on
                // the right loop by chance.
                const std::optional<std::string> code = newRoomCode(c.Prefix, loop, c.Loops);
                ASSERT_TRUE(code);
                EXPECT_TRUE(code->starts_with(c.Prefix)) << *code;
                EXPECT_EQ(code->size(), c.Prefix.size() + RoomCodeLength);
                EXPECT_TRUE(looksLikeRoomCode(*code, c.Prefix)) << *code;
                // Reading the loop back must undo newRoomCode, and needs the same prefix length
                // and loop count as were used to make the code.
                EXPECT_EQ(loopOfCode(*code, c.Prefix.size(), c.Loops), loop) << *code;
                firsts.insert((*code)[c.Prefix.size()]);
            }
        }
        // Only the first characters whose place over the loops is whole are used.
        EXPECT_LE(firsts.size(), c.Loops * (32 / c.Loops)) << c.Prefix << " " << c.Loops;
    }
}

TEST(RoomCodes, AreLookedAtWithTheirPrefix) {
    EXPECT_TRUE(looksLikeRoomCode("AB0123456789", "AB"));
    EXPECT_FALSE(looksLikeRoomCode("0123456789", "AB"));
    EXPECT_FALSE(looksLikeRoomCode("BA0123456789", "AB"));
    // The length and prefix are right here; the 'I' alone makes it fail.
    EXPECT_FALSE(looksLikeRoomCode("AB012345678I", "AB"));
    EXPECT_TRUE(looksLikeRoomCode("0123456789"));
    for (const char* good : {"A", "B7", "ZZZZZZ"})
        EXPECT_TRUE(isCodePrefix(good)) << good;
    // Six characters are the longest accepted prefix, seven are refused, and so are an empty one,
    // lower case and the letter I.
    for (const char* bad : {"", "a", "I", "ABCDEFG", "A-", "A B"})
        EXPECT_FALSE(isCodePrefix(bad)) << bad;
}

// Four loops at once, as a relay's threads take connections and rooms.
template <typename Try> int takenByFourThreads(Try attempt) {
    // Atomic because the four threads add to it together. Callers must offer fewer slots than the
    // 800 attempts, or the limit would not be reached.
    std::atomic<int> taken{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i)
                taken += attempt() ? 1 : 0;
        });
    for (std::thread& thread : threads)
        thread.join();
    return taken.load();
}

TEST(RelayShared, LimitsByAddressHoldAcrossFourLoops) {
    RefusalLog log([](std::string_view) {});
    // Room for 1000 connections in all but 16 from one address, so only the address limit can bind
    // in this test.
    RelayShared shared(1000, 16, log);
    EXPECT_EQ(takenByFourThreads([&] { return admit(shared, "10.0.0.1") == Admission::Admitted; }),
              16);
    EXPECT_EQ(admit(shared, "10.0.0.1"), Admission::TooManyFromAddress);
    EXPECT_EQ(takenByFourThreads([&] { return takeRoom(shared, "10.0.0.1", 8); }), 8);
    EXPECT_EQ(admit(shared, "10.0.0.2"), Admission::Admitted);
    // 16 from the first address and 1 from the second: refused attempts leave no trace in the
    // count.
    EXPECT_EQ(connections(shared), 17u);
    for (int i = 0; i < 16; ++i)
        release(shared, "10.0.0.1");
    for (int i = 0; i < 8; ++i)
        giveRoom(shared, "10.0.0.1");
    release(shared, "10.0.0.2");
    EXPECT_EQ(connections(shared), 0u);
    // An address whose count falls to zero is removed, so the maps do not grow with each address
    // ever seen.
    EXPECT_TRUE(shared.ConnectionsByAddress.empty());
    EXPECT_TRUE(shared.RoomsByAddress.empty());
}

TEST(RelayShared, TheRelaysCapHoldsAcrossFourLoops) {
    RefusalLog log([](std::string_view) {});
    RelayShared shared(100, 1000, log);
    int address = 0;
    std::mutex naming;
    EXPECT_EQ(takenByFourThreads([&] {
                  std::string name;
                  {
                      // Guards only the shared counter. The lock is gone before admit is called,
                      // so the threads still meet inside it.
                      const std::lock_guard held(naming);
                      // 800 attempts over 250 names are at most 4 from each, far below 1000, so
                      // the cap of 100 is what refuses.
                      name = "10.0.1." + std::to_string(address++ % 250);
                  }
                  return admit(shared, name) == Admission::Admitted;
              }),
              100);
    EXPECT_EQ(admit(shared, "10.9.9.9"), Admission::Full);
}

TEST(RelayStatus, TellsTheCountsAndTheRefusalsByReason) {
    std::vector<std::string> lines;
    RefusalLog log([&](std::string_view line) { lines.emplace_back(line); });
    RelayShared shared(100, 16, log);
    shared.CodePrefix = "B";
    MemoryBudget memory(4096);
    takeAnyway(memory, 100);
    ASSERT_EQ(admit(shared, "10.0.0.1"), Admission::Admitted);
    noteRefusal(shared, Why::NoSuchRoom, "10.0.0.1", 1);
    noteRefusal(shared, Why::NoSuchRoom, "10.0.0.1", 2);
    noteRefusal(shared, Why::TooFast, "10.0.0.1", 2);
    const std::string json = statusJson(shared, memory);
    // "stopping" is expected at 0: a reason is listed even when nothing was refused for it.
    for (const char* part :
         {"\"rooms\":0", "\"connections\":1", "\"code_prefix\":\"B\"", "\"memory_bytes\":100",
          "\"memory_limit_bytes\":4096", "\"no_such_room\":2", "\"too_fast\":1", "\"stopping\":0"})
        EXPECT_NE(json.find(part), std::string::npos) << part << " in " << json;
    EXPECT_EQ(lines.size(), 2u); // the log still says one line a kind at once
    const std::string answer = statusAnswer(shared, memory);
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 200 OK\r\n"));
    // The body is built anew, so it matches only while no count changes between the two calls.
    EXPECT_TRUE(answer.ends_with(json));
}

} // namespace
