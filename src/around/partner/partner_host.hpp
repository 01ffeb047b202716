#pragma once
// The host with computer partners on it: the host underneath takes in the keys and shows the
// screen, then each partner looks at what it showed and may type a key of its colour.
#include <memory>
#include <vector>

#include "around/partner/partner.hpp"
#include "platform/host.hpp"
#include "platform/time/pacing.hpp"

struct PartnerHost : Host {
    explicit PartnerHost(Host& inner) : Inner(inner) {}

    Host& Inner;
    std::vector<std::unique_ptr<Partner>> Partners;
    // The partners look at the frames the window makes, one a frame period on game time's
    // grid, however often a host underneath makes frames (the tests' make one at every step).
    double LookSeconds = pacing::FrameSeconds;
    double NextLookAt = 0;

    bool frame(const Screen& screen, std::deque<std::string>& keys, double gameSeconds) override;
    double secondsSinceMidnight(double gameSeconds) override;
    // The person's controllers are offered the page's answers as without partners.
    void pageWaits(const PageAnswers& answers) override { Inner.pageWaits(answers); }
    // Partners do not look while the game waits.
    void keepAlive(const Screen& screen, double gameSeconds, const std::string& notice) override {
        Inner.keepAlive(screen, gameSeconds, notice);
    }
};

void addPartner(PartnerHost& host, Player colour, const Strength& strength,
                const BindingTexts& bindings);
// The colour is the person's again; a key it typed may still wait, as a person's would.
void removePartner(PartnerHost& host, Player colour);
