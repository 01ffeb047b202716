"""One relay on four loops, on 127.0.0.1: pairs meet whichever loops their two connections came
to (a joiner is taken to its room's loop), the limits by address hold across the loops, and
/status tells the loops, rooms and refusals.
    python3 tests/network_peer/relay_loops.py RELAY_PROGRAM"""
import os
import select
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from relay_client import (  # noqa: E402
    connect, open_room, receive, send, start_relay, status, stop, tcp)

RELAY = os.path.abspath(sys.argv[1])
failures = []


def check(what, ok):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)



def ended_soon(sockets, expected, seconds=4):
    """How many of `sockets` the relay closes, waiting until `expected` are or `seconds` pass."""
    ended = set()
    deadline = time.monotonic() + seconds
    while len(ended) < expected and time.monotonic() < deadline:
        ready, _, _ = select.select([s for s in sockets if s not in ended], [], [],
                                    max(0.01, deadline - time.monotonic()))
        for s in ready:
            try:
                if not s.recv(1):
                    ended.add(s)
            except OSError:
                ended.add(s)
    return len(ended)


def main():
    relay, port = start_relay(RELAY, "--threads", "4", stderr=open(os.devnull, "w"))
    try:
        check("the status tells four loops", status(port)["loops"] == 4)
        # Each connection from its own port: the kernel spreads them over the loops.
        pairs = []
        for i in range(40):
            source = "127.0.3.%d" % (1 + i)
            a, code = open_room(port, source)
            b = code and connect(port, "/join/" + code, source="127.0.4.%d" % (1 + i))
            pairs.append((a, b, code))
        check("40 pairs meet", all(a and b and code for a, b, code in pairs))
        check("their codes tell all four loops", len({code[0] for _, _, code in pairs if code}) >= 4)
        for i, (a, b, _) in enumerate(pairs):
            send(a, b"a%d" % i)
            send(b, b"b%d" % i)
        check("each pair's messages reach only its partner",
              all(receive(b) == (2, b"a%d" % i) and receive(a) == (2, b"b%d" % i)
                  for i, (a, b, _) in enumerate(pairs)))
        check("the status counts the rooms", status(port)["rooms"] == 40)

        # One address's rooms, its connections coming to every loop.
        held = [open_room(port, "127.0.5.1") for _ in range(8)]
        check("an address opens its 8 rooms", all(code for _, code in held))
        extra, code = open_room(port, "127.0.5.1")
        check("its 9th room is refused, whatever loop it came to",
              code is None and extra is not None and status(port)["refusals"]["too_many_rooms"] == 1)
        before = status(port)["connections"]
        more = [tcp(port, "127.0.6.1") for _ in range(20)]
        ended = ended_soon(more, 4)
        check("an address holds 16 connections across the loops: %d of 20 refused" % ended,
              ended == 4 and status(port)["connections"] == before + 16)
        send(held[0][0], b"x")  # a wrong code from another address, for the count
        connect(port, "/join/0000000000", source="127.0.7.1")
        refusals = status(port)["refusals"]
        check("the status counts the refusals by reason",
              refusals["too_many_rooms"] == 1 and refusals["no_such_room"] >= 1)
        for s in [s for s in more if s] + [s for pair in pairs for s in pair[:2] if s] + \
                [s for s, _ in held if s]:
            s.close()
    finally:
        stop(relay)
    print("%d failed" % len(failures) if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
