/*
 * Hands each frame to the host underneath first and then lets the partners look at the same
 * screen, so they find the queue as that host left it.
 */
#include "around/partner/partner_host.hpp"

#include <algorithm>
#include <cmath>

bool PartnerHost::frame(const Screen& screen, std::deque<std::string>& keys, double gameSeconds) {
    const bool shown = Inner.frame(screen, keys, gameSeconds);
    if (gameSeconds >= NextLookAt) {
        for (const auto& partner : Partners)
            lookAndType(*partner, screen, keys, gameSeconds);
        // The next grid point strictly after now: a look at 2.3 periods sets the next at 3, and
        // looks missed meanwhile are skipped.
        NextLookAt = (std::floor(gameSeconds / LookSeconds) + 1) * LookSeconds;
    }
    return shown;
}

double PartnerHost::secondsSinceMidnight(double gameSeconds) {
    return Inner.secondsSinceMidnight(gameSeconds);
}

void addPartner(PartnerHost& host, Player colour, const Strength& strength,
                const BindingTexts& bindings) {
    host.Partners.push_back(std::make_unique<Partner>(colour, strength, bindings));
}

void removePartner(PartnerHost& host, Player colour) {
    std::erase_if(host.Partners,
                  [colour](const auto& partner) { return partner->Colour == colour; });
}
