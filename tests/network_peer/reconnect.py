"""A link that drops in the middle of a game, between two headless games paced as the window
is, through a proxy on 127.0.0.1 that resets both links and refuses new connections for a
while. Refused for 2 s: the guest dials again, the two games take up where they were and show
the same screen at every frame to the end. Refused for 20 s: after 15 s each goes on alone,
says why, and the guest's scores go into its own score.txt. Then the same 2 s through a relay
behind the proxy: both games come back to their room and go on together.
    python3 reconnect.py PEER_PROGRAM RELAY_PROGRAM"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from delaying_proxy import DelayingProxy  # noqa: E402
from lockstep_checks import (  # noqa: E402
    fault_said, finish, first_difference, read_hashes, told_address)
import relay_client  # noqa: E402

PEER, RELAY = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
SECONDS = 40  # of game time, paced: as long in real time, and the wait besides
failures = []
SCRATCH = tempfile.TemporaryDirectory()
PEER_ENVIRONMENT = dict(os.environ, TMPDIR=SCRATCH.name)


def check(condition, what, detail=""):
    print(("ok   " if condition else "FAIL ") + what + ("" if condition else "\n" + detail),
          flush=True)
    if not condition:
        failures.append(what)


def start_host(directory, more=()):
    host = subprocess.Popen(
        [PEER, "--host", "--seed", "1", "--seconds", str(SECONDS), "--delay", "1", "--paced",
         "--hashes", "host.hashes", *more],
        cwd=directory, stderr=subprocess.PIPE, text=True, env=PEER_ENVIRONMENT)
    port, code, said = told_address(host)
    return host, port, code, said



class Drop:
    """A pair whose link the proxy cuts once the guest has sent `carried` bytes through it."""

    def __init__(self, refuse_seconds, scratch, relay_port=None):
        self.refuse_seconds = refuse_seconds
        name = "%d%s" % (refuse_seconds, "relay" if relay_port else "")
        self.host_dir = os.path.join(scratch, "host" + name)
        self.guest_dir = os.path.join(scratch, "guest" + name)
        os.mkdir(self.host_dir)
        os.mkdir(self.guest_dir)
        with open(os.path.join(self.host_dir, "score.txt"), "w") as f:
            f.write("    500 ANN 3 x\n")
        self.own_scores = os.path.join(self.guest_dir, "score.txt")
        with open(self.own_scores, "w") as f:
            f.write("99000OWN\r\n")
        if relay_port:
            # Both games reach the relay through the proxy: both links go at once.
            self.proxy = DelayingProxy(relay_port, 0.005, 0.002, refuse_seconds)
            self.host, _, code, self.host_said = start_host(
                self.host_dir, ("--relay", "127.0.0.1:%d" % self.proxy.port))
            address = "ws://127.0.0.1:%d/join/%s" % (self.proxy.port, code)
        else:
            self.host, port, code, self.host_said = start_host(self.host_dir)
            self.proxy = DelayingProxy(port, 0.005, 0.002, refuse_seconds)
            address = "127.0.0.1:%d/%s" % (self.proxy.port, code)
        self.guest = subprocess.Popen(
            [PEER, "--join", address, "--seed", "2",
             "--seconds", str(SECONDS), "--paced", "--hashes", "guest.hashes"],
            cwd=self.guest_dir, stderr=subprocess.PIPE, text=True, env=PEER_ENVIRONMENT)

    def cut_in_play(self):
        # About 8 s of frames from the guest, a dozen bytes each: in the middle of the game.
        came = self.proxy.wait_until(lambda p: p.carried > 6000, 120)
        self.proxy.cut(self.refuse_seconds)
        return came

    def finish(self):
        self.host_status, host_errors = finish(self.host)
        self.host_errors = self.host_said + host_errors
        self.guest_status, self.guest_errors = finish(self.guest)
        self.proxy.stop()
        self.host_hashes = read_hashes(os.path.join(self.host_dir, "host.hashes"))
        self.guest_hashes = read_hashes(os.path.join(self.guest_dir, "guest.hashes"))


def taken_up(drop, came, what="a drop refused for 2 s", served=2):
    both = drop.host_errors + drop.guest_errors
    check(came and drop.host_status == 0 and drop.guest_status == 0,
          what + ": both ended well", both)
    check(drop.host_errors.count("broke; waiting for it to come back") == 1
          and drop.guest_errors.count("broke; waiting for it to come back") == 1,
          what + ": both said the link broke and waited", both)
    check(drop.proxy.refused >= 1 and drop.proxy.served == served,
          what + ": the guest dialled again (%d refused, %d let through)"
          % (drop.proxy.refused, drop.proxy.served))
    # The game that reaches its end first leaves; the other may play its last frames alone.
    check("The other player is back." in drop.host_errors
          and "The other player is back." in drop.guest_errors
          and "did not come back" not in both and not fault_said(both),
          what + ": the two games took up together, nothing parted them", both)
    difference = first_difference(drop.host_hashes, drop.guest_hashes)
    check(len(drop.host_hashes) > SECONDS * 40 and difference is None,
          what + ": the same sure screen at every one of %d frames (first difference: %s)"
          % (len(drop.host_hashes), difference))
    check(sorted(os.listdir(drop.guest_dir)) == ["guest.hashes", "score.txt"],
          what + ": the guest wrote nothing of its own")


def gone_alone(drop, came):
    both = drop.host_errors + drop.guest_errors
    what = "a drop refused for 20 s"
    check(came and drop.host_status == 0 and drop.guest_status == 0,
          what + ": both ended well", both)
    said = "The link to the other player broke and did not come back within 15 seconds. " \
           "The game goes on here alone."
    check(said in drop.host_errors and said in drop.guest_errors
          and "The other player has left." not in both,
          what + ": each said the link broke, and went on alone", both)
    check("its score goes into your own score.txt" in drop.guest_errors,
          what + ": the guest is told the rest of the game is its own", drop.guest_errors)
    shared = min(len(drop.host_hashes), len(drop.guest_hashes))
    same = next((i for i in range(shared) if drop.host_hashes[i] != drop.guest_hashes[i]), shared)
    check(same > 300, what + ": the same screen up to the drop (%d frames)" % same)
    with open(drop.own_scores) as f:
        own = f.read().splitlines()
    check(len(own) > 1 and "99000OWN" in own
          and sorted(os.listdir(drop.guest_dir)) == ["guest.hashes", "score.txt"],
          what + ": the guest's scores alone go into its own score.txt, beside its own line "
          "(%d lines)" % len(own))


def main():
    relay, relay_port = relay_client.start_relay(RELAY)
    try:
        with tempfile.TemporaryDirectory() as scratch:
            drops = [Drop(2, scratch), Drop(20, scratch), Drop(2, scratch, relay_port)]
            came = [drop.cut_in_play() for drop in drops]
            for drop in drops:
                drop.finish()
            taken_up(drops[0], came[0])
            gone_alone(drops[1], came[1])
            # Through the relay both games come back to the room: four connections in all.
            taken_up(drops[2], came[2], "a drop through the relay refused for 2 s", 4)
    finally:
        relay_client.stop(relay)
    SCRATCH.cleanup()
    if failures:
        print("%d failed" % len(failures))
        sys.exit(1)


main()
