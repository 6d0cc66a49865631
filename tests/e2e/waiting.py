"""Waiting on a condition with a deadline, for tests and the scripts beside
them: they poll what they watch, never sleep a fixed time and hope."""
import time


class Timeout(AssertionError):
    pass


def wait_until(condition, timeout=20.0, what="condition", interval=0.05):
    """The condition's first true value; Timeout once the deadline passes."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Timeout(f"timed out after {timeout}s waiting for {what}")
        time.sleep(interval)


def holds_for(condition, seconds, what="condition"):
    """Asserts that a condition stays true over a stretch of time: the only
    way to show that something (a dialog, say) does not appear."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        assert condition(), what
        time.sleep(0.1)
