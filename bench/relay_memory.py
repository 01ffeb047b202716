"""`make bench`'s figure of the relay's memory under readers that stall: rooms on 127.0.0.1 whose
joiner never reads while the creator sends 16 KiB messages at the allowed rate; the relay's peak
resident memory against its budgets, each connection's and the whole relay's (--memory-mib).
Figures to read; nothing here passes or fails.
    python3 bench/relay_memory.py RELAY_PROGRAM"""
import os
import resource
import socket
import sys
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(SOURCE, "tests", "network_peer"))
from relay_client import (  # noqa: E402
    connect, frame, memory_kib, open_room, send_to_stalled, start_relay, stop)

RELAY = os.path.abspath(sys.argv[1])
PER_CONNECTION_KIB = 256
HARD = resource.getrlimit(resource.RLIMIT_NOFILE)[1]
resource.setrlimit(resource.RLIMIT_NOFILE, (HARD, HARD))


def attack(port, addresses, rooms_each, seconds):
    """Stalled rooms from `addresses` creators (and as many joiners); sends for `seconds`."""
    rooms = []
    for creator in range(addresses):
        for _ in range(rooms_each):
            a, code = open_room(port, "127.0.%d.%d" % (10 + creator // 200, 1 + creator % 200))
            b = code and connect(port, "/join/" + code,
                                 source="127.0.%d.%d" % (20 + creator // 200, 1 + creator % 200))
            if b:
                b.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
                a.setblocking(False)
                rooms.append((a, b))
    message = frame(b"\x01" * 16 * 1024)
    send_to_stalled(rooms, message, seconds)
    return rooms


def measure(addresses, rooms_each, memory_mib):
    more = ["--rooms-per-address", str(rooms_each)]
    if memory_mib:
        more += ["--memory-mib", str(memory_mib)]
    relay, port = start_relay(RELAY, *more, stderr=open(os.devnull, "w"))
    time.sleep(0.5)  # the idle figure: the relay has just started, nothing is asked of it
    idle, _ = memory_kib(relay.pid)
    rooms = attack(port, addresses, rooms_each, 8)
    _, peak = memory_kib(relay.pid)
    for a, b in rooms:
        a.close()
        b.close()
    time.sleep(2)  # the relay hands freed memory back once a second
    after, _ = memory_kib(relay.pid)
    stop(relay)
    budget = min(len(rooms) * PER_CONNECTION_KIB / 1024, memory_mib or 256)
    print("  %4d stalled rooms from %3d addresses, --memory-mib %-4s  peak %6.1f MiB  (idle %.1f,"
          " budget %.1f MiB: %s), %.1f MiB after they closed"
          % (len(rooms), addresses, memory_mib or "256", peak / 1024, idle / 1024, budget,
             "within" if peak / 1024 <= idle / 1024 + budget + 8 else "PAST IT", after / 1024),
          flush=True)


def main():
    print("relay: memory under readers that stall (16 KiB messages at 250 a second, 8 s; before "
          "the budgets: 4 addresses, 32 rooms, 268 MB):")
    measure(4, 8, None)
    measure(64, 8, None)
    measure(64, 8, 32)
    return 0


if __name__ == "__main__":
    sys.exit(main())
