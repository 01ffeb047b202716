"""The relay on 127.0.0.1: rooms by code, forwarding within the pair only, its limits, idle
rooms dropped, and a flood of connections and junk while a pair of games keeps playing.
    python3 relay.py RELAY_PROGRAM PEER_PROGRAM"""
import os
import re
import socket
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lockstep_checks import fault_said, first_difference  # noqa: E402
from relay_client import (CODE, closed, connect, frame, open_room, receive, send,  # noqa: E402
                          tcp, upgrade_request)
import relay_client  # noqa: E402

RELAY, PEER = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
passed, failures = [], []
SCRATCH = tempfile.TemporaryDirectory()
ENVIRONMENT = dict(os.environ, TMPDIR=SCRATCH.name)


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    (passed if condition else failures).append(what)


def start_relay(*more):
    return relay_client.start_relay(RELAY, *more)


stop = relay_client.stop


def rooms_and_forwarding():
    relay, port = start_relay()
    a, code = open_room(port)
    _, other_code = open_room(port)
    check(code is not None and CODE.match(code) and other_code != code,
          "a new room has a code of ten characters, another room another: %s" % code)
    b = connect(port, "/join/" + code)
    check(b is not None, "the second game joins the room by its code")
    send(b, b"\x01\x08hello")
    got_a = receive(a)
    send(a, b"\x01\x08back")
    got_b = receive(b)
    check(got_a == (2, b"\x01\x08hello") and got_b == (2, b"\x01\x08back"),
          "each one's messages reach the other")
    third = connect(port, "/join/" + code)
    check(third is None or closed(third), "a third game is refused")
    d, code_d = open_room(port)
    e = connect(port, "/join/" + code_d)
    send(a, b"for b only")
    send(d, b"for e")
    check(receive(e) == (2, b"for e") and receive(b) == (2, b"for b only"),
          "a message goes to its own pair only")
    for path in ["/join/ZZZZZZZZZZ", "/join/" + code.lower(), "/join/", "/", "/new/x"]:
        s = connect(port, path)
        check(s is None or closed(s), "no room at %s" % path)
    send(a, b"x" * 20000)
    check(closed(a) and closed(b), "an oversized message closes that connection, and its room")
    send(d, b"text", opcode=1)
    check(closed(d) and closed(e), "a text message from a game closes the connection")
    f, code_f = open_room(port)
    g = connect(port, "/join/" + code_f)
    for _ in range(3000):
        if not send(f, b"\x01\x08spam"):
            break
    check(closed(g, 20), "a connection sending past its rate is closed, and its room")
    h, _ = open_room(port)
    check(h is not None and relay.poll() is None, "the relay serves on")
    stop(relay)


def limits():
    relay, port = start_relay("--rooms-per-address", "3", "--idle-seconds", "2")
    rooms = [open_room(port) for _ in range(4)]
    check(all(code for _, code in rooms[:3]) and rooms[3][1] is None,
          "an address holds three rooms, not a fourth")
    check(all(closed(s) for s, _ in rooms[:3]), "rooms where nothing comes are dropped")
    s, code = open_room(port)
    check(code is not None, "a dropped room's place is free again")
    check(closed(s), "and that room is dropped when idle too")
    late = connect(port, "/join/" + code)
    check(late is None or closed(late), "a dropped room cannot be joined")
    stop(relay)


def flood(port, until, playing):
    """Junk of every kind at the relay, from many connections at once."""
    held = []
    kinds = [b"\x00" * 64, b"GET / HTTP/1.1\r\n\r\n", b"GET /new HTTP/1.1\r\nUpgrade: x\r\n\r\n",
             os.urandom(2000), b"GET /join/0000000000 HTTP/1.1\r\n"]
    count = 0
    while time.monotonic() < until and count < 3000 and playing():
        try:
            s = socket.create_connection(("127.0.0.1", port), timeout=2)
            s.sendall(kinds[count % len(kinds)])
            held.append(s)
            count += 1
            if count % 7 == 0:
                # A join with a wrong code and a message after it, sent without waiting for the
                # answer (the relay slows wrong codes), from an address of its own.
                w = tcp(port, "127.0.0.3", timeout=2)
                w.sendall(upgrade_request("/join/" + "A" * 10) + frame(os.urandom(100)))
                held.append(w)
        except OSError:
            pass
        if len(held) > 200:
            for s in held[:100]:
                s.close()
            del held[:100]
    for s in held:
        s.close()
    return count


def pair_under_flood():
    # Headless games play as fast as they can: far past a real game's 61 messages a second.
    relay, port = start_relay("--rooms-per-address", "64", "--messages-per-second", "1000000")
    with tempfile.TemporaryDirectory() as host_dir, tempfile.TemporaryDirectory() as guest_dir:
        host = subprocess.Popen(
            [PEER, "--host", "--relay", "127.0.0.1:%d" % port, "--seed", "1", "--seconds",
             "1200", "--delay", "30", "--hashes", "host.hashes"],
            cwd=host_dir, stderr=subprocess.PIPE, text=True, env=ENVIRONMENT)
        address = None
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline and address is None:
            line = host.stderr.readline()
            found = re.search(r"address: (ws://\S+)", line)
            if found:
                address = found.group(1)
            if not line:
                break
        check(address is not None and "/join/" in address, "the host gets a room: %s" % address)
        guest = subprocess.Popen(
            [PEER, "--join", address or "", "--seed", "2", "--seconds", "1200", "--hashes",
             "guest.hashes"], cwd=guest_dir, stderr=subprocess.PIPE, text=True, env=ENVIRONMENT)
        threads = []
        counts = []
        until = time.monotonic() + 4
        for _ in range(4):
            t = threading.Thread(target=lambda: counts.append(
                flood(port, until, lambda: host.poll() is None and guest.poll() is None)))
            t.start()
            threads.append(t)
        for t in threads:
            t.join(60)
        _, host_errors = host.communicate(timeout=300)
        _, guest_errors = guest.communicate(timeout=300)
        with open(os.path.join(host_dir, "host.hashes")) as f:
            host_hashes = f.read().split()
        with open(os.path.join(guest_dir, "guest.hashes")) as f:
            guest_hashes = f.read().split()
        check(sum(counts) > 500,
              "%d junk connections came while the pair played" % sum(counts))
        check(host.returncode == 0 and guest.returncode == 0
              and not fault_said(host_errors + guest_errors) and len(host_hashes) > 40000
              and first_difference(host_hashes, guest_hashes) is None,
              "the pair played on through the relay, the same screen at every one of %d frames"
              % len(host_hashes) + "\n" + host_errors + guest_errors)
        s, code = open_room(port)
        check(code is not None and relay.poll() is None, "after the flood the relay serves on")
    stop(relay)


rooms_and_forwarding()
limits()
pair_under_flood()
print("%d passed, %d failed" % (len(passed), len(failures)))
sys.exit(1 if failures else 0)
