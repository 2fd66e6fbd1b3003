#!/usr/bin/env python3
"""zdhelp's start on a terminal that answers no query: it draws its first screen without
asking for the terminal's font or title (which it never changes), and ends on request.

Usage: start_e2e.py ZDHELP FIXTURE
"""
import os
import pty
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TIMEOUT = 20.0


def main():
    zdhelp, fixture = sys.argv[1], sys.argv[2]
    workdir = tempfile.mkdtemp(prefix="zdh-start-")
    try:
        subprocess.run([fixture, workdir], check=True)
        pid, fd = pty.fork()
        if pid == 0:
            os.chdir(workdir)
            os.environ["TERM"] = "xterm-256color"
            os.execv(zdhelp, [zdhelp])
        out = b""
        deadline = time.monotonic() + TIMEOUT
        # The menu bar's first entry; its hotkey letter has colours of its own.
        while b"ontrol" not in out:
            if time.monotonic() > deadline:
                os.kill(pid, signal.SIGKILL)
                raise AssertionError("no menu bar; zdhelp wrote %r" % out[-400:])
            ready, _, _ = select.select([fd], [], [], 0.1)
            if ready:
                try:
                    out += os.read(fd, 65536)
                except OSError:
                    break
        assert b"\x1b]50;?" not in out.replace(b"\x1b\x1b", b"\x1b"), "asked for the font"
        assert b"\x1b[21t" not in out, "asked for the window title"
        os.kill(pid, signal.SIGTERM)
        os.waitpid(pid, 0)
        os.close(fd)
    finally:
        shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    main()
