#!/usr/bin/env python3
"""The demo in a real window under Xvfb: clicks and keys sent through the X server with xdotool
reach the program at the right framebuffer pixels, and the frame it leaves is the PNG.

Usage: window_test.py DEMO        Exit 77 (skipped) when Xvfb or xdotool is not installed.
"""
import os
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

SKIP = 77
TITLE = "zdh_graphics_demo"


def read_png(path):
    """An 8-bit RGB PNG as (width, height, rows of bytes)."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat = 8, b""
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            width, height, depth, color = struct.unpack(">IIBB", chunk[:10])
            assert (depth, color) == (8, 2), "not 8-bit RGB"
        elif kind == b"IDAT":
            idat += chunk
    raw, stride, rows, prev, i = zlib.decompress(idat), width * 3, [], bytearray(width * 3), 0
    for _ in range(height):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - 3] if x >= 3 else 0
            b = prev[x]
            c = prev[x - 3] if x >= 3 else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, rows


def rgb(image, x, y):
    row = image[2][y]
    return (row[3 * x] << 16) | (row[3 * x + 1] << 8) | row[3 * x + 2]


class Demo:
    def __init__(self, demo, env, args):
        self.proc = subprocess.Popen([demo] + args, env=env, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE)
        self.buffer = b""

    def expect(self, line, timeout=30):
        """Waits for a line of the demo's output; fails on another line or at the time-out."""
        deadline = time.monotonic() + timeout
        while b"\n" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.proc.stdout], [], [], left)[0]:
                raise AssertionError("no %r from the demo in %ds" % (line, timeout))
            chunk = os.read(self.proc.stdout.fileno(), 4096)
            if not chunk:
                raise AssertionError("the demo ended before %r: %s" %
                                     (line, self.proc.stderr.read().decode()))
            self.buffer += chunk
        got, self.buffer = self.buffer.split(b"\n", 1)
        if got.decode() != line:
            raise AssertionError("expected %r, the demo wrote %r" % (line, got.decode()))

    def end(self):
        try:
            return self.proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            raise AssertionError("the demo did not end")


def xdotool(env, *args):
    return subprocess.run(["xdotool"] + list(args), env=env, check=True, timeout=30,
                          stdout=subprocess.PIPE).stdout.decode().split()


def run(demo, env, args, clicks, ready, png, size=None):
    d = Demo(demo, env, args)
    try:
        d.expect(ready)
        window = xdotool(env, "search", "--sync", "--name", TITLE)[0]
        if size:
            geometry = dict(w.split("=", 1) for w in
                            xdotool(env, "getwindowgeometry", "--shell", window) if "=" in w)
            assert (int(geometry["WIDTH"]), int(geometry["HEIGHT"])) == size, geometry
        for (wx, wy, button, x, y) in clicks:
            # No window manager: the pointer in the window gives it the keyboard too.
            xdotool(env, "mousemove", "--window", window, str(wx), str(wy), "click", str(button))
            d.expect("click %d %d %d" % (0 if button == 1 else 1, x, y))
        xdotool(env, "key", "f")
        d.expect("key 102")
        xdotool(env, "key", "Escape")
        d.expect("key 27")
        assert d.end() == 0, "the demo failed"
    finally:
        if d.proc.poll() is None:
            d.proc.kill()
    return read_png(png)


def main():
    demo = sys.argv[1]
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            print("SKIP: %s is not installed (scripts/setup installs it)" % tool)
            return SKIP
    tmp = tempfile.mkdtemp(prefix="zdwindow-")
    try:
        with Xvfb("1024x768") as display:
            env = dict(os.environ, DISPLAY=display)
            for name in ("ZDH_GRAPHICS", "ZDH_MOUSE", "SDL_VIDEODRIVER"):
                env.pop(name, None)

            # VGA, 640 x 480 in a 640 x 480 window: window pixels are framebuffer pixels.
            env["ZDH_SCREENSHOT"] = os.path.join(tmp, "vga.png")
            image = run(demo, env, [], [(100, 150, 1, 100, 150), (400, 300, 3, 400, 300)],
                        "ready 640 480 mouse", env["ZDH_SCREENSHOT"], (640, 480))
            assert image[:2] == (640, 480), image[:2]
            assert rgb(image, 107, 150) == 0xFFFF55, "left click mark"      # yellow cross arm
            assert rgb(image, 400, 293) == 0xFF55FF, "right click mark"   # magenta cross arm
            assert rgb(image, 460, 0) == 0xFF5555, "action box outline"

            # 640 x 350 in the 640 x 480 window, row for row, 65 rows of black above it.
            env["ZDH_SCREENSHOT"] = os.path.join(tmp, "ega.png")
            image = run(demo, env, ["--ega"], [(320, 240, 1, 320, 175), (320, 66, 1, 320, 1)],
                        "ready 640 350 mouse", env["ZDH_SCREENSHOT"], (640, 480))
            assert image[:2] == (640, 350), image[:2]
            assert rgb(image, 327, 175) == 0xFFFF55, "left click mark"

            # The Hercules card, 720 x 348, in a 720 x 540 window, black and white.
            env["ZDH_GRAPHICS"] = "herc"
            env["ZDH_SCREENSHOT"] = os.path.join(tmp, "herc.png")
            image = run(demo, env, [], [(360, 270, 3, 360, 174)], "ready 720 348 mouse",
                        env["ZDH_SCREENSHOT"], (720, 540))
            assert image[:2] == (720, 348), image[:2]
            assert rgb(image, 367, 174) == 0xFFFFFF, "right click mark"

        # A 1280 x 1024 screen: the window is twice the frame, 1280 x 960, and every frame row
        # two window rows high (the 350 rows letterboxed, 130 window rows above them).
        with Xvfb("1280x1024") as display:
            env = dict(os.environ, DISPLAY=display)
            for name in ("ZDH_GRAPHICS", "ZDH_MOUSE", "SDL_VIDEODRIVER"):
                env.pop(name, None)
            env["ZDH_SCREENSHOT"] = os.path.join(tmp, "vga2.png")
            run(demo, env, [], [(201, 301, 1, 100, 150), (1279, 959, 3, 639, 479)],
                "ready 640 480 mouse", env["ZDH_SCREENSHOT"], (1280, 960))
            env["ZDH_SCREENSHOT"] = os.path.join(tmp, "ega2.png")
            run(demo, env, ["--ega"], [(640, 480, 1, 320, 175), (640, 131, 1, 320, 0),
                                       (640, 829, 1, 320, 349)],
                "ready 640 350 mouse", env["ZDH_SCREENSHOT"], (1280, 960))
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    print("window: clicks, keys and frames as expected")
    return 0


class Xvfb:
    """An X screen of its own, of the size given, for the length of a with block."""

    def __init__(self, size):
        self.size = size

    def __enter__(self):
        self.read_fd, write_fd = os.pipe()
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
                                      self.size + "x24", "-nolisten", "tcp"],
                                     pass_fds=[write_fd], stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        os.close(write_fd)
        # Xvfb writes the display number and the line end in two writes: read up to the line
        # end, and keep the pipe open until the screen is closed.
        line = b""
        deadline = time.monotonic() + 30
        while not line.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.read_fd], [], [], left)[0]:
                self.__exit__()
                raise AssertionError("Xvfb did not start")
            chunk = os.read(self.read_fd, 64)
            if not chunk:
                self.__exit__()
                raise AssertionError("Xvfb ended at its start")
            line += chunk
        return ":" + line.decode().strip()

    def __exit__(self, *exc):
        self.proc.terminate()
        self.proc.wait(timeout=30)
        os.close(self.read_fd)


if __name__ == "__main__":
    sys.exit(main())
