"""`make bench`'s network figures. Two headless games kept in step with real time, as the window
is, play over 127.0.0.1 through a proxy that delays what it carries, typing keys that lead to
play and play it. First in lockstep (--rollback-frames 0): the time from the frame that takes a
key to the frame that shows it, against a game alone. Then playing ahead (the default): in play,
a key to its own player's screen and to the other's, the times play was taken back and the
frames played again, the longest replay, and the CPU against lockstep; the stalls per minute
with a jittered round trip. Then the relay with 1,000 open rooms (tools/relay_load.py), and its
memory under readers that stall against its budgets (bench/relay_memory.py), and on several
loops and behind HAProxy (bench/relay_threads.py).
Figures to read; nothing here passes or fails.
    python3 bench/network.py BUILD_DIRECTORY"""
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(SOURCE, "tests", "network_peer"))
from delaying_proxy import DelayingProxy  # noqa: E402

BUILD = os.path.abspath(sys.argv[1])
PEER = os.path.join(BUILD, "tamborel_net_peer")
RELAY = os.path.join(BUILD, "tamborel-relay")
SECONDS = 15         # of game time for each key-to-screen figure
STALL_SECONDS = 30   # for the stalls
WARM_UP = 120        # frames left out at the start ...
TAIL = 2 * 240 + 2   # ... and at the end, where the first to end leaves the other alone
FRAME_MS = 1000 / 60
TIME_LIMIT = 300
FIGURES = re.compile(r"figures rollbacks (\d+) replayed (\d+) replay_ms ([\d.]+) "
                     r"longest_ms ([\d.]+) waited (\d+) leaves (\d+) again (\d+) cpu_ms ([\d.]+)")


def peer(directory, *options):
    return subprocess.Popen([PEER, "--paced", "--keys", "moves", "--timings", "timings",
                             "--key-times", "keys", *options], cwd=directory,
                            stderr=subprocess.PIPE, text=True,
                            env=dict(os.environ, TMPDIR=directory))


def host_port(host):
    """The port the host listens on, and the code it gives."""
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        line = host.stderr.readline()
        if not line:
            break
        found = re.search(r"address: \S*:(\d+)/(\S+)", line)
        if found:
            return int(found.group(1)), found.group(2)
    host.kill()
    raise RuntimeError("the host did not tell its address")


def finish(process):
    try:
        _, errors = process.communicate(timeout=TIME_LIMIT)
    except subprocess.TimeoutExpired:
        process.kill()
        _, errors = process.communicate()
    return errors


class Side:
    """What one game of a pair wrote: its delays, each live frame's (real, game, in play) start,
    the key times and its figures."""

    def __init__(self, directory, errors):
        with open(os.path.join(directory, "timings")) as f:
            self.page_delay, self.play_delay = map(int, f.readline().split()[1:3])
            self.frames = [tuple(map(float, line.split())) for line in f]
        self.own, self.shown = {}, {}
        keys = os.path.join(directory, "keys")
        if os.path.exists(keys):
            with open(keys) as f:
                for line in f:
                    kind, entry, frame, real = line.split()
                    (self.own if kind == "own" else self.shown)[int(entry)] = (int(frame),
                                                                              float(real))
        found = FIGURES.search(errors)
        self.figures = [float(x) for x in found.groups()] if found else None

    def steady(self):
        return self.frames[WARM_UP:len(self.frames) - TAIL]

    def seconds(self):
        return (self.frames[-1][0] - self.frames[0][0]) / 1000


def play_pair(round_trip_ms, jitter_ms, seconds, *options):
    """Both sides; the proxy holds each way for half the round trip."""
    with tempfile.TemporaryDirectory() as host_dir, tempfile.TemporaryDirectory() as guest_dir:
        host = peer(host_dir, "--host", "--seed", "1", "--seconds", str(seconds), "--delay", "1",
                    *options)
        port, code = host_port(host)
        proxy = None
        if round_trip_ms:
            proxy = DelayingProxy(port, round_trip_ms / 2000, jitter_ms / 2000, round_trip_ms)
            port = proxy.port
        guest = peer(guest_dir, "--join", "127.0.0.1:%d/%s" % (port, code), "--seed", "2",
                     "--seconds", str(seconds), *options)
        host_errors = finish(host)
        guest_errors = finish(guest)
        if proxy:
            proxy.stop()
        return Side(host_dir, host_errors), Side(guest_dir, guest_errors)


def play_alone(seconds):
    with tempfile.TemporaryDirectory() as directory:
        errors = finish(peer(directory, "--alone", "--seed", "1", "--seconds", str(seconds)))
        return Side(directory, errors)


def spread(spans):
    if len(spans) < 2:
        return float("nan"), float("nan")
    return statistics.median(spans), statistics.quantiles(spans, n=20)[-1]


def key_to_screen(delay, frames):
    """Median and 95th percentile (ms): a key taken at frame F is played at F + delay and shown
    at the frame after."""
    return spread([frames[i + delay + 1][0] - frames[i][0]
                   for i in range(len(frames) - delay - 1)])


def settled_in_play(side):
    """Whether each live frame was in play past its first page delay: keys taken earlier still
    enter where the page's longer delay had promised nothing else would."""
    settled, since = [], 0
    for start in side.frames:
        since = since + 1 if start[2] else 0
        settled.append(since > side.page_delay)
    return settled


def own_key_in_play(side):
    """A key of this side taken in play at frame F, entering at E, shows at frame E + 1."""
    frames, settled = side.frames, settled_in_play(side)
    return spread([frames[entry + 1][0] - frames[frame][0]
                   for entry, (frame, _) in side.own.items()
                   if WARM_UP <= frame and entry + 1 < len(frames) - TAIL and settled[frame]])


def other_key_in_play(sender, receiver):
    """From the frame that took a key on one side to the picture with it on the other (steady
    clock, the same machine)."""
    settled = settled_in_play(sender)
    return [receiver.shown[entry][1] - real for entry, (frame, real) in sender.own.items()
            if entry in receiver.shown and WARM_UP <= frame < len(sender.frames) - TAIL
            and settled[frame]]


def stalls_per_minute(frames, where=lambda i: True):
    """A stall: a frame at which real time fell over one frame further behind game time. A
    frame's start follows the sleep that waited for the game time of the frame before."""
    count = sum(1 for i in range(1, len(frames) - 1)
                if (frames[i + 1][0] - frames[i][0]) - (frames[i][1] - frames[i - 1][1]) > FRAME_MS
                and where(i))
    minutes = (frames[-1][0] - frames[0][0]) / 60000
    return count / minutes


def in_play_stalls(side):
    """Stalls within play, then those where play is left (it waits for the other's last keys)
    or on the pages."""
    frames = side.steady()
    in_play = lambda i: frames[i][2] and frames[i + 1][2]  # noqa: E731
    return (stalls_per_minute(frames, in_play),
            stalls_per_minute(frames, lambda i: not in_play(i)))


def cpu_percent(side):
    return side.figures[7] / 10 / side.seconds() if side.figures else float("nan")


def lockstep_figures():
    print("network, lockstep (--rollback-frames 0): key to screen, two games in step with real"
          " time over 127.0.0.1 (%d s each)" % SECONDS)
    print("  %-22s %6s %10s %10s %8s" % ("round trip", "delay", "median", "95 %", "CPU"))
    alone = play_alone(SECONDS)
    median, high = key_to_screen(0, alone.steady())
    print("  %-22s %4d f %7.1f ms %7.1f ms" % ("local game (alone)", 0, median, high))
    cpu = {}
    for round_trip in (0, 50, 100):
        host, guest = play_pair(round_trip, 0, SECONDS, "--rollback-frames", "0")
        median, high = key_to_screen(host.page_delay, host.steady())
        cpu[round_trip] = (cpu_percent(host) + cpu_percent(guest)) / 2
        print("  %-22s %4d f %7.1f ms %7.1f ms %6.1f %%"
              % ("%d ms" % round_trip, host.page_delay, median, high, cpu[round_trip]))
    return cpu


def rollback_figures(lockstep_cpu):
    print("network, playing ahead (the default): in play, %d s each; a key to its own player's"
          " screen (target: within a frame of alone, 33 ms; past the first page delay of play)"
          " and to the other's (target: half the round trip and two frames)" % SECONDS)
    print("  %-10s %6s %17s %17s %9s %9s %9s %10s" % (
        "round trip", "delay", "own key med/95%", "other's med/95%", "rollbacks", "replayed",
        "longest", "CPU"))
    for round_trip in (0, 50, 100, 200):
        host, guest = play_pair(round_trip, 0, SECONDS)
        if not host.figures or not guest.figures:
            print("  %d ms: no figures" % round_trip)
            continue
        own_host, own_guest = own_key_in_play(host), own_key_in_play(guest)
        others = other_key_in_play(host, guest) + other_key_in_play(guest, host)
        other = spread(others)
        minutes = (host.seconds() + guest.seconds()) / 120
        rollbacks = (host.figures[0] + guest.figures[0]) / 2 / minutes
        replayed = (host.figures[1] + guest.figures[1]) / 2 / (minutes * 60)
        longest = max(host.figures[3], guest.figures[3])
        cpu = (cpu_percent(host) + cpu_percent(guest)) / 2
        before = lockstep_cpu.get(round_trip)
        print("  %-10s %4d f %7.1f/%5.1f ms %7.1f/%5.1f ms %6.0f/min %7.1f/s %6.2f ms %5.1f %%%s"
              % ("%d ms" % round_trip, host.play_delay, (own_host[0] + own_guest[0]) / 2,
                 max(own_host[1], own_guest[1]), other[0], other[1], rollbacks, replayed,
                 longest, cpu, "" if before is None else " (lockstep %.1f %%)" % before))
    for delay in (0, 2):
        host, guest = play_pair(100, 0, SECONDS, "--input-delay", str(delay))
        own_host, own_guest = own_key_in_play(host), own_key_in_play(guest)
        other = spread(other_key_in_play(host, guest) + other_key_in_play(guest, host))
        minutes = (host.seconds() + guest.seconds()) / 120
        print("  100 ms, input delay %d f: own key %.1f ms, other's %.1f ms, %.0f rollbacks/min,"
              " %.1f frames replayed/s, longest %.2f ms"
              % (delay, (own_host[0] + own_guest[0]) / 2, other[0],
                 (host.figures[0] + guest.figures[0]) / 2 / minutes,
                 (host.figures[1] + guest.figures[1]) / 2 / (minutes * 60),
                 max(host.figures[3], guest.figures[3])))
    host, guest = play_pair(100, 30, STALL_SECONDS)
    alone = play_alone(STALL_SECONDS)
    (host_play, host_out), (guest_play, guest_out) = in_play_stalls(host), in_play_stalls(guest)
    print("network: stalls per minute (real time falling a frame behind game time) at 100 +- 30 ms"
          " round trip, playing ahead: in play host %.1f, guest %.1f; leaving play or on a page"
          " host %.1f, guest %.1f, at %.1f times play was left a minute (alone: %.1f)"
          % (host_play, guest_play, host_out, guest_out,
             host.figures[5] / host.seconds() * 60, stalls_per_minute(alone.steady())))


def main():
    for program in (PEER, RELAY):
        if not os.access(program, os.X_OK):
            print("network figures not measured: no %s (build it)" % program)
            return 0
    rollback_figures(lockstep_figures())
    print("relay: 1,000 open rooms, each game sending 60 messages a second:", flush=True)
    subprocess.run([sys.executable, os.path.join(SOURCE, "tools", "relay_load.py"), RELAY,
                    "1000", "10"], check=False)
    subprocess.run([sys.executable, os.path.join(SOURCE, "bench", "relay_memory.py"), RELAY],
                   check=False)
    subprocess.run([sys.executable, os.path.join(SOURCE, "bench", "relay_threads.py"), RELAY],
                   check=False)
    return 0


if __name__ == "__main__":
    sys.exit(main())
