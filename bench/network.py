"""`make bench`'s network figures. Two headless games kept in step with real time, as the window
is, play over 127.0.0.1 through a proxy that delays what it carries: the time from the frame
that takes a key to the frame that shows it, against a game alone, and the stalls per minute
with a jittered round trip. Then the relay with 1,000 open rooms (tools/relay_load.py).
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
SECONDS = 20         # of game time for each key-to-screen figure
STALL_SECONDS = 60   # for the stalls
WARM_UP = 120        # frames left out at the start ...
TAIL = 2 * 240 + 2   # ... and at the end, where the first to end leaves the other alone
FRAME_MS = 1000 / 60
TIME_LIMIT = 300


def peer(directory, *options):
    return subprocess.Popen([PEER, "--paced", "--hashes", "hashes", "--timings", "timings",
                             *options], cwd=directory, stderr=subprocess.PIPE, text=True,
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
        process.communicate(timeout=TIME_LIMIT)
    except subprocess.TimeoutExpired:
        process.kill()
        process.communicate()


def read_timings(directory):
    """The delay in frames, and each frame's (real, game) start in ms."""
    with open(os.path.join(directory, "timings")) as f:
        delay = int(f.readline().split()[1])
        frames = [tuple(map(float, line.split())) for line in f]
    return delay, frames[WARM_UP:len(frames) - TAIL]


def play_pair(round_trip_ms, jitter_ms, seconds):
    """Both sides' timings; the proxy holds each way for half the round trip."""
    with tempfile.TemporaryDirectory() as host_dir, tempfile.TemporaryDirectory() as guest_dir:
        host = peer(host_dir, "--host", "--seed", "1", "--seconds", str(seconds), "--delay", "1")
        port, code = host_port(host)
        proxy = None
        if round_trip_ms:
            proxy = DelayingProxy(port, round_trip_ms / 2000, jitter_ms / 2000, round_trip_ms)
            port = proxy.port
        guest = peer(guest_dir, "--join", "127.0.0.1:%d/%s" % (port, code), "--seed", "2",
                     "--seconds", str(seconds))
        finish(host)
        finish(guest)
        if proxy:
            proxy.stop()
        return read_timings(host_dir), read_timings(guest_dir)


def play_alone(seconds):
    with tempfile.TemporaryDirectory() as directory:
        finish(peer(directory, "--alone", "--seed", "1", "--seconds", str(seconds)))
        return read_timings(directory)


def key_to_screen(delay, frames):
    """Median and 95th percentile (ms): a key taken at frame F is played at F + delay and shown
    at the frame after."""
    spans = [frames[i + delay + 1][0] - frames[i][0] for i in range(len(frames) - delay - 1)]
    return statistics.median(spans), statistics.quantiles(spans, n=20)[-1]


def stalls_per_minute(frames):
    """A stall: a frame at which real time fell over one frame further behind game time. A
    frame's start follows the sleep that waited for the game time of the frame before."""
    count = sum(1 for i in range(1, len(frames) - 1)
                if (frames[i + 1][0] - frames[i][0]) - (frames[i][1] - frames[i - 1][1]) > FRAME_MS)
    minutes = (frames[-1][0] - frames[0][0]) / 60000
    return count / minutes


def main():
    for program in (PEER, RELAY):
        if not os.access(program, os.X_OK):
            print("network figures not measured: no %s (build it)" % program)
            return 0
    print("network: key to screen, two games in step with real time over 127.0.0.1 (%d s each)"
          % SECONDS)
    print("  %-22s %6s %10s %10s" % ("round trip", "delay", "median", "95 %"))
    rows = [("local game (alone)", play_alone(SECONDS))]
    for round_trip in (0, 50, 100):
        rows.append(("%d ms" % round_trip, play_pair(round_trip, 0, SECONDS)[0]))
    for name, (delay, frames) in rows:
        median, high = key_to_screen(delay, frames)
        print("  %-22s %4d f %7.1f ms %7.1f ms" % (name, delay, median, high))
    alone = stalls_per_minute(play_alone(STALL_SECONDS)[1])
    (delay, host), (_, guest) = play_pair(100, 30, STALL_SECONDS)
    print("network: stalls per minute (real time falling a frame behind game time) at 100 +- 30 ms"
          " round trip, delay %d f: host %.1f, guest %.1f (alone: %.1f)"
          % (delay, stalls_per_minute(host), stalls_per_minute(guest), alone))
    print("relay: 1,000 open rooms, each game sending 60 messages a second:", flush=True)
    subprocess.run([sys.executable, os.path.join(SOURCE, "tools", "relay_load.py"), RELAY,
                    "1000", "10"], check=False)
    return 0


if __name__ == "__main__":
    sys.exit(main())
