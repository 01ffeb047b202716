"""What two games in lockstep must show, read from their hash files and standard error.

The game that reaches its end first leaves; the other may then play its last frames alone,
without the keys still on their way (at most twice the largest delay, 240 frames). Every frame
before that is the same on both sides, and nothing on the way parts them: no stall, no
difference, no unreadable message.
"""

import re
import subprocess
import time

LONGEST_TAIL = 2 * 240 + 2
GAME_TIME_LIMIT = 240  # seconds for any one game to end
FAULTS = ("not answered", "no longer agree", "could not be read", "out of order", "out of place")


def first_difference(host_hashes, guest_hashes):
    """The first frame, before the tail, where the two games differ; None when there is none."""
    shared = min(len(host_hashes), len(guest_hashes))
    if max(len(host_hashes), len(guest_hashes)) - shared > LONGEST_TAIL:
        return shared
    return next((i for i in range(max(shared - LONGEST_TAIL, 0))
                 if host_hashes[i] != guest_hashes[i]), None)


def fault_said(errors):
    """True when a game said something parted the two on the way."""
    return any(fault in errors for fault in FAULTS)


def finish(process, limit=GAME_TIME_LIMIT):
    """A peer's status and standard error once it ends; killed, and said so, past the limit."""
    try:
        _, errors = process.communicate(timeout=limit)
    except subprocess.TimeoutExpired:
        process.kill()
        _, errors = process.communicate()
        errors += "\n(killed: it did not end in time)"
    return process.returncode, errors


def read_hashes(path):
    with open(path) as f:
        return f.read().split()


def told_address(host, limit=30):
    """The port and code a starting host peer tells on standard error, and what it said so far;
    the host is killed, and said so, when it tells none within the limit."""
    lines = []
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        line = host.stderr.readline()
        if not line:
            break
        lines.append(line)
        found = re.search(r"address: \S*:(\d+)/(?:join/)?(\S+)", line)
        if found:
            return int(found.group(1)), found.group(2), "".join(lines)
    host.kill()
    raise RuntimeError("the host did not tell its address: " + "".join(lines))
