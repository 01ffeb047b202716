/*
 * Walks the game's pages with controllers alone, once with two and once with one, and fails at
 * each state that leaves them no way on. Both tests share walk(), which hands walkAllWays a maker
 * of players and then reads its report.
 */
#include <gtest/gtest.h>

#include <memory>

#include "support/keyless_pads.hpp"
#include "support/ways_on.hpp"

namespace {

constexpr const char* EveryPage[] = {
    "title", "main menu", "instructions", "key test",        "custom area",
    "saved", "loaded",    "no keyboard",  "change keyboard", "difficulty",
    "speed", "play",      "letter",       "name prompt",     "top scores",
};

void walk(int controllers) {
    const WaysOnReport report =
        walkAllWays([controllers] { return std::make_unique<Pads>(controllers); });
    for (const std::string& trap : report.Traps)
        ADD_FAILURE() << controllers << " controllers are trapped at\n" << trap;
    // A walk that ended early could report no traps, so the pages it reached are checked too.
    for (const char* page : EveryPage)
        EXPECT_TRUE(report.Pages.contains(page)) << "the walk never reached the " << page;
    std::printf("%d controllers: %d states looked at in %d games\n", controllers, report.States,
                report.Runs);
}

// Every page and every state two controllers reach offers them a way on, and so for one.
TEST(PadWays, EveryStateOfEveryPageOffersTwoControllersAWayOn) {
    walk(2);
}

TEST(PadWays, EveryStateOfEveryPageOffersOneControllerAWayOn) {
    walk(1);
}

} // namespace
