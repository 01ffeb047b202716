"""A WebSocket client of our own for the relay's tests and benchmarks, on 127.0.0.1: frames
made by hand (so that a test may send what no library would), the relay started on a free port,
and the relay's CPU time and memory read from /proc."""
import base64
import json
import os
import re
import socket
import struct
import subprocess
import time

# The frames, as the strangers' tests make them; the relay's tests take them from here.
from hostile_client import frame, read_exactly, send  # noqa: F401

CODE = re.compile(r"^[0-9A-HJKMNP-TV-Z]{10}$")


def start_relay(relay, *more, prefix=(), stderr=None, port=0):
    """The relay on a free port (or `port`), and that port; `prefix` runs it under another
    program (prlimit), `stderr` takes its log (a file)."""
    process = subprocess.Popen([*prefix, relay, "--port", str(port), *more], stdout=subprocess.PIPE,
                               stderr=stderr, text=True)
    line = process.stdout.readline()
    found = re.search(r"listening on port (\d+)", line)
    if not found:
        process.kill()
        raise RuntimeError("the relay did not start: " + line)
    return process, int(found.group(1))


def stop(relay):
    relay.kill()
    relay.wait(30)


def tcp(port, source="127.0.0.1", timeout=5):
    """A plain connection, from `source` (any address of 127/8: the relay sees another address)."""
    return socket.create_connection(("127.0.0.1", port), timeout=timeout,
                                    source_address=(source, 0))


def upgrade_request(path):
    key = base64.b64encode(os.urandom(16)).decode()
    return ("GET %s HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
            "Sec-WebSocket-Key: %s\r\nSec-WebSocket-Version: 13\r\n\r\n" % (path, key)).encode()


def connect(port, path, timeout=5, source="127.0.0.1"):
    """A WebSocket connection; None when the relay refuses it."""
    try:
        s = tcp(port, source, timeout)
    except OSError:
        return None
    answer = b""
    try:
        s.sendall(upgrade_request(path))
        # Byte by byte: what follows the answer is the first message.
        while not answer.endswith(b"\r\n\r\n") and len(answer) < 4096:
            more = s.recv(1)
            if not more:
                break
            answer += more
    except OSError:
        pass
    if not answer.startswith(b"HTTP/1.1 101"):
        s.close()
        return None
    return s


def read_frame(s, timeout=5):
    """(opcode, payload) of the next frame, or None when the connection ended or nothing came."""
    s.settimeout(timeout)
    try:
        first, second = read_exactly(s, 2)
        n = second & 0x7F
        if n == 126:
            n = struct.unpack(">H", read_exactly(s, 2))[0]
        elif n == 127:
            n = struct.unpack(">Q", read_exactly(s, 8))[0]
        return first & 0x0F, read_exactly(s, n)
    except (OSError, ConnectionError, ValueError):
        return None


def receive(s, timeout=5):
    """(opcode, payload), or None when the connection closed (or nothing came in time)."""
    got = read_frame(s, timeout)
    return None if got is None or got[0] == 8 else got


def closed(s, timeout=10):
    """Whether the relay closes the connection, reading past anything still coming."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if receive(s, max(0.1, deadline - time.monotonic())) is None:
            return True
    return False


def close_said(s, timeout=10):
    """(code, reason) of the close frame the relay sends, reading past the messages before it;
    None when the connection ends without one or nothing comes in time."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        got = read_frame(s, max(0.1, deadline - time.monotonic()))
        if got is None:
            return None
        if got[0] == 8:
            return close_of(got[1])
    return None


def close_of(payload):
    """(code, reason) of a close frame's payload."""
    code = struct.unpack(">H", payload[:2])[0] if len(payload) >= 2 else None
    return code, payload[2:].decode(errors="replace")


def open_room(port, source="127.0.0.1"):
    s = connect(port, "/new", source=source)
    message = s and receive(s)
    if not message or message[0] != 1 or not message[1].startswith(b"room "):
        return s, None
    return s, message[1][5:].decode()


def cpu_seconds(pid):
    """User and system time of a process so far."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def memory_kib(pid):
    """Resident memory now and at its peak (VmRSS, VmHWM), in KiB."""
    with open("/proc/%d/status" % pid) as f:
        status = f.read()
    return (int(re.search(r"VmRSS:\s+(\d+)", status).group(1)),
            int(re.search(r"VmHWM:\s+(\d+)", status).group(1)))


def status(port):
    """The relay's /status, read as JSON; None when it does not answer."""
    try:
        with tcp(port) as s:
            s.sendall(b"GET /status HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
            answer = b""
            while True:
                more = s.recv(65536)
                if not more:
                    break
                answer += more
        head, _, body = answer.partition(b"\r\n\r\n")
        return json.loads(body) if head.startswith(b"HTTP/1.1 200") else None
    except (OSError, ValueError):
        return None


def send_to_stalled(rooms, message, seconds):
    """From each room's first socket (non-blocking), 250 messages a second, under the relay's
    300, for `seconds` or until every room is closed; a full socket skips its turn."""
    sending = list(rooms)
    start = time.monotonic()
    tick = 0
    while sending and time.monotonic() - start < seconds:
        tick += 1
        while time.monotonic() < start + tick / 50:
            time.sleep(0.001)  # the pace of the sending
        for room in list(sending):
            try:
                for _ in range(5):
                    room[0].send(message)
            except BlockingIOError:
                pass
            except OSError:
                sending.remove(room)
