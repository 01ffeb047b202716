/*
 * Sets what happens when a network game loses its partner, and closes the link once both sides
 * have finished.
 */
#include "hosts/network/going_alone.hpp"

#include <chrono>

#include "hosts/network/message.hpp"

namespace net {

namespace {

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

void keepScoresAtHomeWhenAlone(LockstepHost& lockstep, TextFile& file, std::filesystem::path own,
                               std::string told) {
    // `file` is held by reference and must outlive the callback; the directory and sentence are
    // its own.
    lockstep.WentAlone = [&file, own = std::move(own), told = std::move(told)] {
        // No file is open at a frame: the game's files are read and written between frames.
        file.Directory = own;
        return told;
    };
}

void partWell(LockstepHost& lockstep, double seconds) {
    if (!lockstep.Connected)
        return;
    Message bye = messageOf(MessageKind::Bye);
    bye.Text = "ended";
    lockstep.Link->send(encodeMessage(bye));
    // A fixed deadline: other messages that arrive are dropped and do not lengthen the wait.
    const double until = steadySeconds() + seconds;
    for (double left = seconds; left > 0; left = until - steadySeconds()) {
        std::string bytes;
        const Received got = lockstep.Link->receive(bytes, left);
        if (got == Received::Closed)
            break;
        const ReadResult read = decodeMessage(bytes);
        // A goodbye ends the wait, and so does a message that cannot be decoded; a timeout leaves
        // it to the loop's condition.
        if (got == Received::Message && (!read.Read || read.Read->Kind == MessageKind::Bye))
            break;
    }
    lockstep.Connected = false;
    lockstep.Link->close();
}

} // namespace net
