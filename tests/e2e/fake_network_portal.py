"""A private session bus with a stand-in for the desktop portal's network
monitor, the one GIO's "portal" network monitor listens to: it says whether
the network is up and sends "changed" when the desktop's network changes.
A change while the network stays up is what a VPN, a container or Wi-Fi
roaming adds or removes all day. The program is pointed at it through
DBUS_SESSION_BUS_ADDRESS, GTK_USE_PORTAL and GIO_USE_NETWORK_MONITOR."""
import subprocess

from private_bus import PrivateBus

_SERVICE = r"""
import sys
import dbus
import dbus.service
import dbus.mainloop.glib
from gi.repository import GLib

MONITOR = "org.freedesktop.portal.NetworkMonitor"

dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.bus.BusConnection(sys.argv[1])


class Portal(dbus.service.Object):
    def __init__(self):
        super().__init__(bus, "/org/freedesktop/portal/desktop")
        self.available = True

    @dbus.service.method("org.freedesktop.DBus.Properties", in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.GetAll(interface)[name]

    @dbus.service.method("org.freedesktop.DBus.Properties", in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return {"version": dbus.UInt32(3)} if interface == MONITOR else {"version": dbus.UInt32(1)}

    @dbus.service.method(MONITOR, in_signature="", out_signature="a{sv}")
    def GetStatus(self):
        return {"available": dbus.Boolean(self.available), "metered": dbus.Boolean(False),
                "connectivity": dbus.UInt32(4 if self.available else 1)}

    @dbus.service.method(MONITOR, in_signature="", out_signature="b")
    def GetAvailable(self):
        return self.available

    @dbus.service.signal(MONITOR, signature="b")
    def changed(self, available):
        pass

    # With portals in use GIO asks the portal for proxies too: none.
    @dbus.service.method("org.freedesktop.portal.ProxyResolver", in_signature="s", out_signature="as")
    def Lookup(self, uri):
        return ["direct://"]


portal = Portal()
name = dbus.service.BusName("org.freedesktop.portal.Desktop", bus)


def command(source, condition):
    line = sys.stdin.readline().strip()
    if not line:
        loop.quit()
        return False
    if line in ("online", "offline"):
        portal.available = line == "online"
    portal.changed(portal.available)
    print("done " + line, flush=True)
    return True


GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_IN, command)
print("ready", flush=True)
loop = GLib.MainLoop()
loop.run()
"""


class FakeNetworkPortal:
    def __init__(self):
        self._bus = PrivateBus()
        self.address = self._bus.address
        # The system's own interpreter: the D-Bus and GObject bindings come
        # from the distribution's packages.
        self._service = subprocess.Popen(["/usr/bin/python3", "-c", _SERVICE, self.address], stdin=subprocess.PIPE,
                                         stdout=subprocess.PIPE, text=True)
        assert self._service.stdout.readline().strip() == "ready"

    def env(self):
        """What points a program at this bus and at the portal's monitor. The
        accessibility bus is named too (this one, where nothing listens for
        it): asked for on this bus, the desktop's accessibility launcher
        would start for the display, and on leaving take the display's
        accessibility socket with it, from under the tests that read it."""
        return {"DBUS_SESSION_BUS_ADDRESS": self.address, "GTK_USE_PORTAL": "1", "GIO_USE_NETWORK_MONITOR": "portal",
                "AT_SPI_BUS_ADDRESS": self.address, "NO_AT_BRIDGE": "1"}

    def tell(self, what):
        """online, offline, or change (the network stays as it is); returns
        once the portal's "changed" is sent."""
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
