#!/usr/bin/env python3
"""The galaxy map in a real sixel terminal, as a player over SSH meets it: xterm as a VT340 (16
colour registers) on an Xvfb screen, zdhelp started in it with no display of its own, View Map,
clicks on Homeworld and Build Order sent through the X server with xdotool, the build dialog,
OK, the map again, Esc, Quit, and the order read back from DATABASE.ZDH with DBDUMP. The Xvfb
screen (its -fbdir file) shows the frame the map run left, pixel for pixel. First xterm's own
80 x 24, too small: the player is told the size the map needs and plans on.

Usage: xterm_sixel_map.py ZDHELP FIXTURE DBDUMP
With ZDH_KEEP_SCREEN=PATH the last Xvfb screen (XWD) and xterm's log are kept there.
Exit 77 (skipped) when Xvfb, xdotool or xterm is not installed.
"""
import os
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "graphics"))
from window_test import read_png, rgb  # noqa: E402

SKIP = 77
TIMEOUT = 30.0

# The sample turn's 18 x 18 galaxy on the 640 x 480 frame, shown at the terminal's top left
# pixel for pixel (the window has no border): 24 pixels a sector, the origin 8 rows above.
def sector(x, y):
    return 24 * x, (19 - y) * 24 - 8


def box(k):
    """The middle of action box k: two columns of 91 x 26 from column 457."""
    return 457 + 91 * (k % 2) + 45, 26 * (k // 2) + 13


BROWN = 0xAA5500  # owner #3's colour: the player's planets


def read_xwd(path):
    """The Xvfb screen as (width, height, function giving 0xRRGGBB of a pixel)."""
    data = open(path, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    red, green, blue, ncolors = fields[14], fields[15], fields[16], fields[19]
    assert bits_per_pixel == 32 and (red, green, blue) == (0xFF0000, 0xFF00, 0xFF), fields
    start = header_size + 12 * ncolors
    order = "<I" if byte_order == 0 else ">I"

    def pixel(x, y):
        at = start + y * bytes_per_line + 4 * x
        return struct.unpack(order, data[at:at + 4])[0] & 0xFFFFFF
    return width, height, pixel


def near(a, b):
    """Sixel colours are percentages: 0xAA shows as 0xAB."""
    return all(abs(((a >> s) & 255) - ((b >> s) & 255)) <= 3 for s in (0, 8, 16))


class Screen:
    """Xvfb with its screen in a file, and xterm on it."""

    def __init__(self, tmp):
        self.tmp = tmp
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
                                      "1024x768x24", "-nolisten", "tcp", "-fbdir", tmp],
                                     pass_fds=[write_fd], stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        os.close(write_fd)
        line = b""
        deadline = time.monotonic() + TIMEOUT
        while not line.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([read_fd], [], [], left)[0]:
                raise AssertionError("Xvfb did not start")
            chunk = os.read(read_fd, 64)
            if not chunk:
                raise AssertionError("Xvfb ended at its start")
            line += chunk
        self.read_fd = read_fd
        self.env = dict(os.environ, DISPLAY=":" + line.decode().strip())
        self.xterm = None
        self.log = None

    def start_xterm(self, command, geometry):
        self.log = os.path.join(self.tmp, "xterm-%s.log" % geometry)
        self.xterm = subprocess.Popen(
            ["xterm", "-ti", "vt340", "-geometry", geometry + "+0+0", "-bw", "0", "+sb",
             "-xrm", "XTerm*internalBorder: 0", "-xrm", "XTerm*numColorRegisters: 16",
             "-xrm", "XTerm*metaSendsEscape: true", "-l", "-lf", self.log, "-e"] + command,
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + TIMEOUT
        while True:
            found = self.xdotool("search", "--pid", str(self.xterm.pid), check=False)
            if found:
                self.window = found[0]
                break
            if time.monotonic() > deadline:
                raise AssertionError("no xterm window")
            time.sleep(0.1)

    def xdotool(self, *args, check=True):
        return subprocess.run(["xdotool"] + list(args), env=self.env, check=check,
                              timeout=TIMEOUT, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True).stdout.split()

    # No window manager: the pointer in the window gives it the keyboard (at a place off
    # the frame in the large terminal, inside the small one).
    def key(self, *keys):
        self.xdotool("mousemove", "--window", self.window, "470", "300", "key", *keys)

    def click(self, point):
        self.xdotool("mousemove", "--window", self.window, str(point[0]), str(point[1]),
                     "click", "1")

    def logged(self):
        try:
            return open(self.log, "rb").read()
        except FileNotFoundError:
            return b""

    def wait_log(self, text, after=0, what=None, timeout=TIMEOUT):
        """Waits until the terminal has been sent text (after the first `after` bytes)."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            log = self.logged()
            at = log.find(text, after)
            if at >= 0:
                return at + len(text)
            time.sleep(0.1)
        raise AssertionError("the terminal was never sent %s" % (what or text))

    def shot(self):
        return read_xwd(os.path.join(self.tmp, "Xvfb_screen0"))

    def wait_screen(self, predicate, what):
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            image = self.shot()
            if predicate(image):
                return image
            time.sleep(0.2)
        raise AssertionError("the screen never showed " + what)

    def end_xterm(self):
        if self.xterm.poll() is None:
            self.xterm.terminate()
        self.xterm.wait(timeout=TIMEOUT)

    def close(self):
        for proc in (self.xterm, self.xvfb):
            if proc and proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(timeout=TIMEOUT)
                except subprocess.TimeoutExpired:
                    proc.kill()
        os.close(self.read_fd)


MESSAGE_AREA = (457, 191, 639, 318)


def described_in_brown(image):
    x0, y0, x1, y1 = MESSAGE_AREA
    return any(near(image[2](x, y), BROWN) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1))


def map_shown(image):
    return near(image[2](*sector(5, 5)), BROWN)


def again(screen, action, done, what, attempts=8):
    """An action repeated until it is done: a key or click made while the screen was still
    starting (the text screen's start, the map's discarding of earlier clicks) does not count,
    and each action here may be repeated without harm."""
    for _ in range(attempts):
        action()
        deadline = time.monotonic() + 3
        while time.monotonic() < deadline:
            result = done()
            if result:
                return result
            time.sleep(0.1)
    raise AssertionError("never " + what)


def log_has(screen, text, after):
    at = screen.logged().find(text, after)
    return at + len(text) if at >= 0 else None


def open_map(screen, at=0):
    screen.wait_log(b"Close", at, "the planner's status line")
    at = again(screen, lambda: screen.key("alt+v"), lambda: log_has(screen, b"VGA Mode", at),
               "the View Map menu")
    screen.key("v")
    return at


def quit_planner(screen, status, at):
    again(screen, lambda: screen.key("alt+c"), lambda: log_has(screen, b"to DOS", at),
          "the Control menu")
    screen.key("q")
    deadline = time.monotonic() + TIMEOUT
    while not (os.path.exists(status) and open(status).read().strip()):
        if time.monotonic() > deadline:
            raise AssertionError("zdhelp did not end")
        time.sleep(0.1)
    assert open(status).read().strip() == "0", "zdhelp's exit status"


def too_small(screen, command, status):
    """xterm's own 80 x 24: the player is told the size the map needs and plans on."""
    screen.start_xterm(command, "80x24")
    at = open_map(screen)
    at = screen.wait_log(b"The galaxy map needs a terminal of 107 columns and 38 rows.", at)
    screen.key("Return")
    quit_planner(screen, status, at)
    screen.end_xterm()
    assert b"\x1bP0;1;0q" not in screen.logged(), "a picture was sent"


def build_order_on_the_map(screen, command, status, frame_png):
    # 110 x 40 cells of 6 x 13: room for the 640 x 480 frame and the line below it.
    screen.start_xterm(command, "110x40")
    at = open_map(screen)
    at = screen.wait_log(b"\x1bP0;1;0q", at, "a sixel picture")
    screen.wait_screen(map_shown, "the map (Homeworld in brown)")
    # Homeworld, described with p; with the pointer off the frame, the screen shows the
    # frame pixel for pixel.

    def describe():
        screen.click(sector(5, 5))
        screen.key("p")
        screen.xdotool("mousemove", "900", "700")
    described = again(screen, describe, lambda: described_in_brown(screen.shot()) and
                      screen.shot(), "Homeworld's description")
    screen.click(box(10))
    at = screen.wait_log(b"Build Orders for Homeworld", at, "the build dialog")
    # The frame the first map run left; its end cleared the boxes and the legends on the
    # right, the map is as the screen showed it.
    frame = read_png(frame_png)
    assert frame[:2] == (640, 480), frame[:2]
    wrong = [(x, y) for y in range(480) for x in range(MESSAGE_AREA[0])
             if not near(described[2](x, y), rgb(frame, x, y))]
    assert not wrong, "%d pixels differ from the frame, first %s" % (len(wrong), wrong[:5])
    planets = sum(rgb(frame, x, y) == BROWN for y in range(480) for x in range(457))
    assert planets > 500, "the player's planets in their colour: %d pixels" % planets
    screen.key("4")  # armies
    screen.key("Return")  # OK: the order is stored, the map comes back
    at = screen.wait_log(b"\x1bP0;1;0q", at, "the map again")
    screen.wait_screen(map_shown, "the map again")
    screen.key("Escape")
    at = screen.wait_log(b"\x1b[?1049l", at, "the terminal handed back")
    screen.wait_screen(lambda i: not map_shown(i), "the planner again")
    quit_planner(screen, status, at)


def main():
    zdhelp, fixture, dbdump = (os.path.abspath(a) for a in sys.argv[1:4])
    for tool in ("Xvfb", "xdotool", "xterm"):
        if not shutil.which(tool):
            print("SKIP: %s is not installed (scripts/setup installs it)" % tool)
            return SKIP
    tmp = tempfile.mkdtemp(prefix="zdh-sixel-")
    workdir = os.path.join(tmp, "game")
    os.mkdir(workdir)
    subprocess.run([fixture, workdir], check=True)
    frame_png = os.path.join(tmp, "map.png")
    status = os.path.join(tmp, "exit-status")
    screen = Screen(tmp)
    # What a player over SSH has: a terminal and no display (the terminal's own DISPLAY
    # is not the planner's).
    script = ('cd "$1" && env -u DISPLAY -u WAYLAND_DISPLAY -u ZDH_GRAPHICS '
              'ZDH_SPEAKER=off ZDH_SCREENSHOT="$2" "$3"; echo $? > "$4"')
    command = ["sh", "-c", script, "sh", workdir, frame_png, zdhelp, status]
    try:
        too_small(screen, command, status)
        os.remove(status)
        build_order_on_the_map(screen, command, status, frame_png)
    finally:
        if os.environ.get("ZDH_KEEP_SCREEN"):
            shutil.copy(os.path.join(tmp, "Xvfb_screen0"), os.environ["ZDH_KEEP_SCREEN"])
            if screen.log:
                shutil.copy(screen.log, os.environ["ZDH_KEEP_SCREEN"] + ".log")
        screen.close()
    out = subprocess.run([dbdump], cwd=workdir, check=True, stdout=subprocess.PIPE,
                         text=True).stdout
    shutil.rmtree(tmp, ignore_errors=True)
    planet = next(line for line in out.splitlines() if line.startswith("planet 1 "))
    assert "Status=1" in planet and "Builds=4,0,2,0,0,0,0,0,0" in planet, planet
    print("sixel map: build order through the map in xterm")
    return 0


if __name__ == "__main__":
    sys.exit(main())
