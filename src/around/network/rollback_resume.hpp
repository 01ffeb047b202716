#pragma once
// A broken link given back. The guest dials again and the host waits at its door (the program's
// `Again`); on the new link the guest, then the host, present the game's secret and the last
// entry each heard from the other, and each sends again its own entries after that one, kept
// until the other surely heard them. Keys carry their entry, so the games go on in step.
#include <string>
#include <vector>

namespace net {

struct RollbackHost;

// Whether a new link came and the two games took up again on it within ResumeSeconds; the old
// one is kept until then, to say why it went when none came.
bool takeLinkBack(RollbackHost& host);
// Keeps an own entry just sent, while it can be given back.
void keepSent(RollbackHost& host, long entry, const std::vector<std::string>& keys);
// The other stamped `otherEntry`: it heard this side's entries up to some way before, which
// are no longer kept.
void forgetHeardByOther(RollbackHost& host, long otherEntry);

} // namespace net
