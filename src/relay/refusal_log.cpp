/*
 * Writes the first refusal of a kind at once and opens a window for that kind. Those that come
 * inside it are only counted, with the last address kept. The count is said by the next refusal
 * after the window or by the regular call, whichever comes first.
 */
#include "relay/refusal_log.hpp"

#include <cmath>

namespace relay {

namespace {

std::string lineFor(Why why, const std::string& address) {
    if (address.empty())
        return "tamborel-relay: " + logged(why);
    return "tamborel-relay: a connection from " + address + " was " +
           (beforeRoom(why) ? "refused: " : "closed: ") + logged(why);
}

void sayCount(RefusalLog& log, Why why, RefusalLog::Kind& kind, double now) {
    std::string line = "tamborel-relay: " + std::to_string(kind.Unsaid) + " more like it in " +
                       std::to_string(std::lround(now - kind.LastLine)) + " s: " + logged(why);
    if (!kind.LastAddress.empty())
        line += ", the last from " + kind.LastAddress;
    log.Write(line);
    kind.Unsaid = 0;
    kind.LastLine = now;
}

} // namespace

void noteRefusal(RefusalLog& log, Why why, const std::string& address, double now) {
    if (logged(why).empty())
        return;
    RefusalLog::Kind& kind = log.Kinds[static_cast<std::size_t>(why)];
    // Said tells a kind never logged from one logged at time 0, since LastLine starts at 0.
    if (kind.Said && now - kind.LastLine < log.WindowSeconds) {
        ++kind.Unsaid;
        kind.LastAddress = address;
        return;
    }
    // The count goes first because it measures its seconds from the old LastLine.
    if (kind.Unsaid > 0)
        sayCount(log, why, kind, now);
    log.Write(lineFor(why, address));
    kind.Said = true;
    kind.LastLine = now;
}

void sayUnsaid(RefusalLog& log, double now) {
    for (int i = 0; i < WhyCount; ++i) {
        RefusalLog::Kind& kind = log.Kinds[static_cast<std::size_t>(i)];
        // Saying a count opens a new window: after a line at 0 s and a count at 10 s, a refusal at
        // 12 s is counted, not written.
        if (kind.Unsaid > 0 && now - kind.LastLine >= log.WindowSeconds)
            sayCount(log, static_cast<Why>(i), kind, now);
    }
}

} // namespace relay
