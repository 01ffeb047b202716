"""Load on the relay: ROOMS pairs on 127.0.0.1, each game sending a frame's message 60 times a
second (as a real game does), for SECONDS; prints the relay's CPU share and memory.
    python3 tools/relay_load.py RELAY_PROGRAM [ROOMS] [SECONDS]"""
import base64
import os
import re
import resource
import select
import socket
import subprocess
import sys
import time

RELAY = sys.argv[1]
ROOMS = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
SECONDS = float(sys.argv[3]) if len(sys.argv) > 3 else 10
HARD = resource.getrlimit(resource.RLIMIT_NOFILE)[1]
resource.setrlimit(resource.RLIMIT_NOFILE, (HARD, HARD))


def handshake(port, path):
    s = socket.create_connection(("127.0.0.1", port))
    key = base64.b64encode(os.urandom(16)).decode()
    s.sendall(("GET %s HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
               "Sec-WebSocket-Key: %s\r\nSec-WebSocket-Version: 13\r\n\r\n" % (path, key)).encode())
    answer = b""
    while not answer.endswith(b"\r\n\r\n"):
        answer += s.recv(1)
    return s


def relay_usage(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = int(fields[11]) + int(fields[12])
    with open("/proc/%d/status" % pid) as f:
        rss = int(re.search(r"VmRSS:\s+(\d+)", f.read()).group(1))
    return ticks / os.sysconf("SC_CLK_TCK"), rss


def main():
    relay = subprocess.Popen([RELAY, "--port", "0", "--rooms-per-address", str(ROOMS + 1)],
                             stdout=subprocess.PIPE, text=True,
                             preexec_fn=lambda: resource.setrlimit(
                                 resource.RLIMIT_NOFILE, (HARD, HARD)))
    port = int(re.search(r"port (\d+)", relay.stdout.readline()).group(1))
    _, idle_rss = relay_usage(relay.pid)
    sockets = []
    for _ in range(ROOMS):
        a = handshake(port, "/new")
        header = a.recv(2)
        code = a.recv(header[1] & 0x7F).decode()[5:]
        b = handshake(port, "/join/" + code)
        sockets += [a, b]
    for s in sockets:
        s.setblocking(False)
    # A frame's message with one key, masked as a client sends it.
    payload = b"\x01\x08\x05\x00\x00\x00\x01\x01a"
    frame = bytes([0x82, 0x80 | len(payload)]) + b"\0\0\0\0" + payload
    cpu_before, _ = relay_usage(relay.pid)
    start = time.monotonic()
    sent = 0
    tick = 0
    while time.monotonic() - start < SECONDS:
        due = start + tick / 60
        while time.monotonic() < due:
            readable, _, _ = select.select(sockets[:1000], [], [], 0)
            for s in readable:
                s.recv(65536)
        for s in sockets:
            try:
                s.send(frame)
                sent += 1
            except BlockingIOError:
                pass
            try:
                s.recv(65536)
            except BlockingIOError:
                pass
        tick += 1
    elapsed = time.monotonic() - start
    cpu_after, rss = relay_usage(relay.pid)
    print("rooms %d, messages forwarded %.0f a second (asked: %d), relay CPU %.1f%% of one core,"
          " memory %.1f MiB (%.1f MiB idle)"
          % (ROOMS, sent / elapsed, ROOMS * 2 * 60, 100 * (cpu_after - cpu_before) / elapsed,
             rss / 1024, idle_rss / 1024))
    relay.kill()


main()
