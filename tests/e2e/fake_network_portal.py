"""A private session bus with a stand-in for the desktop portal's network
monitor, the one GIO's "portal" network monitor listens to: it says whether
the network is up and sends "changed" when the desktop's network changes.
A change while the network stays up is what a VPN, a container or Wi-Fi
roaming adds or removes all day. The program is pointed at it through
DBUS_SESSION_BUS_ADDRESS, GTK_USE_PORTAL and GIO_USE_NETWORK_MONITOR."""
from private_bus import BusService

_SERVICE = r"""
MONITOR = "org.freedesktop.portal.NetworkMonitor"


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


def act(line):
    if line in ("online", "offline"):
        portal.available = line == "online"
    portal.changed(portal.available)
"""


class FakeNetworkPortal(BusService):
    """Told: online, offline, or change (the network stays as it is); each returns
    once the portal's "changed" is sent."""

    def __init__(self):
        super().__init__(_SERVICE)

    def env(self):
        """What points a program at this bus and at the portal's monitor. The
        accessibility bus is named too (this one, where nothing listens for
        it): asked for on this bus, the desktop's accessibility launcher
        would start for the display, and on leaving take the display's
        accessibility socket with it, from under the tests that read it."""
        return {"DBUS_SESSION_BUS_ADDRESS": self.address, "GTK_USE_PORTAL": "1", "GIO_USE_NETWORK_MONITOR": "portal",
                "AT_SPI_BUS_ADDRESS": self.address, "NO_AT_BRIDGE": "1"}
