"""The relay against strangers on 127.0.0.1: readers that stall, endless empty fragments, a frame
that declares 100 MB, faults of every kind, descriptors running out, wrong room codes, its memory
budget, rooms that wait for their games to come back, a stop by signal; each time the relay holds, says why it closed what it closed, and a real
pair still meets.
    python3 relay_guard.py RELAY_PROGRAM [TEST...]"""
import os
import select
import socket
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from relay_client import (close_of, close_said, connect, cpu_seconds, frame, memory_kib,  # noqa: E402
                          open_room, read_frame, receive, send, send_to_stalled, start_relay,
                          stop, tcp)

RELAY = os.path.abspath(sys.argv[1])
passed, failures = [], []
KIB = 1024
PER_CONNECTION_BUDGET = 256 * KIB
OTHER_LINK_BROKE = 4001
COME_BACK = 4002  # the other's link broke: the room waits for both at /back/CODE


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    (passed if condition else failures).append(what)


def started(*more, prefix=()):
    """The relay and its port, its log going to a file; None when it would not start."""
    log = tempfile.NamedTemporaryFile("w+", prefix="relay-log-")
    try:
        relay, port = start_relay(RELAY, *more, prefix=prefix, stderr=log)
    except RuntimeError as problem:
        check(False, "the relay starts with %s: %s" % (" ".join(more), problem))
        return None, None, log
    return relay, port, log


def log_lines(log, part):
    log.flush()
    with open(log.name) as f:
        return [line for line in f if part in line]


def pair(port, source="127.0.0.1"):
    """Two games in one room, or (None, None)."""
    a, code = open_room(port, source)
    b = code and connect(port, "/join/" + code, source=source)
    return (a, b) if b else (None, None)


def pair_meets(port, source, seconds=20):
    """Whether a real pair meets and each hears the other, trying again until `seconds` pass."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        a, b = pair(port, source)
        if a and send(a, b"\x01\x08hello") and receive(b) == (2, b"\x01\x08hello") and \
                send(b, b"\x01\x08back") and receive(a) == (2, b"\x01\x08back"):
            a.close()
            b.close()
            return True
        time.sleep(0.2)  # a pace for trying again, not a wait for something to happen
    return False


def cpu_share(relay, seconds):
    """The relay's share of one core over the next `seconds`."""
    before = cpu_seconds(relay.pid)
    time.sleep(seconds)  # the window measured
    return (cpu_seconds(relay.pid) - before) / seconds


def version():
    done = subprocess.run([RELAY, "--version"], capture_output=True, text=True, timeout=30)
    check(done.returncode == 0 and done.stdout.startswith("tamborel-relay "),
          "--version says the version, status 0: %r %d" % (done.stdout, done.returncode))


def stalled_readers():
    """Rooms whose joiner never reads while the creator sends 16 KiB messages at the allowed
    rate: each joiner is dropped with its room at its budget, and the relay's memory stays
    within the budgets."""
    relay, port, log = started()
    if not relay:
        return
    time.sleep(0.5)  # the idle figure: the relay has just started, nothing is asked of it
    idle, _ = memory_kib(relay.pid)
    rooms = []
    for creator in range(4):
        for _ in range(8):
            a, code = open_room(port, "127.0.0.%d" % (2 + creator))
            b = code and connect(port, "/join/" + code, source="127.0.0.%d" % (6 + creator))
            if b:
                b.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
                a.setblocking(False)
                rooms.append((a, b))
    message = frame(b"\x01" * 16 * KIB)
    send_to_stalled(rooms, message, 8)
    _, peak = memory_kib(relay.pid)
    told = [close_said(a, 10) for a, _ in rooms]
    slow = [t for t in told if t and t[0] == OTHER_LINK_BROKE and "slow" in t[1]]
    check(len(rooms) == 32 and len(slow) == len(rooms),
          "each of %d stalled readers is dropped with its room, the other told why: %s"
          % (len(rooms), told[:1]))
    bound = idle + len(rooms) * PER_CONNECTION_BUDGET // KIB + 24 * KIB
    check(peak <= bound, "the relay's peak memory %d KiB stays within %d KiB (idle %d KiB, %d "
          "stalled readers of %d KiB, and 24 MiB)" % (peak, bound, idle, len(rooms),
                                                      PER_CONNECTION_BUDGET // KIB))
    for a, b in rooms:
        a.close()
        b.close()
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline and memory_kib(relay.pid)[0] > idle + 16 * KIB:
        time.sleep(0.2)  # the relay gives its memory back on its own
    now, _ = memory_kib(relay.pid)
    check(now <= idle + 16 * KIB, "after they close the relay holds %d KiB (idle %d KiB)"
          % (now, idle))
    check(len(log_lines(log, "slow")) <= 3, "the log says the slow readers in a line or two")
    stop(relay)


def memory_budget():
    """Past the whole relay's budget new rooms are refused with a reason; joining still works."""
    relay, port, log = started("--memory-mib", "1", "--rooms-per-address", "1000")
    if not relay:
        return
    held, refused = [], None
    for i in range(2000):
        s = connect(port, "/new", source="127.0.1.%d" % (1 + i % 200))
        message = s and read_frame(s)
        if not message or message[0] != 1:
            refused = message and message[0] == 8 and close_of(message[1])
            break
        held.append((s, message[1][5:].decode()))
    check(refused is not None and refused[0] == 1013 and "full" in refused[1] and
          len(held) > 20, "past its budget, after %d rooms, a new room is refused: %s"
          % (len(held), refused))
    b = connect(port, "/join/" + held[-1][1], source="127.0.0.3") if held else None
    check(b is not None and send(b, b"\x01\x08hi") and receive(held[-1][0]) == (2, b"\x01\x08hi"),
          "a room already open is still joined")
    for s, _ in held[:len(held) // 2]:
        s.close()
    deadline = time.monotonic() + 10
    room = None
    while time.monotonic() < deadline and room is None:
        _, room = open_room(port, "127.0.0.4")
    check(room is not None, "once rooms have closed, a new room is given again")
    check(1 <= len(log_lines(log, "budget is spent")) <= 3,
          "the log says the budget is spent in a line or two")
    stop(relay)


def endless_continuations():
    """A non-final frame, then empty continuation frames as fast as they go: closed, the room's
    other player told why, and the relay's CPU not held."""
    relay, port, _ = started()
    if not relay:
        return
    a, b = pair(port)
    check(a is not None, "a pair meets")
    if not a:
        stop(relay)
        return
    a.sendall(frame(b"x", final=False))
    batch = frame(b"", opcode=0, final=False) * 1000
    a.settimeout(1)
    ended = None
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline and ended is None:
        try:
            a.sendall(batch)
        except OSError:
            ended = "send failed"
        if select.select([a], [], [], 0)[0]:
            ended = read_frame(a, 1)
    check(ended is not None, "the connection is closed: %s" % (ended,))
    told = close_said(b, 5)
    check(told is not None and told[0] == OTHER_LINK_BROKE,
          "the room's other player is closed too, and told why: %s" % (told,))
    share = cpu_share(relay, 2)
    check(share < 0.1, "the relay's CPU is not held (%.0f %% of a core)" % (100 * share))
    check(pair_meets(port, "127.0.0.2", 5), "a pair meets afterwards")
    stop(relay)


def huge_frame():
    """A frame that declares 100 MB, and 1000 bytes of it: its sender and the room closed."""
    relay, port, _ = started()
    if not relay:
        return
    a, b = pair(port)
    check(a is not None, "a pair meets")
    if a:
        a.sendall(frame(b"y" * 1000, declared=100_000_000)[:1014])
        own = close_said(a, 5)
        told = close_said(b, 5)
        check(own is not None and own[0] == 1009, "the sender is closed, 1009: %s" % (own,))
        check(told is not None and told[0] == OTHER_LINK_BROKE and "long" in told[1],
              "its partner is closed at once, and told why: %s" % (told,))
    stop(relay)


def raw(payload, first):
    """A masked frame with its first byte given (flags and opcode as they come)."""
    return bytes([first]) + frame(payload)[1:]


# (what is sent, what it is, the close code its sender gets)
FAULTS = [
    (frame(b"text", opcode=1), "a text message", 1003),
    (frame(b"x" * 20000), "a message too long", 1009),
    (frame(b"x" * 9000, final=False) + frame(b"x" * 9000, opcode=0), "a message too long in two "
     "fragments", 1009),
    (bytes([0x82, 5]) + b"hello", "an unmasked frame", 1002),
    (raw(b"x", 0xC2), "a reserved bit", 1002),
    (raw(b"x", 0x83), "an unknown opcode", 1002),
    (frame(b"p", opcode=9, final=False), "a fragmented ping", 1002),
    (frame(b"p" * 126, opcode=9), "a ping too long", 1002),
    (frame(b"x", opcode=0), "a continuation with no start", 1002),
    (frame(b"x", final=False) + frame(b"y"), "a new message inside another", 1002),
    (frame(b"x", final=False) + frame(b"x", opcode=0, final=False) * 700,
     "too many fragments at once", 1008),
    (frame(b"p", opcode=9) * 700, "too many pings at once", 1008),
]


def faults():
    """Every fault closes the sender with its own code and its partner with a reason; a close
    or a dropped link tells the partner which; a ping is answered."""
    relay, port, log = started()
    if not relay:
        return
    for payload, what, code in FAULTS:
        a, b = pair(port, "127.0.0.5")
        if not a:
            check(False, "%s: a pair meets" % what)
            continue
        a.sendall(payload)
        own, told = close_said(a, 5), close_said(b, 5)
        check(own is not None and own[0] == code and told is not None and
              told[0] == OTHER_LINK_BROKE and len(told[1]) > 20,
              "%s: closed with %d (%s), its partner told: %s" % (what, code, own, told))
        a.close()
        b.close()
    a, b = pair(port)
    a.sendall(frame(b"ping!", opcode=9))
    check(read_frame(a) == (10, b"ping!"), "a ping is answered with a pong")
    a.sendall(frame(b"\x03\xe8", opcode=8))
    own, told = close_said(a, 5), close_said(b, 5)
    check(own is not None and own[0] == 1000 and told == (1000, "the other player left"),
          "a close is answered, and its partner told that the other left: %s %s" % (own, told))
    a, b = pair(port)
    a.close()
    told = close_said(b, 5)
    check(told == (COME_BACK, "the other player's link broke"),
          "a link that ends without a close: its partner told, and may come back: %s" % (told,))
    s = connect(port, "/join/ABCDEFGHJK")
    told = s and close_said(s, 5)
    check(told is not None and told[0] == 4004, "a wrong code is told: %s" % (told,))
    check(len(log_lines(log, "")) < 3 * len(FAULTS) + 10, "a line or so each in the log")
    check(pair_meets(port, "127.0.0.2", 5), "a pair meets afterwards")
    stop(relay)


def half_open(port, count, sources):
    """`count` connections that say nothing, or half a request line, from `sources` addresses."""
    held = []
    for i in range(count):
        try:
            s = tcp(port, "127.0.2.%d" % (1 + i % sources), timeout=2)
            if i % 2:
                s.sendall(b"GET /new HT")
            held.append(s)
        except OSError:
            pass
    return held


def descriptor_cap():
    """Under a limit of 256 descriptors, 400 half-open connections: no spinning, and the relay
    says the connections it takes; a real pair still meets while they are held."""
    relay, port, log = started(prefix=("prlimit", "--nofile=256:256"))
    if not relay:
        return
    held = half_open(port, 400, 40)
    share = cpu_share(relay, 3)
    check(share < 0.4, "with %d half-open connections the relay uses %.0f %% of a core"
          % (len(held), 100 * share))
    check(pair_meets(port, "127.0.0.2"), "a real pair meets meanwhile")
    said = log_lines(log, "connections")
    check(said and any(str(n) in said[0] for n in range(100, 256)),
          "the relay sizes its connection cap to its descriptors: %s" % said[:1])
    for s in held:
        s.close()
    stop(relay)


def descriptors_run_out():
    """Descriptors taken away from a running relay: accepting backs off instead of spinning."""
    relay, port, log = started()
    if not relay:
        return
    # 56 beyond what the relay holds itself, whatever its loops hold: 64 for one loop.
    limit = len(os.listdir("/proc/%d/fd" % relay.pid)) + 56
    subprocess.run(["prlimit", "--pid", str(relay.pid), "--nofile=%d:%d" % (limit, limit)],
                   check=True)
    held = half_open(port, 100, 10)
    share = cpu_share(relay, 3)
    check(share < 0.4, "out of descriptors, the relay uses %.0f %% of a core" % (100 * share))
    check(pair_meets(port, "127.0.0.2"), "a real pair meets")
    said = log_lines(log, "out of descriptors")
    check(1 <= len(said) <= 4, "the log says the descriptors ran out: %s" % said[:1])
    for s in held:
        s.close()
    stop(relay)


def guess(port, until, counts):
    n = 0
    while time.monotonic() < until:
        s = connect(port, "/join/" + "".join(
            "0123456789ABCDEFGHJKMNPQRSTVWXYZ"[b % 32] for b in os.urandom(10)),
            source="127.0.0.7")
        if s:
            close_said(s, 10)
            n += 1
    counts.append(n)


def wrong_codes():
    """Wrong room codes from one address, eight at a time: slowed after a few a second, said in
    the log in a line or two; a pair from elsewhere meets meanwhile."""
    relay, port, log = started()
    if not relay:
        return
    counts = []
    began = time.monotonic()
    until = began + 4
    threads = [threading.Thread(target=guess, args=(port, until, counts)) for _ in range(8)]
    for t in threads:
        t.start()
    time.sleep(1)  # the guessing well under way
    meets = pair_meets(port, "127.0.0.8", 3)
    for t in threads:
        t.join(60)
    check(sum(counts) <= 40, "%d wrong codes answered in 4 s from one address" % sum(counts))
    check(meets, "a pair from another address meets meanwhile")
    said = log_lines(log, "room code")
    # A line for each kind (a wrong code, a turn that came too late), then one each 10 s.
    windows = 1 + int((time.monotonic() - began) / 10)
    check(1 <= len(said) <= 2 * windows,
          "the log says the wrong codes in a line or two: %s" % said[:2])
    stop(relay)


def coming_back():
    """A room whose link broke waits for both games at /back/CODE: each is told once both are
    back, and they hear each other again; no one takes a seat by /join/ meanwhile, no room that
    never broke is come back to, and one that only one game came back to ends after its time."""
    relay, port, _ = started()
    if not relay:
        return
    a, code = open_room(port)
    b = connect(port, "/join/" + code)
    b.close()
    check(close_said(a, 5) == (COME_BACK, "the other player's link broke"),
          "a link broke: the other is told it may come back")
    stranger = connect(port, "/join/" + code)
    told = stranger and close_said(stranger, 5)
    check(told is not None and told[0] in (4004, 4009),
          "meanwhile no one joins the room: %s" % (told,))
    first = connect(port, "/back/" + code)
    second = connect(port, "/back/" + code)
    check(first is not None and second is not None and receive(first) == (1, b"together")
          and receive(second) == (1, b"together"), "both come back, and each is told so")
    check(send(first, b"\x01\x08again") and receive(second) == (2, b"\x01\x08again")
          and send(second, b"\x01\x08too") and receive(first) == (2, b"\x01\x08too"),
          "and they hear each other again")
    third = connect(port, "/back/" + code)
    told = third and close_said(third, 5)
    check(told is not None and told[0] in (4004, 4009), "a third is refused: %s" % (told,))
    c, other = open_room(port)
    never = connect(port, "/back/" + other)
    told = never and close_said(never, 5)
    check(told is not None and told[0] == 4004, "no room that never broke is come back to")
    d, late = open_room(port)
    e = connect(port, "/join/" + late)
    e.close()
    close_said(d, 5)
    alone = connect(port, "/back/" + late)
    told = alone and close_said(alone, 30)
    check(told == (OTHER_LINK_BROKE, "the other player's link broke"),
          "one that comes back alone is told, once the time is over, that the other's link broke: "
          "%s" % (told,))
    check(pair_meets(port, "127.0.0.2", 5), "a pair meets afterwards")
    stop(relay)


def stopping():
    """SIGTERM: every game is told that the relay stops, and the relay ends calmly."""
    relay, port, _ = started()
    if not relay:
        return
    a, b = pair(port)
    waiting, _ = open_room(port)
    relay.terminate()
    told = [close_said(s, 10) for s in (a, b, waiting)]
    try:
        status = relay.wait(20)
    except subprocess.TimeoutExpired:
        status = None
        stop(relay)
    check(all(t == (1001, "the relay is stopping") for t in told) and status == 0,
          "each game is told the relay stops, and it ends with status 0: %s %s" % (told, status))


TESTS = [version, stalled_readers, memory_budget, endless_continuations, huge_frame, faults,
         coming_back, descriptor_cap, descriptors_run_out, wrong_codes, stopping]
for test in TESTS:
    if len(sys.argv) < 3 or test.__name__ in sys.argv[2:]:
        test()
print("%d passed, %d failed" % (len(passed), len(failures)))
sys.exit(1 if failures else 0)
