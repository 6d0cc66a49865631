"""A private D-Bus bus standing in for the system bus, with stand-ins for the
two services the program listens to there: NetworkManager, whose State and
Connectivity GIO's "networkmanager" network monitor reads, and logind, which
announces sleep and wake. The program is pointed at it through
DBUS_SYSTEM_BUS_ADDRESS and GIO_USE_NETWORK_MONITOR."""
from private_bus import BusService

_SERVICE = r"""
NM = "org.freedesktop.NetworkManager"
PROPERTIES = "org.freedesktop.DBus.Properties"
OFFLINE = {"State": dbus.UInt32(20), "Connectivity": dbus.UInt32(1)}   # disconnected, none
ONLINE = {"State": dbus.UInt32(70), "Connectivity": dbus.UInt32(4)}    # connected globally, full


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


def act(line):
    if line == "online":
        network.become(ONLINE)
    elif line == "offline":
        network.become(OFFLINE)
    elif line == "sleep":
        login.PrepareForSleep(True)
    elif line == "wake":
        login.PrepareForSleep(False)
"""


class FakeSystemBus(BusService):
    """Told: online, offline, sleep or wake; each returns once the signal is sent."""

    def __init__(self):
        super().__init__(_SERVICE)

    def env(self):
        """What points a program at this bus and at NetworkManager's monitor."""
        return {"DBUS_SYSTEM_BUS_ADDRESS": self.address, "GIO_USE_NETWORK_MONITOR": "networkmanager"}
