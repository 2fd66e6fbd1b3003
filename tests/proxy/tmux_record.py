#!/usr/bin/env python3
"""zdhproxy --record in a real terminal: tmux runs it at 80 x 25 against the simulated game
served as a telnet BBS. The player logs in (the BBS echoes the password as stars), opens the
door and runs the input phase from the command key, then hangs up. The script it wrote is
then run unattended, as cron runs it, in a fresh folder: it builds the database there, and
the password is in no file of either folder.

Usage: tmux_record.py BIN_DIR
Polls the screen for what it expects (never fixed sleeps); the tmux server, the game and the
scratch directories are gone at the end.
"""
import os
import shutil
import stat
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "planner"))
from tmux_e2e import Session, sh_quote  # noqa: E402

os.environ["LC_ALL"] = "C.UTF-8"

SECRET = "Qu4rtz-Nebula"


def files_holding(folder, secret):
    found = []
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                if secret.encode() in f.read():
                    found.append(path)
    return found


def main():
    bin_dir = os.path.abspath(sys.argv[1])
    top = tempfile.mkdtemp(prefix="zdh-record-")
    played, fresh = os.path.join(top, "played"), os.path.join(top, "fresh")
    os.mkdir(played)
    os.mkdir(fresh)
    sim = None
    try:
        subprocess.run([os.path.join(bin_dir, "zdsim"), "new", "game.zds", "--seed", "5"],
                       cwd=top, check=True)
        for folder in (played, fresh):
            with open(os.path.join(folder, "CONFIG.ZDH"), "w") as f:
                f.write("1 2 0 3000 0 3000")
        # Two calls: the one by hand, then the recorded script's.
        sim = subprocess.Popen([os.path.join(bin_dir, "zdsim"), "serve", "game.zds", "--tcp", "0",
                                "--telnet", "--sessions", "2", "--transcript", "session.log"],
                               cwd=top, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        address = sim.stdout.readline().decode().strip()
        assert address.startswith("tcp:"), address
        address = address[4:]
        runner = os.path.join(played, "gateway.sh")
        with open(runner, "w") as f:
            f.write("#!/bin/sh\nexec %s --record input.zdc %s\n" % (
                sh_quote(os.path.join(bin_dir, "zdhproxy")), sh_quote(address)))
        os.chmod(runner, 0o755)
        script = os.path.join(played, "input.zdc")

        with Session(runner, played, "record", env={"LC_ALL": "C.UTF-8", "ZDH_SPEAKER": "off"}) as s:
            s.wait_text("Enter your name:")
            s.keys("Bob", "Enter")
            s.wait_text("Password:")
            s.keys(SECRET, "Enter")
            rows = s.wait_text("Welcome aboard, Bob.")
            assert not any(SECRET in r for r in rows), "\n".join(rows)
            s.wait_text("Command:")
            s.keys("d", "Enter")
            s.wait_text("Hit ENTER to begin.")
            # Written as the call goes: the logon is in the file before the call ends.
            with open(script) as f:
                so_far = f.read()
            assert "send \"Bob^M\"" in so_far and "password\n" in so_far, so_far
            assert stat.S_IMODE(os.stat(script).st_mode) == 0o600, oct(os.stat(script).st_mode)

            s.keys("C-]")
            s.wait_text("q hang up and quit:")
            s.keys("i")
            s.wait_text("Press any key to continue.")
            s.keys("Space")
            s.wait_text("insure a clean termination of Zephran Dominion.")
            s.wait_text("[zdhproxy] zdhinout input ended (status 0).")
            s.wait_text("[zdhproxy] Back at the BBS.")
            s.keys("C-]")
            s.wait_text("q hang up and quit:")
            s.keys("q")
            assert s.wait_exit() == 0
        assert os.path.exists(os.path.join(played, "DATABASE.ZDH"))

        with open(script) as f:
            recorded = f.read()
        lines = [l for l in recorded.splitlines() if l and not l.startswith("#")]
        assert lines == [
            "timeout 60",
            "expect \"Enter your name:\"", "send \"Bob^M\"",
            "expect \"Password:\"", "password",
            "expect \"Command:\"", "send \"d^M\"",
            "expect \"Hit ENTER to begin.\"", "phase input",
        ], recorded

        # The recorded script as it is, with nobody at the keyboard, in a fresh folder.
        call = subprocess.run(
            ["setsid", os.path.join(bin_dir, "zdhproxy"), "--call", script, "--log", "call.log",
             "--password-command", 'printf "%s\\n" "$ZD_PASSWORD"', address],
            cwd=fresh, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
            env=dict(os.environ, ZD_PASSWORD=SECRET, ZDH_SPEAKER="off"), timeout=300)
        with open(os.path.join(fresh, "call.log"), errors="replace") as f:
            log = f.read()
        assert call.returncode == 0, "status %d\n%s\n%s" % (call.returncode, call.stdout, log)
        assert "[zdhproxy] The input phase ended (status 0)." in log, log
        for name in ("DATABASE.ZDH", "REPORT.ZDH"):
            path = os.path.join(fresh, name)
            assert os.path.exists(path) and os.path.getsize(path) > 0, name
        with open(os.path.join(played, "DATABASE.ZDH"), "rb") as a, \
                open(os.path.join(fresh, "DATABASE.ZDH"), "rb") as b:
            assert a.read() == b.read(), "the same game, the same database"

        sim.wait(30)
        sim = None
        # The password is in no file: the script, the log, the databases, the BBS's transcript.
        held = files_holding(top, SECRET)
        assert not held, held
        assert SECRET.encode() not in call.stdout
    finally:
        if sim is not None:
            sim.kill()
            sim.wait()
        shutil.rmtree(top, ignore_errors=True)
    print("ok a call recorded by hand runs unattended")


if __name__ == "__main__":
    main()
