// The meeting before frame 0, either side, against whatever the other sends: random bytes and
// random messages that look like the game's, in any order, the link closing or going silent at
// any point. It ends, within its deadline on a clock that moves only as it waits, and what it
// agrees on is sound.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "around/network/handshake.hpp"
#include "around/network/message.hpp"
#include "fuzz_support.hpp"

namespace {

// A message as the other side might send it: one of the game's kinds, fields drawn at random.
std::string lookingLikeAMessage(FuzzedDataProvider& data) {
    net::Message message;
    message.Kind = static_cast<net::MessageKind>(data.ConsumeIntegralInRange<int>(1, 10));
    message.Number = data.ConsumeIntegralInRange<std::uint32_t>(0, 300);
    message.Value = data.ConsumeIntegral<std::uint64_t>();
    message.StartOfDay = data.ConsumeFloatingPointInRange<double>(-10, 90000);
    for (std::int64_t& size : message.FileSizes)
        size = data.ConsumeIntegralInRange<std::int64_t>(-2, 40000);
    message.Which = data.ConsumeIntegralInRange<std::uint8_t>(0, 2);
    message.Text = data.ConsumeRandomLengthString(net::MaxFilePartBytes);
    const std::size_t keys = data.ConsumeIntegralInRange<std::size_t>(0, 3);
    for (std::size_t i = 0; i < keys; ++i)
        message.Keys.push_back(data.ConsumeRandomLengthString(4));
    return net::encodeMessage(message);
}

// The other side's script: what it sends, one message at each receive; when the script ends the
// link closes or goes silent. Waiting moves the clock on by the time waited.
struct ScriptedOther : net::Transport {
    std::deque<std::string> Script;
    bool SilentAtEnd = false;
    bool Closed = false;
    double Clock = 0;
    long Sent = 0;

    bool send(std::string_view) override {
        ++Sent;
        return !Closed;
    }
    net::Received receive(std::string& into, double seconds) override {
        fuzz_support::expect(seconds >= 0 && seconds <= 200, "a wait past any patience");
        if (!Closed && !Script.empty()) {
            into = std::move(Script.front());
            Script.pop_front();
            Clock += 0.001;
            return net::Received::Message;
        }
        Clock += seconds;
        return Closed || !SilentAtEnd ? net::Received::Closed : net::Received::Nothing;
    }
    void close() override { Closed = true; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const bool asHost = data.ConsumeBool();
    ScriptedOther other;
    other.SilentAtEnd = data.ConsumeBool();
    // The host's side comes to the meeting with its guest's hello read, as the door hands it on.
    if (asHost && data.ConsumeBool()) {
        net::Message hello = net::messageOf(net::MessageKind::Hello);
        hello.Text = "1.0";
        other.Script.push_back(net::encodeMessage(hello));
    }
    while (data.remaining_bytes() > 0 && other.Script.size() < 64)
        other.Script.push_back(data.ConsumeBool() ? lookingLikeAMessage(data)
                                                  : data.ConsumeRandomLengthString(256));
    if (asHost) {
        const net::HostTerms terms{
            "1.0", 3600, {std::string(40000, 'x'), std::nullopt}, 1, [&other] {
                return other.Clock;
            }};
        const net::Meeting met = net::welcomeGuest(other, terms);
        fuzz_support::expect(other.Clock <= terms.HelloPatienceSeconds + terms.MeetingSeconds +
                                                terms.PatienceSeconds,
                             "the host met past its deadline");
        fuzz_support::expect(!met.Met || (met.Agreed.DelayFrames >= 1 &&
                                          met.Agreed.DelayFrames <= 240 && met.Agreed.IsHost),
                             "the host agreed on what it cannot do");
        fuzz_support::expect(met.Met || other.Closed, "a meeting that failed left its link open");
    } else {
        const net::Meeting met = net::joinHost(other, "1.0");
        const net::SharedFiles& files = met.Agreed.Files;
        fuzz_support::expect(!met.Met || (met.Agreed.DelayFrames >= 1 &&
                                          met.Agreed.DelayFrames <= 240 && !met.Agreed.IsHost),
                             "the guest agreed on what it cannot do");
        fuzz_support::expect(!met.Met || ((!files.Scores || files.Scores->size() <= 17000000) &&
                                          (!files.Keyboard || files.Keyboard->size() <= 17000000)),
                             "the guest took files larger than any");
        fuzz_support::expect(met.Met || other.Closed, "a meeting that failed left its link open");
    }
    return 0;
}
