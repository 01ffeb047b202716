#pragma once
// What carries the messages between the two games: whole messages, in order, or nothing more.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace net {

enum class Received {
    Message, // one whole message was put in `into`
    Nothing, // none came within the time given
    Closed,  // the link is gone; nothing more will come
};

struct Transport {
    virtual ~Transport() = default;
    // False when the link is gone.
    virtual bool send(std::string_view message) = 0;
    // Waits at most `seconds` for the next message.
    virtual Received receive(std::string& into, double seconds) = 0;
    // Ends the link; the other side then receives Closed once what was sent before has come.
    virtual void close() = 0;
    // Once it is gone: why, in a sentence, when it knows more than that the other side closed it
    // (the relay stopped, the other took nothing for too long); empty otherwise.
    virtual std::string whyGone() { return {}; }
    // Once it is gone without a goodbye: whether another link may take its place (not when a
    // relay stopped, or closed it for a reason of its own).
    virtual bool mayComeBack() { return true; }
};

// A new link in place of a broken one within `seconds` (dialled again, or come to the host's
// door); none when none came meanwhile.
using Redial = std::function<std::unique_ptr<Transport>(double seconds)>;

} // namespace net
