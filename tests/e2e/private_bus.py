"""D-Bus buses of a test's own, each with a runtime folder of its own for
the services it starts on demand. The accessibility launcher names its
socket after the display alone: launchers of two buses on one display shared
one path, and the first to leave deleted the other's socket from under the
tests that read the program's texts over it."""
import os
import shutil
import signal
import subprocess
import tempfile


class PrivateBus:
    def __init__(self):
        self.runtime = tempfile.mkdtemp(prefix="vantelo-bus-")  # 0700, as a session's own
        out = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"],
                             env=dict(os.environ, XDG_RUNTIME_DIR=self.runtime),
                             check=True, capture_output=True, text=True).stdout.split()
        self.address, self._pid = out[0], int(out[1])

    def stop(self):
        try:
            os.kill(self._pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        shutil.rmtree(self.runtime, ignore_errors=True)
