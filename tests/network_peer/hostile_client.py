"""A WebSocket client and server of our own, on 127.0.0.1, that can misbehave as a stranger on the
network would: for the tests and the bench of a host that must hold against them."""
import base64
import hashlib
import os
import re
import socket
import struct

PROTOCOL = 2  # the game's message version
HELLO, REFUSE, PING, PONG, WELCOME, FILE_PART, START = 1, 2, 3, 4, 5, 6, 7


def message(kind, body=b""):
    return bytes([PROTOCOL, kind]) + body


def hello(version="1.0"):
    text = version.encode()
    return message(HELLO, bytes([len(text)]) + text)


def number_message(kind, number):
    return message(kind, struct.pack("<I", number))


def split_address(address):
    """(host, port, code) of a host's "HOST:PORT/CODE"; the code is empty when there is none."""
    found = re.match(r"^(?:ws://)?(\[[^\]]+\]|[^:/]+):(\d+)(?:/(?:join/)?([^/]*))?", address)
    if not found:
        raise ValueError("not an address: " + address)
    return found.group(1).strip("[]"), int(found.group(2)), found.group(3) or ""


def connect(port, host="127.0.0.1", timeout=10):
    family = socket.AF_INET6 if ":" in host else socket.AF_INET
    s = socket.socket(family, socket.SOCK_STREAM)
    s.settimeout(timeout)
    s.connect((host, port))
    return s


def request(path, version=13, host="127.0.0.1"):
    key = base64.b64encode(os.urandom(16)).decode()
    return ("GET %s HTTP/1.1\r\nHost: %s\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
            "Sec-WebSocket-Key: %s\r\nSec-WebSocket-Version: %d\r\n\r\n"
            % (path, host, key, version)).encode()


def handshake(port, path, version=13, timeout=10):
    """A connection whose WebSocket handshake was answered with 101; None when it was not."""
    s = connect(port, timeout=timeout)
    s.sendall(request(path, version))
    answer = b""
    try:
        while not answer.endswith(b"\r\n\r\n") and len(answer) < 4096:
            more = s.recv(1)  # byte by byte: what follows the answer is the first message
            if not more:
                break
            answer += more
    except OSError:
        pass
    if not answer.startswith(b"HTTP/1.1 101"):
        s.close()
        return None
    return s


def frame(payload, opcode=2, final=True, declared=None):
    """One masked frame, as a client sends it; `declared` claims another length."""
    n = len(payload) if declared is None else declared
    header = bytes([(0x80 if final else 0) | opcode])
    if n < 126:
        header += bytes([0x80 | n])
    elif n < 65536:
        header += bytes([0x80 | 126]) + struct.pack(">H", n)
    else:
        header += bytes([0x80 | 127]) + struct.pack(">Q", n)
    mask = os.urandom(4)
    return header + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(payload))


def server_frame(payload, opcode=2):
    """One frame as a server sends it: not masked."""
    n = len(payload)
    header = bytes([0x80 | opcode])
    if n < 126:
        header += bytes([n])
    elif n < 65536:
        header += bytes([126]) + struct.pack(">H", n)
    else:
        header += bytes([127]) + struct.pack(">Q", n)
    return header + payload


def send(s, payload, opcode=2):
    try:
        s.sendall(frame(payload, opcode))
        return True
    except OSError:
        return False


def read_exactly(s, n):
    data = b""
    while len(data) < n:
        more = s.recv(n - len(data))
        if not more:
            raise ConnectionError
        data += more
    return data


def receive(s, timeout=10):
    """(opcode, payload) of the next frame, masked or not; None when the connection closed,
    a close frame came, or nothing came in time."""
    s.settimeout(timeout)
    try:
        first, second = read_exactly(s, 2)
        n = second & 0x7F
        if n == 126:
            n = struct.unpack(">H", read_exactly(s, 2))[0]
        elif n == 127:
            n = struct.unpack(">Q", read_exactly(s, 8))[0]
        mask = read_exactly(s, 4) if second & 0x80 else None
        payload = read_exactly(s, n)
        if mask:
            payload = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        opcode = first & 0x0F
        return None if opcode == 8 else (opcode, payload)
    except (OSError, ConnectionError, ValueError):
        return None


def closed(s, timeout=10):
    """Whether the other end closes the connection within `timeout`, reading past what comes."""
    s.settimeout(timeout)
    try:
        while True:
            if not s.recv(65536):
                return True
    except socket.timeout:
        return False
    except OSError:
        return True


def accept_client(listener, timeout=30):
    """The server's side of a handshake: the connection, once answered with 101, and its path."""
    listener.settimeout(timeout)
    s, _ = listener.accept()
    s.settimeout(timeout)
    head = b""
    while not head.endswith(b"\r\n\r\n"):
        more = s.recv(1)
        if not more:
            raise ConnectionError("the client left during its request")
        head += more
    key = re.search(rb"Sec-WebSocket-Key: *(\S+)", head, re.I).group(1)
    accept = base64.b64encode(hashlib.sha1(key + b"258EAFA5-E914-47DA-95CA-C5AB0DC85B11").digest())
    s.sendall(b"HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
              b"Sec-WebSocket-Accept: " + accept + b"\r\n\r\n")
    return s, head.split(b" ")[1].decode()


def send_from_server(s, payload, opcode=2):
    try:
        s.sendall(server_frame(payload, opcode))
        return True
    except OSError:
        return False


def connect_text(host, port):
    """"HOST:PORT", an IPv6 host in brackets."""
    return ("[%s]:%d" if ":" in host else "%s:%d") % (host, port)
