#!/usr/bin/python3
"""A stand-in for the desktop's settings portal on a private session bus.

It owns org.freedesktop.portal.Desktop and answers org.freedesktop.portal.Settings for the
"org.freedesktop.appearance" namespace. Each line on standard input, "KEY VALUE" (for example
"color-scheme 1" or "contrast 1"), changes a setting and emits SettingChanged. It prints "ready"
once it owns its name.
Usage: settings_portal.py COLOR_SCHEME CONTRAST
"""
import sys

from gi.repository import Gio, GLib

from stand_in_service import serve

INTERFACE = """
<node>
  <interface name="org.freedesktop.portal.Settings">
    <method name="ReadAll">
      <arg type="as" name="namespaces" direction="in"/>
      <arg type="a{sa{sv}}" name="value" direction="out"/>
    </method>
    <method name="Read">
      <arg type="s" name="namespace" direction="in"/>
      <arg type="s" name="key" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
    <signal name="SettingChanged">
      <arg type="s" name="namespace"/>
      <arg type="s" name="key"/>
      <arg type="v" name="value"/>
    </signal>
    <property name="version" type="u" access="read"/>
  </interface>
</node>
"""
NAMESPACE = "org.freedesktop.appearance"
PATH = "/org/freedesktop/portal/desktop"


def main():
    settings = {"color-scheme": int(sys.argv[1]), "contrast": int(sys.argv[2])}
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    info = Gio.DBusNodeInfo.new_for_xml(INTERFACE).interfaces[0]

    def call(_conn, _sender, _path, _iface, method, params, invocation):
        values = {key: GLib.Variant("u", value) for key, value in settings.items()}
        if method == "ReadAll":
            invocation.return_value(GLib.Variant("(a{sa{sv}})", ({NAMESPACE: values},)))
        elif method == "Read" and params[0] == NAMESPACE and params[1] in values:
            invocation.return_value(GLib.Variant("(v)", (GLib.Variant("v", values[params[1]]),)))
        else:
            invocation.return_dbus_error("org.freedesktop.portal.Error.NotFound", "no such setting")

    def get_property(*_):
        return GLib.Variant("u", 1)

    bus.register_object(PATH, info, call, get_property, None)

    def on_line(line):
        key, value = line.split()
        settings[key] = int(value)
        bus.emit_signal(None, PATH, "org.freedesktop.portal.Settings", "SettingChanged",
                        GLib.Variant("(ssv)", (NAMESPACE, key, GLib.Variant("u", int(value)))))

    serve(bus, "org.freedesktop.portal.Desktop", on_line)


if __name__ == "__main__":
    main()
