#!/usr/bin/env python3
"""The galaxy map played as a player would: zdhelp in tmux at 80 x 25, its map window on an
Xvfb screen, clicks and keys sent through the X server with xdotool, the dialogs answered in the
terminal, and the database read back with DBDUMP after Quit.

Usage: tmux_map.py ZDHELP FIXTURE DBDUMP CASE
Exit 77 (skipped) when a case needs Xvfb or xdotool and they are not installed.
"""
import os
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "graphics"))
from tmux_e2e import TIMEOUT, Session, confirm_homeworld_order, started  # noqa: E402
from tmux_fleet_orders import TOP, database, field_text, open_fleet, quit_planner, type_field  # noqa: E402,E501
from window_test import read_png, rgb  # noqa: E402

SKIP = 77

# The sample turn's galaxy of 18 x 18 sectors on the 640 x 480 screen, whose window shows it
# pixel for pixel: 24 pixels a sector, the map's origin 8 rows above the screen.
def sector(x, y):
    return 24 * x, (19 - y) * 24 - 8


def fleet_number(x, y):
    """Where a fleet's number stands: just above its sector."""
    px, py = sector(x, y)
    return px, py - 5


def box(k):
    """The middle of action box k: two columns of 91 x 26 from column 457."""
    return 457 + 91 * (k % 2) + 45, 26 * (k // 2) + 13


LAST_BOX = (638 - 45, 181 - 13)  # where a map run puts the pointer first
MESSAGE_AREA = (457, 191, 639, 318)


class Display:
    """An Xvfb screen of its own."""

    def __init__(self, size="1024x768"):
        # Xvfb writes the display number and the line end in two writes and ends when the
        # second finds the pipe closed: the pipe stays open until the line is complete.
        self.read_fd, write_fd = os.pipe()
        # -fbdir: the live screen stays readable in a file, for the screenshots.
        self.fbdir = tempfile.mkdtemp(prefix="zdh-xvfb-")
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
                                      size + "x24", "-nolisten", "tcp", "-fbdir", self.fbdir],
                                     pass_fds=[write_fd],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        line = b""
        deadline = time.monotonic() + 30
        while not line.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.read_fd], [], [], left)[0]:
                raise AssertionError("Xvfb did not start")
            chunk = os.read(self.read_fd, 64)
            if not chunk:
                raise AssertionError("Xvfb ended at its start")
            line += chunk
        self.name = ":" + line.decode().strip()

    def xdotool(self, *args, check=True):
        return subprocess.run(["xdotool"] + list(args), env=dict(os.environ, DISPLAY=self.name),
                              check=check, timeout=30, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True).stdout.split()

    def screenshot(self, path):
        """The whole X screen as (width, height, rows of RGB bytes), read from Xvfb's screen
        file (XWD, 32 bits a pixel); the file is kept at `path` for a look afterwards."""
        # The file is the live screen: it is read until two reads agree, so that a picture
        # the server is drawing just then is not taken half done.
        data = None
        for _ in range(50):
            with open(os.path.join(self.fbdir, "Xvfb_screen0"), "rb") as f:
                again = f.read()
            if again == data:
                break
            data = again
            time.sleep(0.05)
        with open(path, "wb") as f:
            f.write(data)
        fields = struct.unpack(">25I", data[:100])
        header_size, width, height = fields[0], fields[4], fields[5]
        byte_order, bits_per_pixel, bytes_per_line, ncolors = (fields[7], fields[11],
                                                               fields[12], fields[19])
        assert bits_per_pixel == 32, fields
        start = header_size + 12 * ncolors
        # Pixels as bytes B, G, R, x (LSB first) or x, R, G, B.
        r, g, b = (2, 1, 0) if byte_order == 0 else (1, 2, 3)
        rows = []
        for y in range(height):
            line = data[start + y * bytes_per_line:start + y * bytes_per_line + 4 * width]
            row = bytearray(3 * width)
            row[0::3], row[1::3], row[2::3] = line[r::4], line[g::4], line[b::4]
            rows.append(bytes(row))
        return width, height, rows

    def close(self):
        self.proc.terminate()
        self.proc.wait(timeout=30)
        os.close(self.read_fd)
        shutil.rmtree(self.fbdir, ignore_errors=True)


class MapWindow:
    """The map's window while a map run shows it."""

    def __init__(self, display, pointer_at, session):
        self.display = display
        self.window = None
        deadline = time.monotonic() + TIMEOUT
        while self.window is None:
            for window in display.xdotool("search", "--classname", "zdhelp", check=False):
                if self.pointer(window) is not None:
                    self.window = window
            if self.window is None:
                if time.monotonic() > deadline:
                    raise AssertionError("no map window; the terminal showed:\n" +
                                         "\n".join(session.screen()))
                time.sleep(0.05)
        # The map is drawn once the pointer has been put where a map run puts it. A window the
        # X server had not yet shown misses that move: then the plays below are repeated.
        settle = time.monotonic() + 3
        while pointer_at and self.pointer(self.window) != pointer_at and time.monotonic() < settle:
            time.sleep(0.05)

    def geometry(self):
        """The window's place and size on the screen: x, y, width, height."""
        words = self.display.xdotool("getwindowgeometry", "--shell", self.window)
        at = dict(w.split("=", 1) for w in words if "=" in w)
        return int(at["X"]), int(at["Y"]), int(at["WIDTH"]), int(at["HEIGHT"])

    def title(self):
        return subprocess.run(["xdotool", "getwindowname", self.window],
                              env=dict(os.environ, DISPLAY=self.display.name), check=True,
                              stdout=subprocess.PIPE, timeout=30, text=True).stdout.strip()

    def pointer(self, window):
        """The pointer in the window's pixels, None when the window is not (or no longer) there."""
        geometry = self.display.xdotool("getwindowgeometry", "--shell", window, check=False)
        location = self.display.xdotool("getmouselocation", "--shell", check=False)
        at = dict(w.split("=", 1) for w in geometry if "=" in w)
        pointer = dict(w.split("=", 1) for w in location if "=" in w)
        try:
            return int(pointer["X"]) - int(at["X"]), int(pointer["Y"]) - int(at["Y"])
        except (KeyError, ValueError):
            return None

    # No window manager: the pointer in the window gives it the keyboard too. The window may
    # be gone already when a play is repeated: that is no error.
    def click(self, point, button=1):
        self.display.xdotool("mousemove", "--window", self.window, str(point[0]), str(point[1]),
                             "click", str(button), check=False)

    def key(self, key):
        self.display.xdotool("mousemove", "--window", self.window, "300", "300", "key", key,
                             check=False)


def play(window, moves, done, what, attempts=6):
    """Clicks and keys, again until `done`: a click made while the map was still being drawn
    does not count, and each of these plays may be repeated without harm."""
    for _ in range(attempts):
        for move in moves:
            if isinstance(move, str):
                window.key(move)
            else:
                window.click(move)
        deadline = time.monotonic() + 8
        while time.monotonic() < deadline:
            if done():
                return
            time.sleep(0.1)
    raise AssertionError("the map never gave " + what)


def desktop(session):
    rows = session.screen()
    return rows[0].startswith(" Control ") and not any(
        "Orders for" in r or "Mission Numbers" in r for r in rows)


def shows(session, *texts):
    rows = session.screen()
    return all(any(t in r for r in rows) for t in texts)


def screen_as_before(session):
    """After Quit the player's own screen as it was before zdhelp (the pane's, blank): nothing
    the map or its failure wrote in the terminal is left on it."""
    rows = session.screen()
    assert not any(r.strip() for r in rows), "left on the screen:\n" + "\n".join(rows)


def ink(image, area):
    x0, y0, x1, y1 = area
    return any(rgb(image, x, y) != 0 for y in range(y0, y1 + 1) for x in range(x0, x1 + 1))


def map_session(zdhelp, workdir, name, display):
    shot = os.path.join(workdir, "map.png")
    return Session(zdhelp, workdir, name, env={"DISPLAY": display.name, "ZDH_SPEAKER": "off",
                                                "ZDH_SCREENSHOT": shot}), shot


def open_map(s, display):
    s.keys("M-v")
    s.wait_text("VGA Mode")
    s.keys("v")
    return MapWindow(display, LAST_BOX, s)


def case_map_build_order(zdhelp, dbdump, workdir, display):
    session, shot = map_session(zdhelp, workdir, "mapbuild", display)
    with session as s:
        started(s)
        window = open_map(s, display)
        # Homeworld, described with p, then Build Order.
        play(window, [sector(5, 5), "p", box(10)],
             lambda: shows(s, "Build Orders for Homeworld"), "the build dialog")
        first = read_png(shot)  # the frame the first map run left
        assert ink(first, MESSAGE_AREA), "the planet was not described"
        s.keys("4")                          # armies
        s.wait_for(lambda r: r[7][56:64].strip() == "4", "4 armies typed")
        s.keys("Enter")                      # OK: the order is stored, the map comes back
        s.wait_gone("Build Orders for", "the dialog closed")
        window = MapWindow(display, LAST_BOX, s)
        play(window, ["Escape"], lambda: desktop(s), "the desktop")
        fresh = read_png(shot)
        assert not ink(fresh, MESSAGE_AREA), "the second map was not freshly drawn"
        assert rgb(fresh, *sector(5, 5)) == 0xAA5500, "Homeworld in its owner's brown"
        quit_planner(s)
        screen_as_before(s)
    out = subprocess.run([dbdump], cwd=workdir, check=True, stdout=subprocess.PIPE,
                         text=True).stdout
    planet = next(line for line in out.splitlines() if line.startswith("planet 1 "))
    assert "Status=1" in planet and "Builds=4,0,2,0,0,0,0,0,0" in planet, planet


def case_map_fleet_order(zdhelp, dbdump, workdir, display):
    session, _ = map_session(zdhelp, workdir, "mapfleet", display)
    with session as s:
        started(s)
        window = open_map(s, display)
        # Fleets at their sectors, fleet 1's number at 5,5, then Fleet Order.
        play(window, [box(4), fleet_number(5, 5), box(11)],
             lambda: shows(s, "Orders for Fleet 1 in Sector (5,5)", "Mission Numbers"),
             "the fleet dialog")
        type_field(s, 7, "1")                # move to 9,9
        type_field(s, 8, "9")
        type_field(s, 9, "9")
        s.keys("Enter")
        s.wait_gone("Orders for Fleet", "the dialog closed")
        window = MapWindow(display, LAST_BOX, s)
        play(window, ["Escape"], lambda: desktop(s), "the desktop")
        quit_planner(s)
    _, fleets = database(dbdump, workdir)
    fleet = fleets[1]
    for key, value in {"Mission": "1", "XDest": "9", "YDest": "9", "Status": "1"}.items():
        assert fleet[key] == value, (key, fleet)


def case_map_from_fleet_editor(zdhelp, dbdump, workdir, display):
    session, _ = map_session(zdhelp, workdir, "mapeditor", display)
    with session as s:
        started(s)
        open_fleet(s, 1)
        s.wait_text("Orders for Fleet 1 in Sector (5,5)")
        # The map shows the fleets at their destinations with the pointer on fleet 1.
        s.keys("M-v")
        window = MapWindow(display, sector(5, 5), s)
        play(window, [sector(9, 9), box(10)],
             lambda: field_text(s.screen(), 8) == "9" and field_text(s.screen(), 9) == "9",
             "X and Y")
        assert "Orders for Fleet 1" in s.screen()[TOP]
        s.keys("M-v")
        window = MapWindow(display, sector(5, 5), s)
        # Fleet 2 goes to 12,7, and fleet 4 joins it there.
        play(window, [fleet_number(12, 7), box(11)],
             lambda: field_text(s.screen(), 10) == "2", "the fleet to join")
        rows = s.screen()
        assert field_text(rows, 8) == "9" and field_text(rows, 9) == "9", rows
        type_field(s, 7, "13")               # join fleet 2
        s.keys("Enter")
        s.wait_text("Orders for Fleet 2")    # the walk goes on with the next fleet
        s.keys("Escape")
        s.wait_gone("Orders for Fleet", "the walk ended")
        quit_planner(s)
        screen_as_before(s)
    _, fleets = database(dbdump, workdir)
    fleet = fleets[1]
    for key, value in {"Mission": "13", "JoinTo": "2", "Status": "1"}.items():
        assert fleet[key] == value, (key, fleet)


OPEN_LINE = "The galaxy map is open in its own window. Esc there returns here."


def map_without_mouse(zdhelp, dbdump, workdir, display, key_side):
    """A 1280 x 1024 screen and no mouse: the window twice the frame, the mouse message in it,
    its key typed in the window or in the terminal."""
    env = {"DISPLAY": display.name, "ZDH_SPEAKER": "off", "ZDH_MOUSE": "off"}
    with Session(zdhelp, workdir, "nomouse", env=env) as s:
        started(s)
        s.keys("M-v")
        s.wait_text("VGA Mode")
        s.keys("v")
        window = MapWindow(display, None, s)
        rows = s.wait_text(OPEN_LINE)
        assert rows[0] == OPEN_LINE and not any(r.strip() for r in rows[2:]), "\n".join(rows)
        assert window.title() == "Zephran Dominion Helper: Galaxy Map", window.title()
        x, y, width, height = window.geometry()
        assert (width, height) == (1280, 960), (width, height)
        # "Mouse not active.  Press any key to continue." in light grey at the window's top
        # left, each frame pixel 2 x 2 window pixels; nothing of it on the terminal.
        shot = os.path.join(workdir, "screen.png")
        deadline = time.monotonic() + TIMEOUT
        while True:
            image = display.screenshot(shot)
            grey = [(px, py) for py in range(y, y + 16) for px in range(x, x + 800)
                    if rgb(image, px, py) == 0xAAAAAA]
            if grey:
                break
            assert time.monotonic() < deadline, "no mouse message in the window"
            time.sleep(0.2)
        assert all(px - x < 46 * 16 for px, _ in grey), "the text runs past its 46 letters"
        for px, py in grey:
            bx, by = x + (px - x) // 2 * 2, y + (py - y) // 2 * 2
            block = [rgb(image, bx + i, by + j) for i in (0, 1) for j in (0, 1)]
            assert block == [0xAAAAAA] * 4, ("a frame pixel is not 2 x 2 window pixels", px, py)
        assert not any("Mouse not active" in r for r in s.screen()), "\n".join(s.screen())
        if key_side == "terminal":
            s.keys("x")
        else:
            window.key("x")
        # The map is drawn over the message: the action boxes' red outline at the top right.
        deadline = time.monotonic() + TIMEOUT
        while rgb(display.screenshot(shot), x + 2 * 460, y) != 0xFF5555:
            assert time.monotonic() < deadline, "the map was not drawn after the key"
            time.sleep(0.2)
        play(window, ["Escape"], lambda: desktop(s), "the desktop")
        quit_planner(s)
        screen_as_before(s)


def case_map_then_shell(zdhelp, dbdump, workdir, display):
    """Every hand-over of the terminal gives it back in its own modes: the DOS shell started
    after two map runs finds a terminal that echoes, edits lines and sends Ctrl-C."""
    in_shell = os.path.join(workdir, "modes-in-shell")
    interpreter = os.path.join(workdir, "interp")
    with open(interpreter, "w") as f:
        f.write("#!/bin/sh\nstty -g > %s\nread line\n" % in_shell)
    os.chmod(interpreter, 0o755)
    env = {"DISPLAY": None, "WAYLAND_DISPLAY": None, "ZDH_SPEAKER": "off",
           "COMSPEC": interpreter}
    with Session(zdhelp, workdir, "mapshell", env=env) as s:
        started(s)
        for _ in range(2):
            s.keys("M-v")
            s.wait_text("VGA Mode")
            s.keys("v")
            s.wait_text("Press any key to continue.")
            s.keys("x")
            s.wait_text("Unable to initialize graphics system")
            s.keys("Enter")
            s.wait_gone("Unable to initialize", "the message closed")
        s.keys("M-c")
        s.wait_text("Shell to DOS")
        s.keys("h")
        s.handed_back(in_shell, "in the shell")
        s.keys("exit", "Enter")
        started(s)
        quit_planner(s)


def case_map_without_mouse_key_in_terminal(zdhelp, dbdump, workdir, display):
    map_without_mouse(zdhelp, dbdump, workdir, display, "terminal")


def case_map_without_mouse_key_in_window(zdhelp, dbdump, workdir, display):
    map_without_mouse(zdhelp, dbdump, workdir, display, "window")


def map_signalled(zdhelp, dbdump, workdir, display, sig):
    """A build order confirmed, the map open, then the signal: the order is in the database,
    the window gone, the terminal in its own modes again, the exit status the planner's 4."""
    env = {"DISPLAY": display.name, "ZDH_SPEAKER": "off"}
    with Session(zdhelp, workdir, "mapsig", env=env, after="sleep 600") as s:
        started(s)
        confirm_homeworld_order(s, end_walk=True)
        open_map(s, display)
        s.wait_text(OPEN_LINE)
        os.kill(s.pid(), sig)
        assert s.wait_exit() == 4
        deadline = time.monotonic() + TIMEOUT
        while display.xdotool("search", "--classname", "zdhelp", check=False):
            assert time.monotonic() < deadline, "the map window stayed"
            time.sleep(0.1)
        s.handed_back(what="after the signal")
    out = subprocess.run([dbdump], cwd=workdir, check=True, stdout=subprocess.PIPE,
                         text=True).stdout
    planet = next(line for line in out.splitlines() if line.startswith("planet 1 "))
    assert "Status=1" in planet and "Builds=4,0,2,0,0,0,0,0,0" in planet, planet


def case_map_hangup(zdhelp, dbdump, workdir, display):
    map_signalled(zdhelp, dbdump, workdir, display, signal.SIGHUP)


def case_map_terminate(zdhelp, dbdump, workdir, display):
    map_signalled(zdhelp, dbdump, workdir, display, signal.SIGTERM)


def unused_display():
    """An X display number nothing listens on: a display that has gone."""
    n = 90
    while os.path.exists("/tmp/.X11-unix/X%d" % n) or os.path.exists("/tmp/.X%d-lock" % n):
        n += 1
    return ":%d" % n


def case_map_without_display(zdhelp, dbdump, workdir, display):
    without_display(zdhelp, dbdump, workdir, None)


def case_map_display_gone(zdhelp, dbdump, workdir, display):
    without_display(zdhelp, dbdump, workdir, unused_display())


def without_display(zdhelp, dbdump, workdir, x_display):
    # No screen for graphics: the player is told, and plans on with nothing lost. SDL is left to
    # choose its video driver, as for a player; what it or its libraries say stays off the screen.
    env = {"DISPLAY": x_display, "WAYLAND_DISPLAY": None, "SDL_VIDEODRIVER": None,
           "ZDH_SPEAKER": "off"}
    with Session(zdhelp, workdir, "nodisplay", env=env) as s:
        started(s)
        confirm_homeworld_order(s, end_walk=True)
        s.keys("M-v")
        s.wait_text("VGA Mode")
        s.keys("v")
        rows = s.wait_text("Press any key to continue.")
        assert any("graphic error: Graphics hardware not detected/n" in r for r in rows), rows
        assert not any("XDG_RUNTIME_DIR" in r or "error:" in r.replace("graphic error:", "")
                       for r in rows), rows
        s.keys("x")
        s.wait_text("Unable to initialize graphics system")
        s.keys("Enter")
        s.wait_gone("Unable to initialize", "the message closed")
        # From the fleet dialog: the fields stay as typed, nothing is filled in.
        open_fleet(s, 4)
        s.wait_text("Orders for Fleet 4 in Sector (6,9)")
        type_field(s, 11, "3")
        s.keys("M-v")
        s.wait_text("Press any key to continue.")
        s.keys("x")
        s.wait_text("Unable to initialize graphics system")
        s.keys("Enter")
        rows = s.wait_for(lambda r: "Orders for Fleet 4" in r[TOP] and field_text(r, 11) == "3",
                          "the dialog back with its fields")
        assert field_text(rows, 8) == "" and field_text(rows, 10) == "", rows
        s.keys("Escape")
        s.wait_gone("Orders for Fleet", "the walk ended")
        quit_planner(s)
    out = subprocess.run([dbdump], cwd=workdir, check=True, stdout=subprocess.PIPE,
                         text=True).stdout
    planet = next(line for line in out.splitlines() if line.startswith("planet 1 "))
    assert "Status=1" in planet and "Builds=4,0,2,0,0,0,0,0,0" in planet, planet


CASES = {name[5:]: fn for name, fn in globals().items() if name.startswith("case_")}
NEEDS_DISPLAY = {"map_build_order", "map_fleet_order", "map_from_fleet_editor",
                 "map_without_mouse_key_in_terminal", "map_without_mouse_key_in_window",
                 "map_hangup", "map_terminate"}
SCREEN_SIZE = {"map_without_mouse_key_in_terminal": "1280x1024",
               "map_without_mouse_key_in_window": "1280x1024"}


def main():
    zdhelp, fixture, dbdump, case = sys.argv[1:5]
    display = None
    if case in NEEDS_DISPLAY:
        for tool in ("Xvfb", "xdotool"):
            if not shutil.which(tool):
                print("SKIP: %s is not installed (scripts/setup installs it)" % tool)
                return SKIP
        display = Display(SCREEN_SIZE.get(case, "1024x768"))
    workdir = tempfile.mkdtemp(prefix="zdh-map-")
    try:
        subprocess.run([fixture, workdir], check=True)
        CASES[case](os.path.abspath(zdhelp), os.path.abspath(dbdump), workdir, display)
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
        if display:
            display.close()
    print("ok", case)
    return 0


if __name__ == "__main__":
    sys.exit(main())
