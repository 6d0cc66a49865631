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

# What every stand-in service's source starts with: the bindings and the bus
# it serves (its first argument)...
SERVICE_HEAD = r"""
import sys
import dbus
import dbus.service
import dbus.mainloop.glib
from gi.repository import GLib

dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.bus.BusConnection(sys.argv[1])
"""

# ... and what it ends with: a command a line on its standard input, handed to
# the service's act(line) and answered "done LINE"; the input's end ends it.
SERVICE_TAIL = r"""
def command(source, condition):
    line = sys.stdin.readline().strip()
    if not line:
        loop.quit()
        return False
    act(line)
    print("done " + line, flush=True)
    return True


GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_IN, command)
print("ready", flush=True)
loop = GLib.MainLoop()
loop.run()
"""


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


class BusService:
    """A stand-in service on a private bus of its own: `body` (Python, between
    SERVICE_HEAD and SERVICE_TAIL) owns its names and defines act(line)."""

    def __init__(self, body):
        self._bus = PrivateBus()
        self.address = self._bus.address
        # The system's own interpreter: the D-Bus and GObject bindings come
        # from the distribution's packages.
        self._service = subprocess.Popen(["/usr/bin/python3", "-c", SERVICE_HEAD + body + SERVICE_TAIL, self.address],
                                         stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        assert self._service.stdout.readline().strip() == "ready"

    def tell(self, what):
        """Returns once the service has acted on `what`."""
        self._service.stdin.write(what + "\n")
        self._service.stdin.flush()
        assert self._service.stdout.readline().strip() == "done " + what

    def stop(self):
        self._service.stdin.close()
        try:
            self._service.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self._service.kill()
            self._service.wait()
        self._bus.stop()
