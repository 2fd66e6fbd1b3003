#!/usr/bin/env python3
"""zdhproxy in a real terminal, as a player sees it: tmux runs it at 80 x 25 against the
simulated game served as a telnet BBS. The player logs in, opens the door, runs the input
phase from the command key, sets a new tax rate in the planner, runs the output phase, and
finds the new rate in the game; then hangs up.

Usage: tmux_gateway.py BIN_DIR
Polls the screen for what it expects (never fixed sleeps); the tmux server, the game and the
scratch directory are gone at the end.
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "planner"))
from tmux_e2e import Session, sh_quote, started  # noqa: E402

# tmux itself must take the panes' text as UTF-8 to give the box characters back.
os.environ["LC_ALL"] = "C.UTF-8"


def on_screen(s, text):
    return s.wait_text(text)


def command_key(s, choice):
    s.keys("C-]")
    on_screen(s, "q hang up and quit:")
    s.keys(choice)


def back_at_the_bbs(s, program):
    """The program started from the menu has ended and the gateway shows the BBS again."""
    on_screen(s, "[zdhproxy] %s ended (status 0)." % program)
    on_screen(s, "[zdhproxy] Back at the BBS.")


def open_the_door(s):
    s.keys("Enter")                        # the BBS's menu again
    on_screen(s, "Command:")
    s.keys("d", "Enter")
    on_screen(s, "Hit ENTER to begin.")


def main():
    bin_dir = os.path.abspath(sys.argv[1])
    workdir = tempfile.mkdtemp(prefix="zdh-gateway-")
    sim = None
    try:
        subprocess.run([os.path.join(bin_dir, "zdsim"), "new", "game.zds", "--seed", "5"],
                       cwd=workdir, check=True)
        with open(os.path.join(workdir, "CONFIG.ZDH"), "w") as f:
            f.write("1 2 0 3000 0 3000")
        sim = subprocess.Popen([os.path.join(bin_dir, "zdsim"), "serve", "game.zds", "--tcp", "0",
                                "--telnet", "--sessions", "1"], cwd=workdir,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        address = sim.stdout.readline().decode().strip()
        assert address.startswith("tcp:"), address
        runner = os.path.join(workdir, "gateway.sh")
        with open(runner, "w") as f:
            f.write("#!/bin/sh\nexec %s %s\n" % (sh_quote(os.path.join(bin_dir, "zdhproxy")),
                                                 sh_quote(address[4:])))
        os.chmod(runner, 0o755)

        with Session(runner, workdir, "gateway",
                     env={"LC_ALL": "C.UTF-8", "ZDH_SPEAKER": "off"}) as s:
            rows = on_screen(s, "Enter your name:")
            screen = "\n".join(rows)
            # The BBS's clear-screen wiped the gateway's first notice; the title keeps the key.
            title = s.tmux("display-message", "-p", "-t", "t", "#{pane_title}").stdout
            assert "Ctrl-] for the helper's menu" in title, title
            # The BBS's CP437 box, drawn as on a DOS screen.
            assert any(r.startswith("\u2554\u2550\u2550\u2550") for r in rows), screen
            assert any(r.startswith("\u2551  Starport") and r.rstrip().endswith("\u2551")
                       for r in rows), screen
            s.keys("Bob", "Enter")
            on_screen(s, "Password:")
            s.keys("secret", "Enter")
            rows = on_screen(s, "Welcome aboard, Bob.")
            assert not any("secret" in r for r in rows), "\n".join(rows)
            on_screen(s, "Command:")
            s.keys("d", "Enter")
            on_screen(s, "Hit ENTER to begin.")

            # The input phase, in this same terminal.
            command_key(s, "i")
            on_screen(s, "Press any key to continue.")
            s.keys("Space")
            on_screen(s, "insure a clean termination of Zephran Dominion.")
            back_at_the_bbs(s, "zdhinout input")
            assert os.path.exists(os.path.join(workdir, "DATABASE.ZDH"))

            # The planner, offline, while the BBS is held: a tax rate of 25.
            command_key(s, "p")
            started(s)
            s.keys("M-p")
            on_screen(s, "Change Tax Rate")
            s.keys("c")
            on_screen(s, "Tax Rate:")
            s.keys("BSpace", "BSpace", "BSpace", "2", "5", "Enter")
            s.wait_gone("Tax Rate:", "the rate taken")
            s.keys("M-c")
            on_screen(s, "Quit")
            s.keys("q")
            back_at_the_bbs(s, "zdhelp")

            # The output phase types the order in.
            open_the_door(s)
            command_key(s, "o")
            on_screen(s, "Press any key to continue.")
            s.keys("Space")
            on_screen(s, "Press ESC now or at the MAIN COMMAND prompt when done.")
            s.keys("Escape")
            on_screen(s, "insure a clean termination of Zephran Dominion.")
            back_at_the_bbs(s, "zdhinout output")

            # The game shows the new rate.
            open_the_door(s)
            for prompt in ("Hit ENTER to begin.", "Press Return to continue:",
                           "View the Introduction? Y/N:", "(Press Return)"):
                on_screen(s, prompt)
                s.keys("Enter")
            on_screen(s, "MAIN COMMAND ->")
            s.keys("p", "Enter")
            on_screen(s, "PLANET COMMAND ->")
            s.keys("t", "Enter")
            on_screen(s, "The current tax rate is 25%.")
            s.keys("Enter")

            command_key(s, "q")               # the pane closes with the gateway
            assert s.wait_exit() == 0
        sim.wait(30)
        sim = None
    finally:
        if sim is not None:
            sim.kill()
            sim.wait()
        shutil.rmtree(workdir, ignore_errors=True)
    print("ok gateway in a terminal")


if __name__ == "__main__":
    main()
