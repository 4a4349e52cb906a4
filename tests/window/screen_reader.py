#!/usr/bin/python3
"""What a screen reader finds in Braidwell's window, over AT-SPI as Orca reads it.

Starts the real program (its path the first argument) on the display and session bus it is
given (xvfb-run and dbus-run-session, from the test command), with the accessibility bus of
at-spi2-core, and reads the tree the program exposes: every control's name and role, the job
list's cells, the sizes with their captions, the current row's card as its description, and
the new state of a row said when a run writes it.
"""

import os
import struct
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        failures.append(what)


def mono_wav(path, frames, seed):
    """A 16-bit mono WAV file of frames samples."""
    data = bytes((seed * 7 + i * 13) % 256 for i in range(2 * frames))
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE")
        f.write(b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, 48000, 96000, 2, 16))
        f.write(b"data" + struct.pack("<I", len(data)) + data)


def find_app(name, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    return None


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True)


def main():
    program = sys.argv[1]
    work = tempfile.mkdtemp()
    sources = os.path.join(work, "in")
    out = os.path.join(work, "out")
    config = os.path.join(work, "config", "Velmora Software")
    for folder in (sources, out, config):
        os.makedirs(folder)
    with open(os.path.join(config, "Braidwell.conf"), "w") as f:
        f.write("[File%20Settings]\nDestination=" + out + "/\n")
    mono_wav(os.path.join(sources, "A L.wav"), 48000, 1)
    mono_wav(os.path.join(sources, "A R.wav"), 48000, 2)
    mono_wav(os.path.join(sources, "Lone L.wav"), 480, 3)

    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
    time.sleep(1)
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               XDG_CONFIG_HOME=os.path.join(work, "config"))
    app_process = subprocess.Popen(
        [program, os.path.join(sources, "A L.wav"), os.path.join(sources, "Lone L.wav")], env=env)
    try:
        app = find_app("Braidwell")
        check(app is not None, "the program is on the accessibility bus")
        if app is None:
            return
        # The window shows its rows a moment after it is on the bus.
        time.sleep(2)
        nodes = list(descendants(app))
        named = {}
        for node in nodes:
            named.setdefault((node.getRoleName(), node.name), node)

        for button in ("Process", "Quit", "Add source files", "Choose the destination folder", "Clear all",
                       "Settings"):
            check(("push button", button) in named, "a push button named " + repr(button))
        check(("check box", "Convert IEEE Floating Point to PCM") in named, "the Convert check box by its words")

        lists = [node for node in nodes if node.name == "Job list"]
        check(len(lists) == 1 and lists[0].getRoleName() in ("tree", "table", "tree table"),
              "the job list is a table named 'Job list'")
        if lists:
            table = lists[0].queryTable()
            check(table.nColumns == 3 and table.nRows == 2, "its rows and columns: %d x %d" % (table.nRows,
                                                                                               table.nColumns))
            cells = [[table.getAccessibleAt(row, column).name for column in range(table.nColumns)]
                     for row in range(table.nRows)]
            check(cells == [[" A.wav", "2", "Pending"], [" Lone.wav", "-", "Source invalid"]],
                  "its cells read as the window shows them: %r" % cells)

        labels = [node.name for node in nodes if node.getRoleName() == "label"]
        check(any(name.startswith("Required: ") and name.endswith(" bytes") for name in labels),
              "the required bytes with their caption")
        check(any(name.startswith("Available: ") and name.endswith(" bytes") for name in labels),
              "the available bytes with their caption")

        # The invalid row made the current one, as a click or the arrow keys make it: its card,
        # which says why it is invalid, is its description.
        cell = lists[0].queryTable().getAccessibleAt(1, 0)
        extents = cell.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        xdotool("mousemove", str(extents.x + extents.width // 2), str(extents.y + extents.height // 2), "click", "1")
        time.sleep(1)
        description = lists[0].queryTable().getAccessibleAt(1, 0).description
        check(description.startswith("Source Files") and "right half Lone R.wav not found" in description,
              "the current row's card is its description: %r" % description)
        xdotool("key", "Up")
        time.sleep(1)
        description = lists[0].queryTable().getAccessibleAt(0, 0).description
        check(description.startswith("Source Files") and "Left: A L.wav" in description,
              "Up makes the row above current, and its card its description: %r" % description)

        # A run: the written row's new state is said.
        said = []

        def on_name(event):
            said.append(event.source.name)
            if event.source.name == "Processed":
                pyatspi.Registry.stop()

        pyatspi.Registry.registerEventListener(on_name, "object:property-change:accessible-name")
        GLib.timeout_add_seconds(20, lambda: pyatspi.Registry.stop() or False)
        process = named[("push button", "Process")].queryAction()
        # The program learns of a new listener from the registry a moment later; what it says
        # before then goes unheard.
        GLib.timeout_add(1500, lambda: process.doAction(0) and False)
        pyatspi.Registry.start()
        check("Processed" in said, "'Processed' is said when the row is written: %r" % said[-5:])
        check(os.path.exists(os.path.join(out, "A.wav")), "the run wrote A.wav")
    finally:
        app_process.terminate()
        app_process.wait(10)
        bus.terminate()


if __name__ == "__main__":
    main()
    print("%d failed" % len(failures))
    sys.exit(1 if failures else 0)
