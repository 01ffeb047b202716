#pragma once
// The playing-ahead host's side of the link: the other's messages taken, the waits for them,
// and the end of the shared game.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "around/network/message.hpp"

namespace net {

struct RollbackHost;

// Ends the shared game: the link is closed, and the sentence said.
void playAlone(RollbackHost& host, const std::string& why);
// Why the link went: what it knows (the relay stopped, ...), or else `otherwise`.
std::string goneBecause(RollbackHost& host, const std::string& otherwise);
void sendOrDrop(RollbackHost& host, const Message& message);
// The link ended without a goodbye: it comes back in time, or the shared game ends.
void linkBroke(RollbackHost& host);
void sayGoodbye(RollbackHost& host, const std::string& why);
// A sure screen's hash, this side's or the other's; two that differ end the shared game.
void takeCheck(RollbackHost& host, bool own, long frame, std::uint64_t hash);
// Every message there already, without waiting.
void takeWaiting(RollbackHost& host);
// Waits for the other side until `ready`; the host underneath is kept alive meanwhile, and
// says the wait after a second.
void waitForOtherSide(RollbackHost& host, const std::function<bool()>& ready);
// This frame's share of the keys taken here.
std::vector<std::string> takeShare(std::deque<std::string>& unsent);

} // namespace net
