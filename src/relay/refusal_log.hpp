#pragma once
// The relay's log of what it refuses and closes, one line for each kind: the first at once, then
// at most one a window, counting the others ("... 1684 more like it in the last 10 s").
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "relay/close_reasons.hpp"

namespace relay {

struct RefusalLog {
    explicit RefusalLog(std::function<void(std::string_view)> write) : Write(std::move(write)) {}
    std::function<void(std::string_view line)> Write;
    double WindowSeconds = 10;

    struct Kind {
        bool Said = false;
        double LastLine = 0;
        long Unsaid = 0;
        std::string LastAddress;
    };
    std::array<Kind, WhyCount> Kinds{};
};

// Notes one refusal (an empty address: none of one connection's own).
void noteRefusal(RefusalLog& log, Why why, const std::string& address, double now);
// Says the counts of the kinds whose window has ended; called now and then.
void sayUnsaid(RefusalLog& log, double now);

} // namespace relay
