#!/usr/bin/env python3
"""The planner's menus in a real mlterm on an Xvfb screen, whose Alt sets the eighth bit unless
asked for ESC: Alt+C, and a click on the menu bar's "Control", each followed by Q (Quit), end
the planner with status 0; so does a click after the DOS shell handed the terminal over and
back. TERM as the case says: xterm-256color, or mlterm's own.

Usage: mlterm_menus.py ZDHELP FIXTURE TERM
Exit 77 (skipped) when Xvfb, xdotool or mlterm is not installed.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from tmux_map import Display  # noqa: E402  (an Xvfb screen of its own)
from xterm_sixel_map import again  # noqa: E402  (an action again until it is done)

SKIP = 77
TIMEOUT = 30.0
COLUMNS, ROWS = 80, 25


class Mlterm:
    def __init__(self, display, zdhelp, workdir, term, env):
        self.display = display
        self.status = os.path.join(workdir, "exit-status")
        self.ready = os.path.join(workdir, "shell-ran")
        script = ('cd "$1" && env -u DISPLAY -u WAYLAND_DISPLAY "$2"; echo $? > "$3"')
        # Now and then, with other X servers starting and ending on the machine, a terminal
        # finds the new display shut at its start and ends before it runs anything: started
        # again then, up to three times.
        self.window = None
        for _ in range(3):
            self.proc = subprocess.Popen(
                ["mlterm", "-y", term, "-g", "%dx%d" % (COLUMNS, ROWS), "--logmsg=false",
                 "-e", "sh", "-c", script, "sh", workdir, zdhelp, self.status],
                env=dict(os.environ, DISPLAY=display.name, ZDH_SPEAKER="off", **env),
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            deadline = time.monotonic() + TIMEOUT
            while not self.window and self.proc.poll() is None:
                assert time.monotonic() < deadline, "no mlterm window"
                found = display.xdotool("search", "--onlyvisible", "--pid", str(self.proc.pid),
                                        check=False)
                self.window = found[0] if found else None
                time.sleep(0.1)
            if self.window:
                break
            assert not os.path.exists(self.status), "mlterm ran zdhelp but showed no window"
            print("mlterm ended at its start; started again")
        assert self.window, "mlterm never started"
        words = display.xdotool("getwindowgeometry", self.window)
        width, height = (int(v) for v in words[words.index("Geometry:") + 1].split("x"))
        self.cell = (width / COLUMNS, height / ROWS)

    def cell_middle(self, column, row):
        """The pixel in the middle of a cell, 1-based like the terminal's."""
        return (str(int((column - 0.5) * self.cell[0])), str(int((row - 0.5) * self.cell[1])))

    def key(self, *keys):
        # No window manager: the pointer in the window gives it the keyboard.
        self.display.xdotool("mousemove", "--window", self.window,
                             *self.cell_middle(40, 13), "key", *keys)

    def click(self, column, row):
        self.display.xdotool("mousemove", "--window", self.window,
                             *self.cell_middle(column, row), "click", "1")

    def ended(self):
        return os.path.exists(self.status) and open(self.status).read().strip()

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
        self.proc.wait(timeout=TIMEOUT)


def quits(term, workdir, zdhelp, display, open_menu, shell_first=False):
    """The Control menu opened by `open_menu`, then Q: the planner ends with status 0."""
    marker = os.path.join(workdir, "shell-ran")
    interpreter = os.path.join(workdir, "interp")
    with open(interpreter, "w") as f:
        f.write("#!/bin/sh\necho ran > %s\n" % marker)
    os.chmod(interpreter, 0o755)
    for name in ("exit-status", "shell-ran"):
        if os.path.exists(os.path.join(workdir, name)):
            os.remove(os.path.join(workdir, name))
    terminal = Mlterm(display, zdhelp, workdir, term, {"COMSPEC": interpreter})
    try:
        if shell_first:
            # Alt+C, H: the DOS shell runs and ends, the planner takes the terminal back.
            again(terminal, lambda: terminal.key("alt+c", "h"), lambda: os.path.exists(marker),
                  "the DOS shell")
        again(terminal, lambda: (open_menu(terminal), time.sleep(0.5), terminal.key("q")),
              terminal.ended, "Quit from the Control menu")
        status = open(terminal.status).read().strip()
        assert status == "0", "zdhelp's exit status " + status
    finally:
        terminal.close()


def main():
    zdhelp, fixture, term = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), sys.argv[3]
    for tool in ("Xvfb", "xdotool", "mlterm"):
        if not shutil.which(tool):
            print("SKIP: %s is not installed (scripts/setup installs it)" % tool)
            return SKIP
    display = Display()
    workdir = tempfile.mkdtemp(prefix="zdh-mlterm-")
    try:
        subprocess.run([fixture, workdir], check=True)
        alt = lambda t: t.key("alt+c")              # noqa: E731
        click = lambda t: t.click(4, 1)             # "Control" on the menu bar; noqa: E731
        quits(term, workdir, zdhelp, display, alt)
        quits(term, workdir, zdhelp, display, click)
        quits(term, workdir, zdhelp, display, click, shell_first=True)
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
        display.close()
    print("ok: the menus in mlterm with TERM=%s" % term)
    return 0


if __name__ == "__main__":
    sys.exit(main())
