"""What the end-to-end tests' stand-in services on a private session bus share: owning their name,
then acting on each line of their standard input until it ends."""
import sys

from gi.repository import Gio, GLib


def serve(bus, name, on_line):
    """Owns `name` on `bus`, prints "ready" once it does, then calls on_line(text) for each line
    of standard input; returns when the input ends or the name is lost."""
    loop = GLib.MainLoop()

    def read(channel, _condition):
        line = channel.readline()
        if not line:
            loop.quit()
            return False
        on_line(line)
        bus.flush_sync(None)
        return True

    def on_name(*_):
        print("ready", flush=True)
        GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.IO_IN | GLib.IO_HUP, read)

    Gio.bus_own_name_on_connection(bus, name, Gio.BusNameOwnerFlags.NONE, on_name,
                                   lambda *_: loop.quit())
    loop.run()
