"""Two relays behind a real HAProxy on 127.0.0.1, with a configuration written from the
repository's deploy/haproxy.cfg (its ports changed to free ones): rooms made and joined through
the balancer, each pair's messages reaching only its partner; one relay stopped mid-way, its
rooms ending calmly while the other's go on, and new rooms going to the one left.
    python3 tests/network_peer/relay_balancer.py RELAY_PROGRAM [HAPROXY_PROGRAM]"""
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from relay_client import (  # noqa: E402
    close_said, connect, open_room, receive, send, start_relay, status, stop)

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
RELAY = os.path.abspath(sys.argv[1])
HAPROXY = sys.argv[2] if len(sys.argv) > 2 else (shutil.which("haproxy") or "/usr/sbin/haproxy")
ROOMS = 50
failures = []


def check(what, ok):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)


def free_port():
    with socket.socket() as s:
        s.bind(("0.0.0.0", 0))  # free on every address, as the relay binds it
        return s.getsockname()[1]


def written_config(front, a, b):
    with open(os.path.join(SOURCE, "deploy", "haproxy.cfg")) as f:
        text = f.read()
    for old, new in (("maxconn 50000", "maxconn 2000"), ("bind :7420", "bind 127.0.0.1:%d" % front),
                     ("127.0.0.1:7421", "127.0.0.1:%d" % a), ("127.0.0.1:7422", "127.0.0.1:%d" % b)):
        assert old in text, old
        text = text.replace(old, new)
    return text



def wait_for(what, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        got = what()
        if got:
            return got
        time.sleep(0.05)  # polling what can be seen, within the deadline
    return None


def source(i):
    return "127.0.%d.%d" % (1 + i // 200, 1 + i % 200)


def make_pairs(front, first, count):
    pairs = []
    for i in range(first, first + count):
        a, code = open_room(front, source(i))
        b = code and connect(front, "/join/" + code, source=source(i))
        pairs.append((a, b, code))
    return pairs


def only_partners(pairs, tag):
    """Each side's message reaches its partner, and nothing else does."""
    for i, (a, b, _) in enumerate(pairs):
        send(a, b"%s a%d" % (tag, i))
        send(b, b"%s b%d" % (tag, i))
    for i, (a, b, _) in enumerate(pairs):
        if receive(b) != (2, b"%s a%d" % (tag, i)) or receive(a) != (2, b"%s b%d" % (tag, i)):
            return False
    return True


def main():
    front, port_a, port_b = free_port(), free_port(), free_port()
    more = ["--rooms-per-address", "1000", "--threads", "2"]
    relay_a, _ = start_relay(RELAY, "--code-prefix", "A", *more, port=port_a)
    relay_b, _ = start_relay(RELAY, "--code-prefix", "B", *more, port=port_b)
    folder = tempfile.mkdtemp()
    config = os.path.join(folder, "haproxy.cfg")
    with open(config, "w") as f:
        f.write(written_config(front, port_a, port_b))
    balancer = subprocess.Popen([HAPROXY, "-db", "-f", config], stdout=subprocess.DEVNULL)
    try:
        check("the relays tell their status", status(port_a) and status(port_b)
              and status(port_a)["code_prefix"] == "A")
        check("the balancer answers", wait_for(lambda: status(front)) is not None)

        pairs = make_pairs(front, 0, ROOMS)
        codes = [code for _, _, code in pairs]
        check("%d rooms made and joined through the balancer" % ROOMS,
              all(a and b and code for a, b, code in pairs))
        on_a = [p for p in pairs if p[2] and p[2].startswith("A")]
        on_b = [p for p in pairs if p[2] and p[2].startswith("B")]
        check("new rooms go to both relays (%d and %d)" % (len(on_a), len(on_b)),
              on_a and on_b and len(on_a) + len(on_b) == ROOMS and len(set(codes)) == ROOMS)
        check("each pair's messages reach only its partner", only_partners(pairs, b"one"))
        check("each relay counts its own rooms",
              status(port_a)["rooms"] == len(on_a) and status(port_b)["rooms"] == len(on_b))

        relay_a.send_signal(signal.SIGTERM)
        check("the stopped relay's rooms end calmly",
              all(close_said(a) == (1001, "the relay is stopping") for a, _, _ in on_a))
        check("the stopped relay ends", relay_a.wait(30) == 0)
        check("the other relay's rooms go on", only_partners(on_b, b"two"))
        later = make_pairs(front, ROOMS, 10)
        check("new rooms go to the relay left",
              all(a and b and code and code.startswith("B") for a, b, code in later))
        check("and their messages reach their partners", only_partners(later, b"three"))
        for a, b, _ in pairs + later:
            for s in (a, b):
                if s:
                    s.close()
    finally:
        balancer.terminate()
        balancer.wait(30)
        for relay in (relay_a, relay_b):
            if relay.poll() is None:
                stop(relay)
        shutil.rmtree(folder)
    print("%d failed" % len(failures) if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
