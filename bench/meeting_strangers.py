"""The meeting's time, from the guest's start to both games agreeing, with no one else at the host's
door and with 100 strangers connected there, misbehaving as they can: silent, half a request,
a handshake and no hello, endless fragments, junk, and connections opened and dropped again and
again. Figures to read, on 127.0.0.1.
    python3 meeting_strangers.py BUILD_DIRECTORY"""
import os
import random
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "network_peer"))
import hostile_client as ws  # noqa: E402
from watched_program import Program  # noqa: E402

PEER = os.path.join(os.path.abspath(sys.argv[1]), "tamborel_net_peer")
MEETINGS = 7
STRANGERS = 100


def stranger(port, path, kind, stop, rng):
    """One misbehaving connection, renewed whenever the host closes it, until told to stop."""
    while not stop.is_set():
        try:
            if kind == "silent":
                s = ws.connect(port)
            elif kind == "half a request":
                s = ws.connect(port)
                s.sendall(b"GET " + path.encode() + b" HTTP/1.1\r\nHost: x")
            elif kind == "no hello":
                s = ws.handshake(port, path)
            elif kind == "fragments":
                s = ws.handshake(port, path)
                if s:
                    s.sendall(ws.frame(b"\x01", final=False))
            else:  # junk, again and again
                s = ws.connect(port)
                s.sendall(rng.randbytes(200))
            while s and not stop.is_set():
                if kind == "fragments":
                    s.sendall(ws.frame(b"", opcode=0, final=False))
                if ws.closed(s, 0.05):
                    break
            if s:
                s.close()
        except OSError:
            stop.wait(0.05)


def one_meeting(host, work, number):
    directory = os.path.join(work, "guest%d" % number)
    os.makedirs(directory)
    started = time.monotonic()
    guest = Program([PEER, "--join", host.address, "--seed", "2", "--seconds", "0.5", "--hashes",
                     "hashes"], directory, dict(os.environ, TMPDIR=work))
    met = guest.wait_for(r"delay \d+ frames", 120)
    seconds = time.monotonic() - started
    guest.finish()
    return seconds if met else None


def meetings(strangers):
    times = []
    with tempfile.TemporaryDirectory() as work:
        for number in range(MEETINGS):
            host_dir = os.path.join(work, "host%d" % number)
            os.makedirs(host_dir)
            host = Program([PEER, "--host", "--seed", "1", "--seconds", "0.5", "--hashes",
                            "hashes"], host_dir, dict(os.environ, TMPDIR=work))
            found = host.wait_for(r"address: (\S+)", 30)
            host.address = found.group(1)
            _, port, code = ws.split_address(host.address)
            stop = threading.Event()
            kinds = ["silent", "half a request", "no hello", "fragments", "junk"]
            threads = [threading.Thread(target=stranger, daemon=True,
                                        args=(port, "/" + code, kinds[i % len(kinds)], stop,
                                              random.Random(i)))
                       for i in range(strangers)]
            for thread in threads:
                thread.start()
            if strangers:
                time.sleep(1)  # the strangers in place before the guest comes, not a wait on them
            times.append(one_meeting(host, work, number))
            stop.set()
            host.finish(60)
            for thread in threads:
                thread.join(10)
    return times


def main():
    for strangers in (0, STRANGERS):
        times = meetings(strangers)
        met = [t for t in times if t is not None]
        median = statistics.median(met) * 1000 if met else float("nan")
        print("%-58s %8.1f ms   (%d of %d met; slowest %.1f ms)"
              % ("meeting: guest start to agreed, %d strangers at the door" % strangers, median,
                 len(met), len(times), max(met) * 1000 if met else float("nan")))


main()
