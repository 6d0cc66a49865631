"""A private D-Bus bus standing in for the system bus, with stand-ins for the
two services the program listens to there: NetworkManager, whose State and
Connectivity GIO's "networkmanager" network monitor reads, and logind, which
announces sleep and wake. The program is pointed at it through
DBUS_SYSTEM_BUS_ADDRESS and GIO_USE_NETWORK_MONITOR."""
import subprocess

from private_bus import PrivateBus

_SERVICE = r"""
import sys
import dbus
import dbus.service
import dbus.mainloop.glib
from gi.repository import GLib

NM = "org.freedesktop.NetworkManager"
PROPERTIES = "org.freedesktop.DBus.Properties"
OFFLINE = {"State": dbus.UInt32(20), "Connectivity": dbus.UInt32(1)}   # disconnected, none
ONLINE = {"State": dbus.UInt32(70), "Connectivity": dbus.UInt32(4)}    # connected globally, full

dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.bus.BusConnection(sys.argv[1])


class NetworkManager(dbus.service.Object):
    def __init__(self):
        super().__init__(bus, "/org/freedesktop/NetworkManager")
        self.properties = dict(OFFLINE)

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.properties[name]

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return self.properties if interface == NM else {}

    @dbus.service.signal(PROPERTIES, signature="sa{sv}as")
    def PropertiesChanged(self, interface, changed, invalidated):
        pass

    def become(self, properties):
        self.properties = dict(properties)
        self.PropertiesChanged(NM, self.properties, [])


class Login(dbus.service.Object):
    def __init__(self):
        super().__init__(bus, "/org/freedesktop/login1")

    @dbus.service.signal("org.freedesktop.login1.Manager", signature="b")
    def PrepareForSleep(self, going):
        pass


network, login = NetworkManager(), Login()
names = [dbus.service.BusName(NM, bus), dbus.service.BusName("org.freedesktop.login1", bus)]


def command(source, condition):
    line = sys.stdin.readline().strip()
    if not line:
        loop.quit()
        return False
    if line == "online":
        network.become(ONLINE)
    elif line == "offline":
        network.become(OFFLINE)
    elif line == "sleep":
        login.PrepareForSleep(True)
    elif line == "wake":
        login.PrepareForSleep(False)
    print("done " + line, flush=True)
    return True


GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_IN, command)
print("ready", flush=True)
loop = GLib.MainLoop()
loop.run()
"""


class FakeSystemBus:
    def __init__(self):
        self._bus = PrivateBus()
        self.address = self._bus.address
        # The system's own interpreter: the D-Bus and GObject bindings come
        # from the distribution's packages.
        self._service = subprocess.Popen(["/usr/bin/python3", "-c", _SERVICE, self.address], stdin=subprocess.PIPE,
                                         stdout=subprocess.PIPE, text=True)
        assert self._service.stdout.readline().strip() == "ready"

    def env(self):
        """What points a program at this bus and at NetworkManager's monitor."""
        return {"DBUS_SYSTEM_BUS_ADDRESS": self.address, "GIO_USE_NETWORK_MONITOR": "networkmanager"}

    def tell(self, what):
        """online, offline, sleep or wake; returns once the signal is sent."""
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
