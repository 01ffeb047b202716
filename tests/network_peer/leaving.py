"""How two headless games over 127.0.0.1 part, each leaving said for its true cause:
  - "n" at "Play again?" on one side ends both games, directly and through the relay;
  - the relay stopped mid-game: both say so, and neither that the other player left;
  - a game killed mid-game through the relay: the other waits for it to come back to the room,
    then says its link broke.
    python3 leaving.py PEER_PROGRAM RELAY_PROGRAM"""
import os
import re
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lockstep_checks import first_difference  # noqa: E402
from watched_program import Program, check, failures, passed  # noqa: E402

PEER, RELAY = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
SCRATCH = tempfile.TemporaryDirectory()
ENVIRONMENT = dict(os.environ, TMPDIR=SCRATCH.name)
LONG = 600  # seconds of game time: far longer than any case here waits


def start_relay():
    relay = subprocess.Popen([RELAY, "--port", "0"], stdout=subprocess.PIPE, text=True)
    found = re.search(r"listening on port (\d+)", relay.stdout.readline())
    if not found:
        relay.kill()
        raise RuntimeError("the relay did not start")
    return relay, int(found.group(1))


def pair(work, relay_port=None, more=()):
    """A host and a guest that have met: (host, guest)."""
    host_dir, guest_dir = os.path.join(work, "host"), os.path.join(work, "guest")
    os.makedirs(host_dir)
    os.makedirs(guest_dir)
    through = ["--relay", "127.0.0.1:%d" % relay_port] if relay_port else []
    host = Program([PEER, "--host", *through, "--seed", "1", "--seconds", str(LONG), "--hashes",
                    "hashes", *more], host_dir, ENVIRONMENT)
    address = host.wait_for(r"address: (\S+)", 30)
    if not address:
        host.process.kill()
        raise RuntimeError("the host gave no address: " + host.said())
    guest = Program([PEER, "--join", address.group(1), "--seed", "2", "--seconds", str(LONG),
                     "--hashes", "hashes", *more], guest_dir, ENVIRONMENT)
    for side in (host, guest):
        if not side.wait_for(r"delay \d+ frames", 60):
            raise RuntimeError("the two did not meet: " + host.said() + guest.said())
    return host, guest


def frames_of(side):
    found = re.search(r"played (\d+) frames", side.said())
    return int(found.group(1)) if found else None


def hashes_of(side):
    with open(os.path.join(side.directory, "hashes")) as f:
        return f.read().split()


def no_at_play_again(work, relay_port, how):
    host, guest = pair(work, relay_port, ("--finish-at", "5"))
    host_status, guest_status = host.finish(), guest.finish()
    frames = frames_of(host), frames_of(guest)
    check(host_status == 0 and guest_status == 0 and frames[0] == frames[1] and frames[0]
          and frames[0] < LONG * 60 and "alone" not in host.said() + guest.said()
          and first_difference(hashes_of(host), hashes_of(guest)) is None,
          '"n" at "Play again?" %s ends both games at the same frame (%s)' % (how, frames),
          "\n" + host.said() + guest.said())


def relay_stops(work, relay, relay_port):
    host, guest = pair(work, relay_port)
    relay.send_signal(signal.SIGKILL)
    relay.wait(30)
    for side, name in [(host, "host"), (guest, "guest")]:
        said = side.wait_for(r"goes on here alone", 60)
        side.finish()
        check(said and "The relay has stopped." in said.string
              and "The other player has left." not in side.said(),
              "the relay stopped mid-game: the %s says so, and not that the other left" % name,
              "\n" + side.said())


def other_killed_through_relay(work, relay_port):
    host, guest = pair(work, relay_port)
    guest.process.send_signal(signal.SIGKILL)
    guest.finish()
    said = host.wait_for(r"goes on here alone", 60)
    host.finish()
    # The relay tells the host what it saw: the other's link broke, and the room waited for it.
    check(said and "did not come back within 15 seconds" in said.string,
          "the guest killed mid-game through the relay: the host waits, then says its link broke",
          "\n" + host.said())


def main():
    with tempfile.TemporaryDirectory() as work:
        relay, relay_port = start_relay()
        try:
            for name, case in [
                    ("direct", lambda d: no_at_play_again(d, None, "directly")),
                    ("relayed", lambda d: no_at_play_again(d, relay_port, "through the relay")),
                    ("killed", lambda d: other_killed_through_relay(d, relay_port)),
                    ("relay-stops", lambda d: relay_stops(d, relay, relay_port))]:
                directory = os.path.join(work, name)
                os.makedirs(directory)
                try:
                    case(directory)
                except Exception as failure:  # a case that breaks fails, and the rest run
                    check(False, name + " ran to its end", ": %r" % failure)
        finally:
            relay.kill()
            relay.wait(30)
    print("%d passed, %d failed" % (len(passed), len(failures)))
    sys.exit(1 if failures else 0)


main()
