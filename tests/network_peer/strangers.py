"""The desktop's host against strangers on 127.0.0.1, and its guest against a host that
misbehaves:
  - connections held silent, half a request, a handshake with no hello, endless fragments: a
    real guest meets the host while they are still connected;
  - a stranger has 5 s to say who it is, then it is refused in a line and closed;
  - every fault of a connection (junk, no code or a wrong one, another protocol, a message too
    large or declared so, text, another version...) is refused in one line each, and the host
    waits on for its friend; random bytes and random messages likewise;
  - a guest that stops reading during a 12 MB score.txt is dropped, and the host waits again;
  - a host that sends pings forever, or never answers: the guest gives up within its 30 s;
  - a guest whose display cannot open leaves no private directory, and a killed guest's is
    removed at the next start;
  - --host ADDRESS:PORT listens there only, IPv6 included; --host PORT on IPv4 and IPv6 (the
    window on an X server of the test's own).
    python3 strangers.py PEER_PROGRAM TAMBOREL_PROGRAM [CASE...]"""
import os
import random
import re
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hostile_client as ws  # noqa: E402
from watched_program import TIME_LIMIT, Program, check, failures, passed  # noqa: E402

PEER, GAME = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
SCRATCH = tempfile.TemporaryDirectory()
ENVIRONMENT = dict(os.environ, TMPDIR=SCRATCH.name)
NO_DISPLAY = {k: v for k, v in ENVIRONMENT.items()
              if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
class Host(Program):
    """tamborel_net_peer --host, listening on 127.0.0.1, in a directory of its own."""

    def __init__(self, directory, stranger_seconds=None, seconds=3, scores=None):
        if scores is not None:
            with open(os.path.join(directory, "score.txt"), "wb") as f:
                f.write(scores)
        more = ["--stranger-seconds", str(stranger_seconds)] if stranger_seconds else []
        super().__init__([PEER, "--host", "--seed", "1", "--seconds", str(seconds), "--delay",
                          "1", "--hashes", "host.hashes", *more], directory, ENVIRONMENT)
        found = self.wait_for(r"address: (\S+)", 30)
        if not found:
            self.process.kill()
            raise RuntimeError("the host gave no address: " + self.said())
        _, self.port, self.code = ws.split_address(found.group(1))
        self.path = "/" + self.code
        self.join_address = "127.0.0.1:%d%s" % (self.port, self.path if self.code else "")

    def refusal_of(self, s, seconds=TIME_LIMIT):
        """The reason the host gave for refusing the connection `s`; None when it did not."""
        found = self.wait_for(r"a connection from 127\.0\.0\.1:%d was refused: (.*)"
                              % s.getsockname()[1], seconds)
        return found and found.group(1)


def guest(address, directory, seconds=2, environment=ENVIRONMENT):
    return Program([PEER, "--join", address, "--seed", "2", "--seconds", str(seconds),
                    "--hashes", "guest.hashes"], directory, environment)


def meets(host, work, name):
    """A real guest joins `host`: whether it met, and its standard error."""
    directory = os.path.join(work, name)
    os.makedirs(directory)
    friend = guest(host.join_address, directory)
    met = friend.wait_for(r"delay \d+ frames") is not None
    friend.finish()
    return met, friend.said()


def endless_fragments(s, stop):
    """A binary message begun and never ended: empty continuations until told to stop."""
    try:
        s.sendall(ws.frame(b"\x01", final=False))
        while not stop.is_set():
            s.sendall(ws.frame(b"", opcode=0, final=False))
            stop.wait(0.01)
    except OSError:
        pass


def held_strangers_do_not_keep_the_friend_out(work):
    # Strangers here have two minutes to say who they are: all are still there when the friend
    # comes, and none of them may hold it up.
    host = Host(work, stranger_seconds=TIME_LIMIT)
    held = [ws.connect(host.port) for _ in range(3)]
    for half in [b"GET /", b"GET " + host.path.encode() + b" HTTP/1.1\r\nHost: x"]:
        s = ws.connect(host.port)
        s.sendall(half)
        held.append(s)
    held += [ws.handshake(host.port, host.path) for _ in range(2)]
    stop = threading.Event()
    fragments = ws.handshake(host.port, host.path)
    sender = threading.Thread(target=endless_fragments, args=(fragments, stop), daemon=True)
    sender.start()
    held.append(fragments)
    met, said = meets(host, work + "/friend", "guest")
    check(met, "held strangers: the friend meets the host while they are connected", "\n" + said
          + host.said())
    # The game's beginning is what ends them.
    check(all(s and host.refusal_of(s, 30) == "the game began with its guest" for s in held),
          "held strangers: they were still connected when the friend met",
          " (refused: %s)" % host.refusals())
    stop.set()
    for s in held:
        if s:
            s.close()
    check(host.finish() == 0, "held strangers: the host played with the friend to the end",
          "\n" + host.said())


def the_stranger_deadline(work):
    host = Host(work)
    silent = ws.connect(host.port)
    half = ws.connect(host.port)
    half.sendall(b"GET /")
    said_nothing = ws.handshake(host.port, host.path)
    for s, what in [(silent, "a silent connection"), (half, "half a request line"),
                    (said_nothing, "a handshake and no hello")]:
        reason = host.refusal_of(s, 60)
        check(reason == "it did not say who it is within 5 seconds" and ws.closed(s, 30),
              "%s is refused in a line after 5 s, and closed" % what, " (%r)\n%s"
              % (reason, host.said()))
    met, said = meets(host, work, "guest")
    check(met and host.finish() == 0, "after them the friend meets the host", "\n" + said)


def stranger_cases(host):
    """(what, connection, reason expected, what it is told or None): each misbehaving."""
    path = host.path
    cases = []

    def opened(what, reason, data=b"", told=None, path_asked=None, request=True):
        s = ws.handshake(host.port, path_asked or path) if request else ws.connect(host.port)
        try:
            if s and data:
                s.sendall(data)
        except OSError:
            pass  # refused while it was still sending
        cases.append((what, s, reason, told))
        return s

    opened("junk bytes", "not a WebSocket request", random.Random(7).randbytes(300), request=False)
    opened("a plain HTTP request", "not a WebSocket request",
           b"GET / HTTP/1.1\r\nHost: x\r\n\r\n", request=False)
    opened("a request too long", "request was too long",
           b"GET / HTTP/1.1\r\nX: " + b"x" * 20000 + b"\r\n\r\n", request=False)
    opened("another WebSocket version", "handshake failed", ws.request(path, version=8),
           request=False)
    opened("frames sent before the answer", "sent more than its request",
           ws.request(path) + ws.frame(ws.hello()), request=False)
    opened("no code", "it gave no code", told="only the friend with its code", path_asked="/")
    opened("a wrong code", "it gave a wrong code", told="not the code", path_asked="/ZZZZZZZZZZ")
    s = opened("a handshake, then closed", "closed the connection before saying who it is")
    s.shutdown(socket.SHUT_WR)
    opened("a 1 MB frame", "larger than any the game sends", ws.frame(b"\x01" * 1000000))
    opened("a frame declaring 100 MB", "larger than any the game sends",
           ws.frame(b"\x01" * 1000, declared=100 * 1000 * 1000))
    opened("a text frame", "sent text", ws.frame(ws.hello(), opcode=1))
    opened("another message version", "another version of the network messages",
           ws.frame(b"\x09\x01\x031.0"))
    opened("a message that is not a hello", "did not say hello",
           ws.frame(ws.number_message(ws.PONG, 0)))
    opened("another game version", "the host plays Tamborel 1.0 and the guest Tamborel 0.9",
           ws.frame(ws.hello("0.9")), told="both need the same version")
    return cases


def faults_refused_and_the_host_waits_on(work):
    host = Host(work)
    stop = threading.Event()
    fragments = ws.handshake(host.port, host.path)
    threading.Thread(target=endless_fragments, args=(fragments, stop), daemon=True).start()
    cases = stranger_cases(host)
    cases.append(("endless fragments", fragments, "did not say who it is within 5 seconds", None))
    for what, s, reason, told in cases:
        if s is None:
            check(False, what + ": the handshake was answered")
            continue
        given = host.refusal_of(s, 60)
        words = ""
        if told:
            answer = ws.receive(s, 30)
            words = answer[1].decode(errors="replace") if answer else ""
        check(given is not None and reason in given and (not told or told in words),
              what + ": refused in one line" + (", and told why" if told else ""),
              " (%r; told %r)\n%s" % (given, words, host.said()))
    stop.set()
    check(host.alive(), "the host waits on after every fault", "\n" + host.said())
    met, said = meets(host, work, "guest")
    check(met and host.finish() == 0, "after the faults the friend meets the host and plays",
          "\n" + said + host.said())
    lines = [line for line in host.said().splitlines() if "refused" in line]
    check(len(lines) == len(cases), "one line for each refusal", "\n" + "\n".join(lines))


def random_message(rng):
    """Bytes that look like one of the game's messages: a kind and a body of a likely length."""
    kind = rng.randrange(0, 12)
    body = rng.randbytes(rng.choice([0, 1, 4, 12, 29, 200]))
    return bytes([ws.PROTOCOL if rng.random() < 0.9 else rng.randrange(256), kind]) + body


def random_strangers(work, count=120):
    rng = random.Random(30)
    host = Host(work)
    opened = []
    for _ in range(count):
        try:
            s = ws.handshake(host.port, host.path if rng.random() < 0.7 else "/x") \
                if rng.random() < 0.8 else ws.connect(host.port)
            if s is None:
                continue
            opened.append(s)
            for _ in range(rng.randrange(0, 4)):
                if rng.random() < 0.5:
                    s.sendall(ws.frame(random_message(rng), opcode=rng.choice([0, 1, 2, 2, 2, 9])))
                else:
                    s.sendall(rng.randbytes(rng.randrange(1, 400)))
        except OSError:
            pass  # refused while it was still sending
    deadline = time.monotonic() + 60
    while len(host.refusals()) < len(opened) and time.monotonic() < deadline and host.alive():
        time.sleep(0.1)
    refused = len(host.refusals())
    check(host.alive() and refused == len(opened),
          "random bytes and messages: %d of %d connections refused, the host waits on"
          % (refused, len(opened)), "\n" + host.said()[-3000:])
    met, said = meets(host, work, "guest")
    check(met and host.finish() == 0, "after them the friend meets the host", "\n" + said)
    for s in opened:
        s.close()


def stalled_reader_dropped(work):
    # 12 MB of score lines: far more than the kernel holds for one reader.
    host = Host(work, scores=b"    500 ANN 3 x\r\n" * (12 * 1000 * 1000 // 17))
    stalled = ws.handshake(host.port, host.path)
    ws.send(stalled, ws.hello())
    pings = 0
    while pings < 4:
        got = ws.receive(stalled, 30)
        if not got or got[1][1] != ws.PING:
            break
        ws.send(stalled, ws.number_message(ws.PONG, int.from_bytes(got[1][2:6], "little")))
        pings += 1
    welcome = ws.receive(stalled, 30)
    check(pings == 4 and welcome and welcome[1][1] == ws.WELCOME,
          "a guest that stops reading: it got as far as the files")
    # It reads nothing more now.
    reason = host.refusal_of(stalled, 90)
    check(reason is not None and "stopped taking the host's files" in reason,
          "a guest that stops reading during the files is dropped with a sentence",
          " (%r)\n%s" % (reason, host.said()))
    met, said = meets(host, work, "guest")
    check(met and host.finish() == 0, "then the host waits again, and the friend meets it",
          "\n" + said + host.said())
    stalled.close()


def pings_forever(s, stop):
    number = 0
    while not stop.is_set():
        if not ws.send_from_server(s, ws.number_message(ws.PING, number)):
            return
        number += 1
        ws.receive(s, 0.2)


def control_pings_forever(s, stop):
    while not stop.is_set():
        try:
            s.sendall(ws.server_frame(b"", opcode=9))
        except OSError:
            return
        stop.wait(0.2)


def guest_against_a_bad_host(work):
    """A host that pings forever, or never answers: the guest gives up within its 30 s."""
    for name, behave, said in [
            ("game pings forever", pings_forever, "longer than 30 seconds"),
            ("WebSocket pings and nothing else", control_pings_forever, "did not answer"),
            ("no answer to the handshake", None, "no answer within 30 seconds")]:
        listener = socket.socket()
        listener.bind(("127.0.0.1", 0))
        listener.listen(4)
        port = listener.getsockname()[1]
        directory = os.path.join(work, name.replace(" ", "-"))
        os.makedirs(directory)
        started = time.monotonic()
        friend = guest("127.0.0.1:%d/ABCDEFGHJK" % port, directory)
        stop = threading.Event()
        if behave:
            s, _ = ws.accept_client(listener)
            ws.receive(s, 30)  # its hello
            threading.Thread(target=behave, args=(s, stop), daemon=True).start()
        status = friend.finish(90)
        stop.set()
        waited = time.monotonic() - started
        check(status == 1 and said in friend.said(),
              "a host with %s: the guest ends calmly, saying so (after %.0f s)" % (name, waited),
              "\n" + friend.said())
        listener.close()


def directory_in(work, name):
    directory = os.path.join(work, name)
    os.makedirs(directory)
    return directory


def guest_directories(work):
    left_before = set(os.listdir(SCRATCH.name))
    # A guest whose display cannot open: the host's copies go with it.
    host = Host(directory_in(work, "first-host"), seconds=600)
    directory = directory_in(work, "no-display")
    window = Program([GAME, "--join", host.join_address], directory, NO_DISPLAY)
    status = window.finish()
    leftover = [d for d in set(os.listdir(SCRATCH.name)) - left_before
                if d.startswith("tamborel-guest-")]
    check(status == 1 and "no display" in window.said() and not leftover,
          "a guest whose display cannot open leaves no private directory",
          " (status %s, left %s)\n%s" % (status, leftover, window.said()))
    host.process.kill()
    host.finish()

    # A guest killed mid-game leaves its copies; the next start removes them, and not those of
    # a guest still running (this test's own process stands for one).
    host = Host(directory_in(work, "second-host"), seconds=600)
    killed = guest(host.join_address, directory_in(work, "killed"), seconds=600)
    killed.wait_for(r"delay \d+ frames", 60)
    killed.process.send_signal(signal.SIGKILL)
    killed.finish()
    host.process.kill()
    host.finish()
    alive = tempfile.mkdtemp(prefix="tamborel-guest-%d-" % os.getpid(), dir=SCRATCH.name)
    left = [d for d in os.listdir(SCRATCH.name)
            if d.startswith("tamborel-guest-%d-" % killed.process.pid)]
    check(len(left) == 1, "a killed guest leaves its private directory behind", " (%s)" % left)
    start = Program([GAME], directory, NO_DISPLAY)
    start.finish()
    check(not os.path.exists(os.path.join(SCRATCH.name, left[0] if left else "x"))
          and os.path.isdir(alive),
          "the next start removes it, and keeps a running guest's", " (%s)"
          % os.listdir(SCRATCH.name))
    os.rmdir(alive)


PORTS = random.Random(os.getpid())


def free_port():
    """A port free on every address, IPv4 and IPv6, below the range the kernel hands out to
    connections (from 32768): no other test's connection takes it before the host listens."""
    while True:
        port = PORTS.randrange(20000, 32000)
        s = socket.socket(socket.AF_INET6)
        s.setsockopt(socket.IPPROTO_IPV6, socket.IPV6_V6ONLY, 0)
        try:
            s.bind(("::", port))
            return port
        except OSError:
            continue
        finally:
            s.close()


def reachable(host, port):
    try:
        ws.connect(port, host, timeout=5).close()
        return True
    except OSError:
        return False


def this_machines_address():
    """An IPv4 address of this machine other than 127.x, or None."""
    try:
        for line in subprocess.run(["ip", "-4", "-o", "addr"], capture_output=True, text=True,
                                   timeout=10).stdout.splitlines():
            found = re.search(r"inet (\d+\.\d+\.\d+\.\d+)", line)
            if found and not found.group(1).startswith("127."):
                return found.group(1)
    except OSError:
        pass
    return None


def x_server():
    """An X server of its own for the host's window, and the environment that reaches it."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "800x600x24",
                               "-nolisten", "tcp", "-noreset"], pass_fds=(write,),
                              stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as display:
        number = display.readline().strip()
    if not number:
        server.kill()
        raise RuntimeError("Xvfb did not start")
    return server, dict(ENVIRONMENT, DISPLAY=":" + number)


def where_the_host_listens(work):
    """The window's own --host, its window on an X server of its own."""
    server, environment = x_server()
    try:
        listening_cases(work, environment)
    finally:
        server.terminate()
        server.wait(30)


def listening_cases(work, environment):
    elsewhere = this_machines_address()
    for number, (asked, joined, only) in enumerate([("127.0.0.1:%d", "127.0.0.1", True),
                                                    ("[::1]:%d", "::1", True),
                                                    ("%d", "::1", False)]):
        port = free_port()
        directory = directory_in(work, "listen-%d" % number)
        game = Program([GAME, "--host", asked % port], directory, environment)
        found = game.wait_for(r"address: (\S+)", 30)
        listening = game.wait_for(r"Listening on port (\d+) of (.*):", 5)
        if not found:
            check(False, "--host %s gives an address" % (asked % port), "\n" + game.said())
            game.process.kill()
            game.finish()
            continue
        _, _, code = ws.split_address(found.group(1))
        words = listening.group(2) if listening else ""
        if only:
            others = [h for h in ("127.0.0.1", "::1", elsewhere) if h and h != joined]
            check(words == joined + " only" and not any(reachable(h, port) for h in others),
                  "--host %s listens there only, and says so" % (asked % port),
                  " (%r; reachable: %s)" % (words, [h for h in others if reachable(h, port)]))
        else:
            check(words == "every IPv4 and IPv6 address of this machine"
                  and reachable("127.0.0.1", port) and reachable("::1", port),
                  "--host PORT listens on IPv4 and IPv6, and says so", " (%r)" % words)
        friend_dir = os.path.join(directory, "friend")
        os.makedirs(friend_dir)
        friend = guest("%s/%s" % (ws.connect_text(joined, port), code), friend_dir)
        met = friend.wait_for(r"delay \d+ frames", 60) is not None
        friend.process.kill()
        friend.finish()
        game.process.terminate()
        check(game.finish() == 0 and met, "a guest meets --host %s at %s" % (asked % port, joined),
              "\n" + friend.said() + game.said())


CASES = [held_strangers_do_not_keep_the_friend_out, the_stranger_deadline,
         faults_refused_and_the_host_waits_on, random_strangers, stalled_reader_dropped,
         guest_against_a_bad_host, guest_directories, where_the_host_listens]


def main():
    # Cases named after the two programs run alone.
    chosen = [case for case in CASES if case.__name__ in sys.argv[3:]] or CASES
    with tempfile.TemporaryDirectory() as work:
        for case in chosen:
            try:
                case(directory_in(work, case.__name__))
            except Exception as failure:  # a case that breaks is a failure, and the rest run
                check(False, "%s ran to its end" % case.__name__, ": %r" % failure)
    print("%d passed, %d failed" % (len(passed), len(failures)))
    sys.exit(1 if failures else 0)


main()
