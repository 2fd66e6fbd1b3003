#!/usr/bin/env python3
"""The galaxy map in the other real terminals a player over SSH may have, on an Xvfb screen.

mlterm: its mouse reports are in cells (a cell of 10 x 19 pixels is taller than a sector of a
27 x 27 galaxy), its DEC locator's are in pixels. On the dense 27 x 27 galaxy (the player's
planets side by side from 13,9 to 17,13 and in the four corners), every planet is clicked on
the map, then Build Order: the build dialog must name that planet. Esc there brings the map
back for the next one. At the end Esc: the terminal handed back (the locator and the mouse
off, the cursor shown); the map once more and Esc at once.

kitty: no sixel, its graphics protocol. The map as kitty pictures (the Xvfb screen shows the
player's planets where the frame has them), a planet clicked and Build Order, the dialog,
Esc, the map again, Esc: the terminal handed back (kitty's pictures deleted).
kitty draws with OpenGL: on Xvfb, Mesa's software renderer serves it as it stands.

xterm_resize: xterm (sixel) resized while the map is up: smaller than the map, a line says
how large the terminal must be; as large as before, the map is shown again.

Each ends with F10, the Control menu and Quit: status 0, the line's modes after zdhelp the
shell's, and clicks at the shell's prompt type nothing.

Usage: terminal_map.py ZDHELP FIXTURE mlterm|kitty|xterm_resize
With ZDH_KEEP_SCREEN=PATH the last Xvfb screen (XWD) and the terminal's log are kept there.
Exit 77 (skipped) when Xvfb, xdotool or the terminal is not installed.
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time
import types

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xterm_sixel_map import (BROWN, HAND_BACK, TIMEOUT, Run, Screen, again,  # noqa: E402
                             log_has, near, same_as_frame)

SKIP = 77

# The 27 x 27 galaxy on the 640 x 480 frame: 16 pixels a sector, the origin 5 rows above;
# the action boxes in two columns of 95 x 26 from column 449.
def sector(x, y):
    return 16 * x, (28 - y) * 16 - 5


def box(k):
    return 449 + 95 * (k % 2) + 47, 26 * (k // 2) + 13


BUILD_ORDER = 10
PLANETS = [(x, y) for y in range(9, 14) for x in range(13, 18)] + \
    [(1, 1), (1, 27), (27, 1), (27, 27)]
LOCATOR_OFF = b"\x1b[0'z"
KITTY_DELETE = b"\x1b_Ga=d,d=A,q=2\x1b\\"


class TerminalScreen(Screen):
    """Xvfb and one of the terminals on it, with what the terminal was sent in a log."""

    def start(self, kind, command):
        home = os.path.join(self.tmp, "home")
        os.makedirs(home, exist_ok=True)
        env = dict(self.env, HOME=home)
        if kind == "mlterm":
            # Room for the frame at its own size with cells of 6 x 12 to 12 x 24 (10 x 19 at its
            # font size 16), a border of 2, no scroll bar; --logseq
            # keeps what it is sent in ~/.mlterm/.
            args = ["mlterm", "-O", "none", "--logseq", "-g", "100x40+0+0", "-e"] + command
            self.origin = 2
        else:
            self.log = os.path.join(self.tmp, "kitty.log")
            args = ["kitty", "--config", "NONE", "-o", "remember_window_size=no",
                    "-o", "initial_window_width=900", "-o", "initial_window_height=600",
                    "-o", "window_padding_width=0", "-o", "placement_strategy=top-left",
                    "--dump-bytes", self.log, "--"] + command
            self.origin = 0
        self.kind = kind
        # mlterm's terminal window lies at the top left of its own (no scroll bar).
        self.launch(kind, args, env, visible=True)
        if kind == "mlterm":
            deadline = time.monotonic() + TIMEOUT
            while time.monotonic() < deadline and not glob.glob(home + "/.mlterm/*.log"):
                time.sleep(0.1)
            self.log = glob.glob(home + "/.mlterm/*.log")[0]

    def key(self, *keys):
        # Inside the window (it has the keyboard then) and off the frame.
        self.xdotool("mousemove", "--window", self.window, "650", "500", "key", *keys)

    def click(self, point):
        """A click on a frame pixel."""
        self.xdotool("mousemove", "--window", self.window, str(point[0] + self.origin),
                     str(point[1] + self.origin), "click", "1")


def wait_for(done, what):
    return again(None, lambda: None, done, what, attempts=10)


def picture_start(screen):
    return b"\x1b_Ga=T" if screen.kind == "kitty" else b"\x1bP"


def open_map(screen, at):
    """Alt+V (the View Map menu), VGA Mode; the map's picture."""
    screen.wait_log(b"Close", at, "the planner's status line")
    again(screen, lambda: screen.key("alt+v"), lambda: log_has(screen, b"VGA Mode", at),
          "the View Map menu")
    screen.key("v")
    return screen.wait_log(picture_start(screen), at, "a picture of the map")


def pick(screen, planet, at):
    """The planet clicked on the map, then Build Order: the dialog names it. Esc: the map."""
    name = b"Build Orders for World %d-%d " % planet
    for _ in range(6):
        screen.click(sector(*planet))
        screen.click(box(BUILD_ORDER))
        deadline = time.monotonic() + 4
        while time.monotonic() < deadline:
            log = screen.logged()
            found = log.find(b"Build Orders for ", at)
            if found >= 0:
                got = log[found:found + len(name)]
                assert got == name, "clicked %s, the dialog says %r" % (planet, got)
                break
            time.sleep(0.1)
        if found >= 0:
            break
    else:
        raise AssertionError("a click on %s never selected it" % (planet,))
    at = found + len(name)
    screen.key("Escape")
    return screen.wait_log(picture_start(screen), at, "the map again after %s" % (planet,))


def quit_planner(screen, status, at):
    """F10, Down (the Control menu), Q: the planner ends with status 0. F10 is pressed once,
    after the text screen is back: the menu must open from the first press."""
    at = screen.wait_log(b"Close", at, "the planner's status line again")
    time.sleep(1)
    screen.key("F10")
    time.sleep(0.5)
    screen.key("Down")
    screen.wait_log(b"to DOS", at, "the Control menu opened by F10")
    screen.key("q")
    wait_for(lambda: os.path.exists(status) and open(status).read().strip(), "zdhelp's end")
    assert open(status).read().strip() == "0", "zdhelp's exit status"


def handed_back(screen, stty, at, extra):
    """Esc: the map's hand-back, the locator or kitty's pictures gone first."""
    return screen.wait_log(extra + HAND_BACK, at, "the terminal handed back")


def case_mlterm(screen, run):
    at = open_map(screen, 0)
    for planet in PLANETS:
        at = pick(screen, planet, at)
    screen.key("Escape")
    at = handed_back(screen, run["stty"], at, LOCATOR_OFF)
    log = screen.logged()
    assert b"\x1b[1;1'z\x1b[1;3'{" in log, "the locator in pixels was never turned on"
    assert b"\x1b[?1016h" not in log, "mlterm got the pixel mode it does not have"
    # A map run with nothing done in it: the menu it was opened from still has the focus
    # when the text screen is back, and F10 must still open the menus.
    at = open_map(screen, at)
    at = screen.wait_log(b"\x1b\\", at, "the picture's end")
    time.sleep(1)
    screen.key("Escape")
    return handed_back(screen, run["stty"], at, LOCATOR_OFF)


def case_kitty(screen, run):
    at = open_map(screen, 0)

    def brown_at_homeworld(image):
        # The sample's 18 x 18 galaxy: 24 pixels a sector, Homeworld at 5,5.
        return near(image[2](5 * 24, (19 - 5) * 24 - 8), BROWN)
    at = screen.wait_log(b"m=0;", at, "the whole picture")
    screen.xdotool("mousemove", "1000", "760")
    screen.wait_screen(brown_at_homeworld, "the map in kitty (Homeworld in brown)")
    # The map whole: drawn while it is shown, it may come in more than one picture.
    run["shown"] = screen.wait_settled(457, 480, "the map settled")
    for _ in range(6):
        screen.click((5 * 24, (19 - 5) * 24 - 8))
        screen.click((457 + 45, 26 * 5 + 13))
        deadline = time.monotonic() + 4
        while time.monotonic() < deadline and \
                screen.logged().find(b"Build Orders for Homeworld", at) < 0:
            time.sleep(0.1)
        if screen.logged().find(b"Build Orders for Homeworld", at) >= 0:
            break
    else:
        raise AssertionError("a click on Homeworld never selected it")
    at = screen.wait_log(b"Build Orders for Homeworld", at)
    screen.key("Escape")
    at = screen.wait_log(b"\x1b_Ga=T", at, "the map again")
    screen.key("Escape")
    return handed_back(screen, run["stty"], at, KITTY_DELETE)


def case_xterm_resize(screen, run):
    """xterm resized while the map is up: too small, a line says how large it must be; large
    again, the map shown again."""
    at = open_map(screen, 0)

    def homeworld_shown(image):
        return near(image[2](5 * 24, (19 - 5) * 24 - 8), BROWN)
    screen.xdotool("mousemove", "1000", "760")
    screen.wait_screen(homeworld_shown, "the map (Homeworld in brown)")
    screen.xdotool("windowsize", screen.window, "480", "312")  # 80 x 24 cells
    at = screen.wait_log(b"The picture needs a terminal of 107 columns and 38 rows.", at)
    screen.xdotool("windowsize", screen.window, "660", "520")  # 110 x 40 again
    at = screen.wait_log(b"\x1b[2J", at, "the screen cleared for the map")
    at = screen.wait_log(b"\x1bP", at, "the map again")
    screen.xdotool("mousemove", "1000", "760")
    screen.wait_screen(homeworld_shown, "the map again after the resize")
    screen.key("Escape")
    return handed_back(screen, run["stty"], at, b"")


def main():
    zdhelp, fixture = (os.path.abspath(a) for a in sys.argv[1:3])
    kind = sys.argv[3]
    program = "xterm" if kind == "xterm_resize" else kind
    for tool in ("Xvfb", "xdotool", program):
        if not shutil.which(tool):
            print("SKIP: %s is not installed (scripts/setup installs it)" % tool)
            return SKIP
    tmp = tempfile.mkdtemp(prefix="zdh-%s-" % kind)
    workdir = os.path.join(tmp, "game")
    os.mkdir(workdir)
    subprocess.run([fixture, workdir] + (["dense"] if kind == "mlterm" else []), check=True)
    run = {"status": os.path.join(tmp, "exit-status"), "stty": os.path.join(tmp, "stty.txt")}
    # No display of the planner's own, as over SSH; the shell's modes before and after.
    # The last frame of each map run in a PNG file.
    frame = os.path.join(tmp, "frame.png")
    script = ('cd "$1" && stty -g > "$4.before"; env -u DISPLAY -u WAYLAND_DISPLAY '
              '-u ZDH_GRAPHICS ZDH_SPEAKER=off ZDH_SCREENSHOT="$5" "$2"; echo $? > "$3"; '
              'stty -g > "$4"; stty -a >> "$4.all"; printf "%s" "prompt> "; read -r line; '
              'printf "%s" "$line" > "$4.typed"; sleep 60')
    command = ["sh", "-c", script, "sh", workdir, zdhelp, run["status"], run["stty"], frame]
    screen = TerminalScreen(tmp)
    try:
        if kind == "xterm_resize":
            screen.kind = "xterm"
            screen.origin = 0
            screen.start_xterm(command, "110x40")
        else:
            screen.start(kind, command)
        at = {"mlterm": case_mlterm, "kitty": case_kitty,
              "xterm_resize": case_xterm_resize}[kind](screen, run)
        quit_planner(screen, run["status"], at)
        wait_for(lambda: os.path.exists(run["stty"]) and open(run["stty"]).read(),
                 "the shell's stty after zdhelp")
        assert open(run["stty"]).read() == open(run["stty"] + ".before").read(), \
            "the line's modes changed: %s" % open(run["stty"] + ".all").read()
        # The mouse off: clicks at the shell's prompt type nothing.
        Run.handed_back(types.SimpleNamespace(stty=run["stty"], stty_before=run["stty"] +
                                              ".before", typed=run["stty"] + ".typed",
                                              screen=screen))
        if "shown" in run:
            # The map (left of the boxes) as kitty showed it, pixel for pixel; the last map
            # run ended on the same picture.
            same_as_frame(run["shown"], frame, 457)
    finally:
        screen.keep_and_close()
    shutil.rmtree(tmp, ignore_errors=True)
    print({"mlterm": "the map in mlterm: every planet clicked",
           "kitty": "the map in kitty: shown, a planet clicked, handed back",
           "xterm_resize": "the map in xterm: resized, fitted again"}[kind])
    return 0


if __name__ == "__main__":
    sys.exit(main())
