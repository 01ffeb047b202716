#pragma once
// Meeting before frame 0: the guest says its version; the host refuses another one, measures
// the round trip, chooses the input delay and sends its clock and its two files.
#include <functional>
#include <string>
#include <string_view>

#include "around/network/session.hpp"
#include "around/network/transport.hpp"

namespace net {

struct Meeting {
    bool Met = false;
    std::string Problem; // what went wrong, in a sentence, when not met
    Session Agreed;
};

struct HostTerms {
    std::string_view Version;         // the game's
    double StartOfDay = 0;            // the host's clock now
    SharedFiles Files;                // the host's two files
    long MinimumDelayFrames = 1;      // the input delay is at least this
    std::function<double()> Now;      // seconds, steady: for the round trip
    double PatienceSeconds = 10;      // for each answer
    double HelloPatienceSeconds = 10; // for the guest to say hello (through a relay: to come)
    double MeetingSeconds = 30;       // for the rest of the meeting once the hello came
};

// The input delay for a round trip: the other side's frame must come before it is played.
long delayForRoundTrip(double seconds);

Meeting welcomeGuest(Transport& link, const HostTerms& terms);
Meeting joinHost(Transport& link, std::string_view version, double patienceSeconds = 10);

} // namespace net
