"""`make bench`'s figures of the relay on several loops, on 127.0.0.1: rooms playing (each game
sending a message 60 times a second, as a real game does) from worker processes, and a real
pair's message time (sent to received, p50/p95/most) beside them; at 1, 4 and all the machine's
threads, alone and with 2,000 connections opening and closing; then two relays behind HAProxy
against one relay direct. The relay's CPU (in cores) and memory with each. Figures to read;
nothing here passes or fails.
    python3 bench/relay_threads.py RELAY_PROGRAM [HAPROXY_PROGRAM]"""
import multiprocessing
import os
import resource
import select
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(SOURCE, "tests", "network_peer"))
from relay_client import (connect, cpu_seconds, frame, memory_kib, open_room, read_frame,  # noqa: E402
                          start_relay, stop, upgrade_request)

RELAY = os.path.abspath(sys.argv[1])
HAPROXY = sys.argv[2] if len(sys.argv) > 2 else (shutil.which("haproxy") or "/usr/sbin/haproxy")
HARD = resource.getrlimit(resource.RLIMIT_NOFILE)[1]
resource.setrlimit(resource.RLIMIT_NOFILE, (HARD, HARD))
SECONDS = 6
ROOMS_PER_WORKER = 250
CORES = os.cpu_count()
OPEN = ["--rooms-per-address", "100000"]
MESSAGE = frame(b"\x01\x08\x05\x00\x00\x00\x01\x01a")


def source(i):
    return "127.%d.%d.%d" % (100 + i // 62500, i // 250 % 250, 1 + i % 250)


def play(port, first, rooms, ready, go, done):
    """A worker: its rooms, then a message from every game 60 times a second until `done`."""
    sockets = []
    for i in range(first, first + rooms):
        a, code = open_room(port, source(i))
        b = code and connect(port, "/join/" + code, source=source(i))
        if b:
            sockets += [a, b]
    for s in sockets:
        s.setblocking(False)
    ready.put(len(sockets) // 2)
    go.wait()
    start = time.monotonic()
    tick = 0
    while not done.is_set():
        tick += 1
        while time.monotonic() < start + tick / 60:
            select.select(sockets[:500], [], [], 0.002)
        for s in sockets:
            try:
                s.send(MESSAGE)
                s.recv(65536)
            except (BlockingIOError, InterruptedError):
                pass
            except OSError:
                pass
    for s in sockets:
        s.close()


def churn(port, first, go, done):
    """2,000 connections opening and closing: each a join with a wrong code or a half request."""
    go.wait()
    i = 0
    held = []
    while not done.is_set():
        try:
            s = socket.create_connection(("127.0.0.1", port), timeout=2,
                                         source_address=(source(first + i % 4000), 0))
            s.setblocking(False)
            s.send(upgrade_request("/join/0000000000") if i % 2 else b"GET / HTTP/1.1\r\n")
            held.append(s)
        except OSError:
            pass
        i += 1
        if len(held) >= 2000:
            for s in held[:200]:
                s.close()
            del held[:200]


def probe(port, seconds):
    """A real pair's message times, in ms, at 60 a second for `seconds`."""
    a, code = open_room(port, "127.99.0.1")
    b = code and connect(port, "/join/" + code, source="127.99.0.2")
    if not b:
        return []
    times = []
    start = time.monotonic()
    tick = 0
    while time.monotonic() - start < seconds:
        tick += 1
        while time.monotonic() < start + tick / 60:
            time.sleep(0.001)  # the pace of the sending
        a.sendall(frame(struct.pack(">d", time.monotonic())))
        got = read_frame(b, 2)
        if got and got[0] == 2:
            times.append(1000 * (time.monotonic() - struct.unpack(">d", got[1])[0]))
    a.close()
    b.close()
    return sorted(times)


def percentile(times, share):
    return times[min(len(times) - 1, int(share * len(times)))] if times else float("nan")


def measure(name, port, pids, rooms, crowd):
    ctx = multiprocessing.get_context("fork")
    ready, go, done = ctx.Queue(), ctx.Event(), ctx.Event()
    workers = [ctx.Process(target=play, args=(port, w * ROOMS_PER_WORKER, ROOMS_PER_WORKER,
                                              ready, go, done))
               for w in range(rooms // ROOMS_PER_WORKER)]
    if crowd:
        workers.append(ctx.Process(target=churn, args=(port, 200000, go, done)))
    for w in workers:
        w.start()
    held = sum(ready.get(timeout=120) for _ in range(rooms // ROOMS_PER_WORKER))
    go.set()
    time.sleep(1)  # the load settles before the window measured
    cpu = sum(cpu_seconds(pid) for pid in pids)
    times = probe(port, SECONDS)
    cores = (sum(cpu_seconds(pid) for pid in pids) - cpu) / SECONDS
    memory = sum(memory_kib(pid)[0] for pid in pids) / 1024
    done.set()
    for w in workers:
        w.join(30)
        if w.is_alive():
            w.kill()
    print("%-28s rooms %5d%s: pair's message p50 %5.2f ms, p95 %6.2f ms, most %6.1f ms;"
          " relay %4.2f cores, %5.1f MiB" % (name, held, " + crowd" if crowd else "        ",
                                            percentile(times, 0.5), percentile(times, 0.95),
                                            times[-1] if times else float("nan"), cores, memory),
          flush=True)
    return percentile(times, 0.95)


def one_relay(threads, rooms, crowd):
    relay, port = start_relay(RELAY, "--threads", str(threads), *OPEN,
                              stderr=subprocess.DEVNULL)
    try:
        return measure("1 relay, %d threads" % threads, port, [relay.pid], rooms, crowd)
    finally:
        stop(relay)


def free_port():
    with socket.socket() as s:
        s.bind(("0.0.0.0", 0))  # free on every address, as the relay binds it
        return s.getsockname()[1]


def relay_on_free_port(prefix):
    """A relay with its prefix, on a port HAProxy will be told; a port taken meanwhile: another."""
    for _ in range(5):
        port = free_port()
        log = tempfile.TemporaryFile("w+")
        try:
            return start_relay(RELAY, "--code-prefix", prefix, *OPEN, port=port, stderr=log)
        except RuntimeError:
            log.seek(0)
            print("    (the relay did not start on port %d: %s)" % (port, log.read().strip()))
    raise RuntimeError("no relay started")


def balanced(rooms):
    front = free_port()
    (relay_a, port_a), (relay_b, port_b) = relay_on_free_port("A"), relay_on_free_port("B")
    relays = [relay_a, relay_b]
    with open(os.path.join(SOURCE, "deploy", "haproxy.cfg")) as f:
        text = f.read()
    for old, new in (("maxconn 50000", "maxconn 8000"), ("bind :7420", "bind 127.0.0.1:%d" % front),
                     ("127.0.0.1:7421", "127.0.0.1:%d" % port_a),
                     ("127.0.0.1:7422", "127.0.0.1:%d" % port_b)):
        text = text.replace(old, new)
    folder = tempfile.mkdtemp()
    config = os.path.join(folder, "haproxy.cfg")
    with open(config, "w") as f:
        f.write(text)
    balancer = subprocess.Popen([HAPROXY, "-db", "-f", config], stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline and not open_room(front, "127.98.0.1")[1]:
            time.sleep(0.05)  # polling for the balancer to answer, within the deadline
        measure("HAProxy, 2 relays (+HAProxy)", front, [balancer.pid] + [r.pid for r in relays],
                rooms, False)
    finally:
        balancer.terminate()
        balancer.wait(30)
        for relay in relays:
            stop(relay)
        shutil.rmtree(folder)


def main():
    print("relay on several loops (%d cores here; the load's own processes share them):" % CORES)
    for threads in (1, 4, CORES):
        alone = one_relay(threads, 1000, False)
        crowded = one_relay(threads, 1000, True)
        print("    %d threads: p95 with the crowd / without: %.1fx" % (threads, crowded / alone))
    for threads in (1, 4, CORES):
        one_relay(threads, 3000, False)
    one_relay(CORES, 2000, False)
    balanced(2000)


if __name__ == "__main__":
    main()
