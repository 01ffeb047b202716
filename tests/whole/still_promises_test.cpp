// The game's promises of a still screen (Screen::StillUntil), on which the page sleeps: over a
// whole run, no drawing comes before a promised time unless a key came, and the pages that stand
// still between their drawings promise it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "flow/start_up.hpp"
#include "platform/input/keys.hpp"
#include "platform/time/pacing.hpp"
#include "support/page_marks.hpp"
#include "support/test_support.hpp"

namespace {

// A page waited for, then that long looked at, then the keys.
struct Visit {
    std::function<bool(const Screen&)> Shows;
    double Seconds;
    std::vector<std::string> Keys;
};

struct PromiseWatch {
    std::vector<Visit> Visits;
    std::size_t Next = 0;
    double ShownAt = -1;         // when the next visit's page was first seen
    double Promised = 0;         // the promise in force at the last frame, 0 after a key
    std::map<Page, double> Lead; // the longest promise seen on each page, in seconds ahead
    std::vector<std::string> Broken;

    void look(const Screen& screen, std::deque<std::string>& keys, double now) {
        const Page page = pageShown(screen);
        if (screen.Changed && now < Promised)
            Broken.push_back(std::string(PageNames[static_cast<std::size_t>(page)]) + " drew at " +
                             std::to_string(now) + " s, still promised until " +
                             std::to_string(Promised) + " s");
        play(screen, keys, now);
        Promised = keys.empty() ? screen.StillUntil : 0;
        Lead[page] = std::max(Lead[page], screen.StillUntil - now);
    }

    void play(const Screen& screen, std::deque<std::string>& keys, double now) {
        if (Next >= Visits.size() || !Visits[Next].Shows(screen))
            return;
        if (ShownAt < 0)
            ShownAt = now;
        if (now - ShownAt < Visits[Next].Seconds)
            return;
        keys.insert(keys.end(), Visits[Next].Keys.begin(), Visits[Next].Keys.end());
        ShownAt = -1;
        ++Next;
    }
};

TEST(StillPromises, KeptOverAWholeRunAndGivenWhereThePictureWaits) {
    TestGame t;
    const std::string enter(keys::Enter);
    PromiseWatch watch;
    watch.Visits = {
        {ready(Page::MainMenu), 1, {"3"}},
        {ready(Page::Difficulty), 1, {enter}},
        {ready(Page::Speed), 3, {"m"}},
        {ready(Page::Speed), 3, {enter}},
        {ready(Page::Play), 10, {"q"}},
        {ready(Page::NamePrompt), 0.5, {"W", "e", "b", enter}},
        {[](const Screen& s) { return anyRowHas(s, "Play again?"); }, 2, {"n"}},
    };
    t.host.StopAt = 120;
    t.host.OnFrame = [&](HeadlessHost&, const Screen& screen, std::deque<std::string>& keys,
                         double now) { watch.look(screen, keys, now); };
    try {
        runProgram(t.game);
    } catch (const QuitRequested&) {
        FAIL() << "stopped waiting for visit " << watch.Next;
    }
    EXPECT_EQ(watch.Next, watch.Visits.size());
    for (const std::string& broken : watch.Broken)
        ADD_FAILURE() << broken;
    // The title until its stars, the speed page between the blocks' steps, play between the
    // pieces' steps: each promises more than a few frames.
    const struct {
        Page Shown;
        double AtLeast;
    } leads[] = {{Page::Title, 5}, {Page::Speed, 0.5}, {Page::Play, 0.1}};
    for (const auto& lead : leads)
        EXPECT_GT(watch.Lead[lead.Shown], lead.AtLeast)
            << PageNames[static_cast<std::size_t>(lead.Shown)];
}

} // namespace
