#pragma once
// What a network game does once it goes on alone, and how it ends well when it ends together,
// through the network host's WentAlone, Connected and Link.
#include <chrono>
#include <filesystem>
#include <string>

#include "around/network/message.hpp"
#include "around/network/transport.hpp"
#include "platform/files/text_file.hpp"

namespace net {

// On the guest: once the game goes on alone, the rest of it is the guest's own, and its score
// goes into the guest's own score.txt in `own`, merged there as a local game's line; `told` is
// added to the sentence that says the game goes on alone.
template <typename NetworkHost>
void keepScoresAtHomeWhenAlone(
    NetworkHost& host, TextFiles& files, std::filesystem::path own,
    std::string told = "The rest of this game is yours: its score goes into your own score.txt.") {
    host.WentAlone = [&files, own = std::move(own), told = std::move(told)] {
        // A save is one call between frames: no file is being written at a frame.
        files.Directory = own;
        return told;
    };
}

// After the game ended by itself on both sides ("n" at "Play again?"): says goodbye, and waits
// up to `seconds` for the other's goodbye or its link's end, so that nothing the other still
// needs is cut off on its way (through a relay above all, which drops the room at once).
template <typename NetworkHost> void partWell(NetworkHost& host, double seconds = 5) {
    if (!host.Connected)
        return;
    const auto now = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    Message bye = messageOf(MessageKind::Bye);
    bye.Text = "ended";
    host.Link->send(encodeMessage(bye));
    const double until = now() + seconds;
    for (double left = seconds; left > 0; left = until - now()) {
        std::string bytes;
        const Received got = host.Link->receive(bytes, left);
        if (got == Received::Closed)
            break;
        const ReadResult read = decodeMessage(bytes);
        if (got == Received::Message && (!read.Read || read.Read->Kind == MessageKind::Bye))
            break;
    }
    host.Connected = false;
    host.Link->close();
}

} // namespace net
