#!/usr/bin/env python3
"""The galaxy map in a real sixel terminal, as a player over SSH meets it: xterm as a VT340 (16
colour registers) on an Xvfb screen, zdhelp started in it with no display of its own, View Map,
clicks on Homeworld and Build Order sent through the X server with xdotool, the build dialog,
OK, the map again, Esc, Quit, and the order read back from DATABASE.ZDH with DBDUMP. The Xvfb
screen (its -fbdir file) shows the frame the map run left, pixel for pixel. First xterm's own
80 x 24, too small: the player is told the size the map needs and plans on.

The other cases: hangup and terminate, the same order confirmed through the map, then SIGHUP
or SIGTERM while the map is up: the planner's exit status 4, the order in DATABASE.ZDH, the
terminal handed back: the shell after zdhelp in its own modes, and clicks at its prompt type
nothing; history_chart, View Map >
History Chart on two kept years as a sixel picture, Esc back to the planner, Quit.

terminate_on_the_desktop, SIGTERM with the text screen up, the terminal whole afterwards.

Usage: xterm_sixel_map.py ZDHELP FIXTURE DBDUMP [build_order|hangup|terminate|history_chart|
                                                  terminate_on_the_desktop]
With ZDH_KEEP_SCREEN=PATH the last Xvfb screen (XWD) and xterm's log are kept there.
Exit 77 (skipped) when Xvfb, xdotool or xterm is not installed.
"""
import gzip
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
        self.launch("xterm-" + geometry,
                    ["xterm", "-ti", "vt340", "-geometry", geometry + "+0+0", "-bw", "0", "+sb",
                     "-xrm", "XTerm*internalBorder: 0", "-xrm", "XTerm*numColorRegisters: 16",
                     "-xrm", "XTerm*metaSendsEscape: true", "-l", "-lf", self.log, "-e"]
                    + command, self.env, again_if=lambda errors: b"open display" in errors)

    def launch(self, name, args, env, again_if=lambda errors: True, visible=False):
        """Starts the terminal `args` (its errors in NAME.err) and waits for its window (only
        a shown one with `visible`). Now and then, with other X servers starting and ending
        on the machine, a terminal finds the new display shut at its start and ends before it
        runs anything: started again when `again_if` says so of what it wrote."""
        errors = os.path.join(self.tmp, name + ".err")
        search = ["search"] + (["--onlyvisible"] if visible else [])
        for _ in range(3):
            with open(errors, "wb") as err:
                self.xterm = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL,
                                              stderr=err)
            deadline = time.monotonic() + TIMEOUT
            while time.monotonic() < deadline:
                found = self.xdotool(*search, "--pid", str(self.xterm.pid), check=False)
                if found:
                    self.window = found[0]
                    return
                if self.xterm.poll() is not None:
                    break
                time.sleep(0.1)
            said = open(errors, "rb").read()
            if self.xterm.poll() is None or not again_if(said):
                raise AssertionError("no %s window: %r" % (name, said[-300:]))
            print("%s ended at its start (%r); started again" % (name, said[-300:]))
        raise AssertionError("%s never started" % name)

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

    def wait_settled(self, width, height, what):
        """The picture whole on the screen (its top left width x height): two looks a moment
        apart the same."""
        previous = [None]

        def settled(image):
            pixels = [image[2](x, y) for y in range(height) for x in range(width)]
            same, previous[0] = pixels == previous[0], pixels
            return same and image
        return self.wait_screen(settled, what)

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

    def keep_and_close(self):
        """With ZDH_KEEP_SCREEN=PATH the last screen (XWD) and the terminal's log kept there."""
        if os.environ.get("ZDH_KEEP_SCREEN"):
            shutil.copy(os.path.join(self.tmp, "Xvfb_screen0"), os.environ["ZDH_KEEP_SCREEN"])
            if self.log:
                shutil.copy(self.log, os.environ["ZDH_KEEP_SCREEN"] + ".log")
        self.close()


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


def build_dialog_from_the_map(screen, command):
    """View Map, Homeworld described with p, Build Order: the build dialog up. The screen as
    it showed the map with the pointer off the frame, pixel for pixel."""
    # 110 x 40 cells of 6 x 13: room for the 640 x 480 frame and the line below it.
    screen.start_xterm(command, "110x40")
    at = open_map(screen)
    at = screen.wait_log(b"\x1bP0;1;0q", at, "a sixel picture")
    screen.wait_screen(map_shown, "the map (Homeworld in brown)")

    def describe():
        screen.click(sector(5, 5))
        screen.key("p")
        screen.xdotool("mousemove", "900", "700")
    described = again(screen, describe, lambda: described_in_brown(screen.shot()) and
                      screen.shot(), "Homeworld's description")
    screen.click(box(10))
    at = screen.wait_log(b"Build Orders for Homeworld", at, "the build dialog")
    return at, described


def confirm_armies(screen, at):
    """4 armies and OK: the order is stored, the map comes back."""
    screen.key("4")
    screen.key("Return")
    at = screen.wait_log(b"\x1bP0;1;0q", at, "the map again")
    screen.wait_screen(map_shown, "the map again")
    return at


def same_as_frame(image, frame_png, width):
    frame = read_png(frame_png)
    assert frame[:2] == (640, 480), frame[:2]
    wrong = [(x, y) for y in range(480) for x in range(width)
             if not near(image[2](x, y), rgb(frame, x, y))]
    assert not wrong, "%d pixels differ from the frame, first %s" % (len(wrong), wrong[:5])
    return frame


def case_build_order(run):
    screen, command, status = run.screen, run.command, run.status
    too_small(screen, command, status)
    run.fresh()
    at, described = build_dialog_from_the_map(screen, command)
    # The frame the first map run left; its end cleared the boxes and the legends on the
    # right, the map is as the screen showed it.
    frame = same_as_frame(described, run.frame_png, MESSAGE_AREA[0])
    planets = sum(rgb(frame, x, y) == BROWN for y in range(480) for x in range(457))
    assert planets > 500, "the player's planets in their colour: %d pixels" % planets
    at = confirm_armies(screen, at)
    screen.key("Escape")
    at = screen.wait_log(b"\x1b[?1049l", at, "the terminal handed back")
    screen.wait_screen(lambda i: not map_shown(i), "the planner again")
    quit_planner(screen, status, at)
    run.handed_back()
    return True


BREAK_STATUS = 4
# What the sixel display sends when it hands the terminal back: the mouse modes off, the
# cursor on, the alternate screen left.
HAND_BACK = b"\x1b[?1016l\x1b[?1006l\x1b[?1000l\x1b[0m\x1b[2J\x1b[H\x1b[?25h\x1b[?1049l"


def zdhelp_pid(zdhelp, workdir):
    """The zdhelp running in the game directory."""
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            if (os.readlink("/proc/%s/exe" % name) == zdhelp and
                    os.readlink("/proc/%s/cwd" % name) == workdir):
                return int(name)
        except OSError:
            continue
    raise AssertionError("zdhelp is not running")


def signalled(sig):
    def case(run):
        """An order confirmed through the map, the map up again, then the signal: the
        planner's own exit status, the terminal handed back, the shell's modes its own."""
        screen = run.screen
        at, _ = build_dialog_from_the_map(screen, run.command)
        at = confirm_armies(screen, at)
        os.kill(zdhelp_pid(run.zdhelp, run.workdir), sig)
        screen.wait_log(HAND_BACK, at, "the terminal handed back")
        run.handed_back()
        assert open(run.status).read().strip() == str(BREAK_STATUS), "zdhelp's exit status"
        return True
    case.__name__ = "signal %d" % sig
    return case


def case_terminate_on_the_desktop(run):
    """SIGTERM with only the text screen up: the planner's status, the terminal whole."""
    screen = run.screen
    screen.start_xterm(run.command, "80x24")
    screen.wait_log(b"Close", 0, "the planner's status line")
    os.kill(zdhelp_pid(run.zdhelp, run.workdir), signal.SIGTERM)
    run.handed_back()
    status = open(run.status).read().strip()
    assert status == str(BREAK_STATUS), "zdhelp's exit status " + status
    return False


YELLOW, WHITE = 0xFFFF55, 0xFFFFFF  # the chart's production and maximum production


def keep_years(workdir, years):
    """The game directory's database kept as the turns of the given years."""
    data = open(os.path.join(workdir, "DATABASE.ZDH"), "rb").read()
    for year in years:
        entry = os.path.join(workdir, "history", str(year))
        os.makedirs(entry)
        with gzip.open(os.path.join(entry, "DATABASE.ZDH.gz"), "wb") as f:
            f.write(data)


def chart_drawn(image):
    return any(near(image[2](x, y), YELLOW) for y in range(0, 480, 2) for x in range(0, 640, 2))


def case_history_chart(run):
    """View Map > History Chart on two kept years: the chart as a sixel picture, Esc back to
    the planner, Quit."""
    screen = run.screen
    keep_years(run.workdir, (3001, 3002))
    screen.start_xterm(run.command, "110x40")
    screen.wait_log(b"Close", 0, "the planner's status line")
    at = again(screen, lambda: screen.key("alt+v"), lambda: log_has(screen, b"VGA Mode", 0),
               "the View Map menu")
    screen.key("h")
    screen.xdotool("mousemove", "900", "700")  # the pointer off the picture
    start = screen.wait_log(b"\x1bP0;1;0q", at, "a sixel picture")
    at = screen.wait_log(b"\x1b\\", start, "the picture's end")
    screen.wait_screen(chart_drawn, "the chart (production in yellow)")
    shown = screen.wait_settled(640, 480, "the chart settled")
    screen.key("Escape")
    at = screen.wait_log(HAND_BACK, at, "the terminal handed back")
    screen.wait_screen(lambda i: not chart_drawn(i), "the planner again")
    frame = same_as_frame(shown, run.frame_png, 640)
    for colour in (YELLOW, WHITE):
        marks = sum(rgb(frame, x, y) == colour for y in range(480) for x in range(640))
        assert marks > 20, "the chart's %06X: %d pixels" % (colour, marks)
    quit_planner(screen, run.status, at)
    run.handed_back()
    return False


CASES = {
    "build_order": case_build_order,
    "hangup": signalled(signal.SIGHUP),
    "terminate": signalled(signal.SIGTERM),
    "history_chart": case_history_chart,
    "terminate_on_the_desktop": case_terminate_on_the_desktop,
}


class Run:
    """One case's game directory, xterm and the files the shell in it writes."""

    def __init__(self, zdhelp, fixture, tmp):
        self.zdhelp = zdhelp
        self.workdir = os.path.join(tmp, "game")
        os.mkdir(self.workdir)
        subprocess.run([fixture, self.workdir], check=True)
        self.frame_png = os.path.join(tmp, "frame.png")
        self.status = os.path.join(tmp, "exit-status")
        self.stty_before = os.path.join(tmp, "stty-before.txt")
        self.stty = os.path.join(tmp, "stty.txt")
        self.typed = os.path.join(tmp, "typed.txt")
        self.screen = Screen(tmp)
        # What a player over SSH has: a terminal and no display (the terminal's own DISPLAY
        # is not the planner's). The shell's modes before and after zdhelp, then a line read
        # at the shell's prompt, as the player's shell has them.
        script = ('cd "$1" && stty -g > "$6"; env -u DISPLAY -u WAYLAND_DISPLAY -u ZDH_GRAPHICS '
                  'ZDH_SPEAKER=off ZDH_SCREENSHOT="$2" "$3"; echo $? > "$4"; stty -g > "$5"; '
                  'printf "%s" "prompt> "; read -r line; printf "%s" "$line" > "$7"')
        self.command = ["sh", "-c", script, "sh", self.workdir, self.frame_png, zdhelp,
                        self.status, self.stty, self.stty_before, self.typed]

    def fresh(self):
        """A new xterm for the same game: the files of the last one's shell gone."""
        for path in (self.status, self.stty, self.stty_before, self.typed):
            if os.path.exists(path):
                os.remove(path)

    def handed_back(self):
        """The terminal after zdhelp as the player had it: the line's modes the same, and
        clicks and a line typed at the shell's prompt give just that line (mouse reporting
        left on would type the clicks' reports)."""
        deadline = time.monotonic() + TIMEOUT
        while not (os.path.exists(self.stty) and open(self.stty).read()):
            if time.monotonic() > deadline:
                raise AssertionError("the shell never ran stty after zdhelp")
            time.sleep(0.1)
        assert open(self.stty).read() == open(self.stty_before).read(), "the line's modes"
        self.screen.wait_log(b"prompt> ", 0, "the shell's prompt")
        for point in ((30, 30), (200, 100), (400, 250)):
            self.screen.click(point)
        self.screen.xdotool("mousemove", "--window", self.screen.window, "300", "200",
                            "key", "o", "k", "Return")
        while not os.path.exists(self.typed):
            if time.monotonic() > deadline:
                raise AssertionError("the shell read no line")
            time.sleep(0.1)
        typed = open(self.typed, "rb").read()
        assert typed == b"ok", "typed at the prompt: %r" % typed


def main():
    zdhelp, fixture, dbdump = (os.path.abspath(a) for a in sys.argv[1:4])
    case = CASES[sys.argv[4] if len(sys.argv) > 4 else "build_order"]
    for tool in ("Xvfb", "xdotool", "xterm"):
        if not shutil.which(tool):
            print("SKIP: %s is not installed (scripts/setup installs it)" % tool)
            return SKIP
    tmp = tempfile.mkdtemp(prefix="zdh-sixel-")
    run = Run(zdhelp, fixture, tmp)
    screen = run.screen
    try:
        ordered = case(run)
    finally:
        screen.keep_and_close()
    if ordered:
        out = subprocess.run([dbdump], cwd=run.workdir, check=True, stdout=subprocess.PIPE,
                             text=True).stdout
        planet = next(line for line in out.splitlines() if line.startswith("planet 1 "))
        assert "Status=1" in planet and "Builds=4,0,2,0,0,0,0,0,0" in planet, planet
    shutil.rmtree(tmp, ignore_errors=True)
    print("sixel map: %s in xterm" % case.__name__)
    return 0


if __name__ == "__main__":
    sys.exit(main())
