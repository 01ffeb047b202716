"""Two headless games over 127.0.0.1, through a proxy that delays and jitters what it carries:
random keys on both sides, the same screen at every frame. Then pairs that play ahead in play at
0, 50, 150 and 300 ms round trip, one of them with a key on both sides at every frame (every
guess wrong), all at once: the same sure screen at every frame, the same table at the end,
play taken back and left where the other's keys came late. Then either side killed mid-game
(the other waits 15 s for the link to come back, then plays on alone), and another version
refused.
    python3 loopback.py PEER_PROGRAM"""
import os
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from delaying_proxy import DelayingProxy  # noqa: E402
from lockstep_checks import (  # noqa: E402
    fault_said, finish, first_difference, read_hashes, told_address)

PEER = os.path.abspath(sys.argv[1])
failures = []
passed = []
# A guest killed mid-game leaves its private copies behind: they go in here, removed at the end.
SCRATCH = tempfile.TemporaryDirectory()
PEER_ENVIRONMENT = dict(os.environ, TMPDIR=SCRATCH.name)


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    (passed if condition else failures).append(what)


def start_host(directory, seconds, delay, version="1.0", more=()):
    host = subprocess.Popen(
        [PEER, "--host", "--seed", "1", "--seconds", str(seconds), "--delay", str(delay),
         "--hashes", "host.hashes", "--version", version, *more],
        cwd=directory, stderr=subprocess.PIPE, text=True, env=PEER_ENVIRONMENT)
    port, code, _ = told_address(host)
    return host, (port, code)


def start_guest(directory, place, seconds, version="1.0", more=()):
    """A guest joining the host at `place`, (port, code)."""
    return subprocess.Popen(
        [PEER, "--join", "127.0.0.1:%d/%s" % place, "--seed", "2", "--seconds", str(seconds),
         "--hashes", "guest.hashes", "--version", version, *more],
        cwd=directory, stderr=subprocess.PIPE, text=True, env=PEER_ENVIRONMENT)



def ended_alike(host, guest, proxy, host_dir, guest_dir, seconds, what, screens="screen"):
    """Both peers' end, checked: both ended well and showed the same screen at every frame.
    Gives both standard errors and the host's hashes."""
    host_status, host_errors = finish(host)
    guest_status, guest_errors = finish(guest)
    proxy.stop()
    check(host_status == 0 and guest_status == 0,
          what + ": both ended well\n" + host_errors + guest_errors)
    host_hashes = read_hashes(os.path.join(host_dir, "host.hashes"))
    guest_hashes = read_hashes(os.path.join(guest_dir, "guest.hashes"))
    difference = first_difference(host_hashes, guest_hashes)
    check(len(host_hashes) > seconds * 40 and difference is None,
          what + ": the same %s at every one of %d frames (first difference: %s)"
          % (screens, len(host_hashes), difference))
    return host_errors, guest_errors, host_hashes


def wait_for_line(process, pattern, limit=60):
    deadline = time.monotonic() + limit
    seen = []
    while time.monotonic() < deadline:
        line = process.stderr.readline()
        if not line:
            break
        seen.append(line)
        if re.search(pattern, line):
            return True, "".join(seen)
    return False, "".join(seen)


def same_screens(delay_ms, jitter_ms, seconds, delay_frames):
    with tempfile.TemporaryDirectory() as host_dir, tempfile.TemporaryDirectory() as guest_dir:
        with open(os.path.join(host_dir, "score.txt"), "w") as f:
            f.write("    500 ANN 3 x\n")
        guest_scores = os.path.join(guest_dir, "score.txt")
        with open(guest_scores, "w") as f:
            f.write("the guest's own\n")
        host, (port, code) = start_host(host_dir, seconds, delay_frames)
        proxy = DelayingProxy(port, delay_ms / 1000, jitter_ms / 1000, delay_ms)
        guest = start_guest(guest_dir, (proxy.port, code), seconds)
        what = "%d ms +- %d ms, %d s of game time" % (delay_ms, jitter_ms, seconds)
        host_errors, guest_errors, host_hashes = ended_alike(
            host, guest, proxy, host_dir, guest_dir, seconds, what)
        check(len(set(host_hashes)) > 100, what + ": the games did something")
        check(not fault_said(host_errors + guest_errors), what + ": nothing parted the two games")
        with open(guest_scores) as f:
            check(f.read() == "the guest's own\n", what + ": the guest's own file untouched")
        check(sorted(os.listdir(guest_dir)) == ["guest.hashes", "score.txt"],
              what + ": the guest wrote nothing of its own")


def start_pair(host_dir, guest_dir, round_trip_ms, jitter_ms, seconds, more):
    """Host and guest through a proxy that holds each way for half the round trip."""
    host, (port, code) = start_host(host_dir, seconds, 1, more=more + ("--table", "host.table"))
    proxy = DelayingProxy(port, round_trip_ms / 2000, jitter_ms / 2000, round_trip_ms)
    guest = start_guest(guest_dir, (proxy.port, code), seconds,
                        more=more + ("--table", "guest.table"))
    return host, guest, proxy


def figures(errors):
    found = re.search(r"figures rollbacks (\d+) replayed (\d+) .* leaves (\d+) again (\d+) "
                      r".* back (\d+)", errors)
    return [int(x) for x in found.groups()] if found else None


def playing_ahead():
    """Pairs of games playing ahead, each through its own proxy, all at once."""
    runs = [(0, 0, ("--keys", "play")), (50, 20, ("--keys", "play")),
            (150, 50, ("--keys", "play")), (300, 80, ("--keys", "play")),
            (50, 20, ("--keys", "moves", "--every-frame"))]
    seconds = 40
    with tempfile.TemporaryDirectory() as scratch:
        pairs = []
        for number, (round_trip, jitter, more) in enumerate(runs):
            host_dir = os.path.join(scratch, "host%d" % number)
            guest_dir = os.path.join(scratch, "guest%d" % number)
            os.mkdir(host_dir)
            os.mkdir(guest_dir)
            with open(os.path.join(host_dir, "score.txt"), "w") as f:
                f.write("    500 ANN 3 x\n")
            pairs.append((host_dir, guest_dir,
                          start_pair(host_dir, guest_dir, round_trip, jitter, seconds, more)))
        for (round_trip, jitter, more), (host_dir, guest_dir, (host, guest, proxy)) in zip(
                runs, pairs):
            every_frame = "--every-frame" in more
            what = "playing ahead, %d ms +- %d ms%s" % (
                round_trip, jitter, ", a key at every frame" if every_frame else "")
            host_errors, guest_errors, host_hashes = ended_alike(
                host, guest, proxy, host_dir, guest_dir, seconds, what, "sure screen")
            with open(os.path.join(host_dir, "host.table")) as f:
                host_table = f.read()
            with open(os.path.join(guest_dir, "guest.table")) as f:
                guest_table = f.read()
            check(host_table == guest_table and "ANN" in host_table,
                  what + ": the same table at the end\n" + host_table + "--\n" + guest_table)
            check(not fault_said(host_errors + guest_errors), what + ": nothing parted the two")
            sides = [figures(host_errors), figures(guest_errors)]
            check(None not in sides, what + ": the figures said\n" + host_errors + guest_errors)
            if None in sides:
                continue
            rollbacks = sum(side[0] for side in sides)
            replayed = sum(side[1] for side in sides)
            left_late = sum(side[3] + side[4] for side in sides)
            if every_frame:
                # Every frame of play guessed wrong on both sides: played again, most of them.
                check(replayed > len(host_hashes),
                      what + ": %d frames played again in %d rollbacks" % (replayed, rollbacks))
            elif round_trip:
                check(rollbacks > 20 and left_late > 0,
                      what + ": play taken back %d times, left where late keys came %d times"
                      % (rollbacks, left_late))


def one_side_killed(kill_host):
    with tempfile.TemporaryDirectory() as host_dir, tempfile.TemporaryDirectory() as guest_dir:
        own_scores = os.path.join(guest_dir, "score.txt")
        with open(own_scores, "w") as f:
            f.write("99000OWN\r\n")
        hang = ("--hang-at", "20")
        host, place = start_host(host_dir, 40, 1, more=hang if kill_host else ())
        guest = start_guest(guest_dir, place, 40, more=() if kill_host else hang)
        victim, survivor = (host, guest) if kill_host else (guest, host)
        # The victim stops answering at 20 s of game time: the other waits and says so.
        hung, _ = wait_for_line(victim, r"hanging")
        stalled, seen = wait_for_line(survivor, r"Waiting for the other player")
        victim.kill()
        victim.communicate()
        status, errors = finish(survivor)
        errors = seen + errors
        name = "the host" if kill_host else "the guest"
        check(hung and stalled, name + " stalled: the other says it waits\n" + errors)
        # A game killed is a link that broke: the other waits for it, then plays on alone.
        check(status == 0 and "did not come back within 15 seconds" in errors
              and "goes on here alone" in errors and "played" in errors,
              name + " killed mid-game: the other says so and plays on to the end\n" + errors)
        with open(own_scores) as f:
            own = f.read().splitlines()
        if kill_host:
            # Alone, the rest of the game is the guest's: its scores go into its own table.
            check("its score goes into your own score.txt" in errors and len(own) > 1
                  and "99000OWN" in own and sorted(os.listdir(guest_dir))
                  == ["guest.hashes", "score.txt"],
                  "the host killed: the guest's scores alone go into its own score.txt, beside "
                  "its own line (%d lines)\n" % len(own) + errors)
        else:
            check(sorted(os.listdir(guest_dir)) == ["score.txt"] and own == ["99000OWN"],
                  name + " killed: nothing written in the guest's directory")


def another_version():
    """A guest of another version is refused, said on both sides, and the host waits on for one
    of its own version."""
    with tempfile.TemporaryDirectory() as directory:
        host, place = start_host(directory, 10, 1, "1.0")
        guest = start_guest(directory, place, 10, "0.9")
        guest_status, guest_errors = finish(guest)
        said = "The host plays Tamborel 1.0 and the guest Tamborel 0.9; both need the same version."
        refused, host_errors = wait_for_line(host, r"was refused: the host plays Tamborel 1\.0 "
                                             r"and the guest Tamborel 0\.9; both need the same "
                                             r"version$")
        check(guest_status == 1 and said in guest_errors and refused and host.poll() is None,
              "another version is refused clearly on both sides, and the host waits on\n"
              + host_errors + guest_errors)
        same = start_guest(directory, place, 10, "1.0")
        same_status, same_errors = finish(same)
        host_status, more_errors = finish(host)
        check(same_status == 0 and host_status == 0 and "played" in same_errors,
              "then a guest of the same version plays with the host\n" + more_errors + same_errors)


same_screens(0, 0, 120, 1)
same_screens(50, 20, 120, 60)
same_screens(150, 50, 120, 120)
playing_ahead()
one_side_killed(kill_host=False)
one_side_killed(kill_host=True)
another_version()
print("%d passed, %d failed" % (len(passed), len(failures)))
sys.exit(1 if failures else 0)
