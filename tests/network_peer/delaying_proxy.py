"""A proxy on 127.0.0.1 that delays and jitters what it carries, for the loopback tests and the
network bench; it can also cut every link it carries and refuse new ones for a while, as a
network that drops does."""
import asyncio
import random
import threading


class DelayingProxy:
    """Forwards one port to another, each chunk held for delay +- jitter seconds, in order."""

    def __init__(self, target_port, delay, jitter, seed):
        self.target_port, self.delay, self.jitter = target_port, delay, jitter
        self.random = random.Random(seed)
        self.refuse_until = 0.0
        self.carried = 0  # bytes from the client towards the target
        self.served = 0  # connections let through
        self.refused = 0
        self.links = set()  # the transports of every connection open
        self.changed = threading.Condition()
        self.loop = asyncio.new_event_loop()
        self.ready = threading.Event()
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()
        if not self.ready.wait(10):
            raise RuntimeError("the proxy did not start")

    def _run(self):
        asyncio.set_event_loop(self.loop)
        self.server = self.loop.run_until_complete(
            asyncio.start_server(self._serve, "127.0.0.1", 0))
        self.port = self.server.sockets[0].getsockname()[1]
        self.ready.set()
        self.loop.run_forever()

    async def _pipe(self, reader, writer, upwards=False):
        queue = asyncio.Queue()

        async def release():
            while True:
                due, chunk = await queue.get()
                if chunk is None:
                    break
                wait = due - self.loop.time()
                if wait > 0:
                    await asyncio.sleep(wait)
                writer.write(chunk)
                await writer.drain()
            writer.close()

        releasing = asyncio.ensure_future(release())
        last_due = 0.0
        try:
            while True:
                chunk = await reader.read(65536)
                if not chunk:
                    break
                if upwards:
                    with self.changed:
                        self.carried += len(chunk)
                        self.changed.notify_all()
                delay = max(0.0, self.delay + self.random.uniform(-self.jitter, self.jitter))
                last_due = max(last_due, self.loop.time() + delay)
                await queue.put((last_due, chunk))
        except ConnectionError:
            pass
        await queue.put((0, None))
        try:
            await releasing
        except ConnectionError:
            pass

    async def _serve(self, reader, writer):
        if self.loop.time() < self.refuse_until:
            with self.changed:
                self.refused += 1
                self.changed.notify_all()
            writer.transport.abort()
            return
        try:
            up_reader, up_writer = await asyncio.open_connection("127.0.0.1", self.target_port)
        except OSError:
            writer.close()
            return
        with self.changed:
            self.served += 1
            self.changed.notify_all()
        pair = (writer.transport, up_writer.transport)
        self.links.update(pair)
        await asyncio.gather(self._pipe(reader, up_writer, True), self._pipe(up_reader, writer),
                             return_exceptions=True)
        self.links.difference_update(pair)

    def _cut(self, refuse_seconds):
        self.refuse_until = self.loop.time() + refuse_seconds
        for transport in list(self.links):
            transport.abort()  # a reset: what was on its way is lost

    def cut(self, refuse_seconds):
        """Resets every link carried and refuses new connections for `refuse_seconds`."""
        self.loop.call_soon_threadsafe(self._cut, refuse_seconds)

    def wait_until(self, condition, limit):
        """Waits up to `limit` seconds for condition(proxy); whether it came."""
        with self.changed:
            return self.changed.wait_for(lambda: condition(self), limit)

    def stop(self):
        self.loop.call_soon_threadsafe(self.loop.stop)
        self.thread.join(10)
