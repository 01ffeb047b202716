"""What the network tests share: a program whose standard error is read as it comes, and the
tally of checks."""
import re
import subprocess
import threading
import time

TIME_LIMIT = 120  # seconds for any one wait; the loops that use it are bounded by it
REFUSED = re.compile(r"a connection from (\S+) was refused: (.*)")
passed, failures = [], []


def check(condition, what, detail=""):
    print(("ok   " if condition else "FAIL ") + what + ("" if condition else detail), flush=True)
    (passed if condition else failures).append(what)


class Program:
    """A program whose standard error is read as it comes."""

    def __init__(self, arguments, directory, environment):
        self.directory = directory
        self.process = subprocess.Popen(arguments, cwd=directory, stderr=subprocess.PIPE,
                                        stdout=subprocess.DEVNULL, text=True, env=environment)
        self.lines = []
        self.changed = threading.Condition()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.process.stderr:
            with self.changed:
                self.lines.append(line)
                self.changed.notify_all()
        with self.changed:
            self.lines.append(None)  # the end
            self.changed.notify_all()

    def said(self):
        with self.changed:
            return "".join(line for line in self.lines if line)

    def wait_for(self, pattern, seconds=TIME_LIMIT):
        """The first match of `pattern` in a line, waiting for it; None when the program ended
        or the time passed first."""
        deadline = time.monotonic() + seconds
        with self.changed:
            while True:
                for line in self.lines:
                    found = line and re.search(pattern, line)
                    if found:
                        return found
                if self.lines and self.lines[-1] is None:
                    return None
                left = deadline - time.monotonic()
                if left <= 0:
                    return None
                self.changed.wait(left)

    def refusals(self):
        """{address: reason} of every connection refused so far."""
        return {m.group(1): m.group(2) for m in map(REFUSED.search, self.said().splitlines()) if m}

    def finish(self, seconds=TIME_LIMIT):
        try:
            self.process.wait(seconds)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.reader.join(10)
        return self.process.returncode

    def alive(self):
        return self.process.poll() is None
