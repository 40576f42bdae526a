#!/usr/bin/python3
"""A small GTK 4 window that starts a real drag-and-drop of the files named on its command line.

Tests press the mouse on it and move the pointer onto the program's window under the X server, so
the drop arrives the way a file manager's would (XDND), not as a page-made event.
Usage: drag_source.py TITLE FILE...
"""
import sys

import gi

gi.require_version("Gtk", "4.0")
gi.require_version("Gdk", "4.0")
from gi.repository import Gdk, Gio, GLib, Gtk  # noqa: E402


def main():
    title, paths = sys.argv[1], sys.argv[2:]
    uris = "".join(Gio.File.new_for_path(path).get_uri() + "\r\n" for path in paths)
    app = Gtk.Application(application_id=None, flags=Gio.ApplicationFlags.NON_UNIQUE)

    def activate(application):
        window = Gtk.ApplicationWindow(application=application, title=title)
        window.set_default_size(200, 200)
        label = Gtk.Label(label="drag me")
        source = Gtk.DragSource(actions=Gdk.DragAction.COPY)
        provider = Gdk.ContentProvider.new_for_bytes("text/uri-list", GLib.Bytes.new(uris.encode()))
        source.connect("prepare", lambda *_: provider)
        label.add_controller(source)
        window.set_child(label)
        window.present()

    app.connect("activate", activate)
    return app.run([sys.argv[0]])


if __name__ == "__main__":
    sys.exit(main())
