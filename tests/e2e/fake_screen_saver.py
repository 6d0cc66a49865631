"""A stand-in for the desktop's screen saver service on a test session bus:
owns org.freedesktop.ScreenSaver and writes each Inhibit and UnInhibit call,
one JSON line each, to the file given as its argument."""
import json
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.ScreenSaver"


class ScreenSaver(dbus.service.Object):
    def __init__(self, bus, record):
        super().__init__(bus, "/org/freedesktop/ScreenSaver")
        self.record = record
        self.next_cookie = 1

    def write(self, **entry):
        with open(self.record, "a") as out:
            out.write(json.dumps(entry) + "\n")

    @dbus.service.method(NAME, in_signature="ss", out_signature="u", sender_keyword="sender")
    def Inhibit(self, application, reason, sender=None):
        cookie = self.next_cookie
        self.next_cookie += 1
        self.write(call="Inhibit", application=str(application), reason=str(reason), cookie=cookie,
                   sender=str(sender))
        return dbus.UInt32(cookie)

    @dbus.service.method(NAME, in_signature="u", out_signature="", sender_keyword="sender")
    def UnInhibit(self, cookie, sender=None):
        self.write(call="UnInhibit", cookie=int(cookie), sender=str(sender))


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    service = ScreenSaver(bus, sys.argv[1])
    name = dbus.service.BusName(NAME, bus)  # noqa: F841 (kept while the loop runs)
    service.write(call="ready")
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
