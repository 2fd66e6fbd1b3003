#!/usr/bin/env python3
"""A whole turn as a player plays it: a simulated game, the input phase, orders typed into
zdhelp in a real terminal, the output phase, and the game's state afterwards; then the output
phase once more, which must give nothing twice.

Usage: turn_loop.py BIN_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "planner"))
from tmux_e2e import Session, read_database, started  # noqa: E402
from tmux_fleet_orders import open_fleet, type_field  # noqa: E402

ESC = b"\x1b"
PHASE_TIMEOUT = 240.0


def run(*args, cwd):
    # Bytes as they are: a carriage return stays one.
    return subprocess.run(list(args), cwd=cwd, check=True, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE).stdout.decode("latin-1")


def dump(bin_dir, workdir):
    """zdsim's state as {kind: {n: {key: value}}} (records without n keyed by 0)."""
    out = {}
    for line in run(os.path.join(bin_dir, "zdsim"), "dump", "game.zds", cwd=workdir).splitlines():
        kind, _, rest = line.partition(" ")
        fields = {}
        for word in split_fields(rest):
            key, _, value = word.partition("=")
            fields[key] = value
        out.setdefault(kind, {})[int(fields.get("n", 0))] = fields
    return out


def split_fields(text):
    words, word, quoted = [], "", False
    for c in text:
        if c == '"':
            quoted = not quoted
        elif c == " " and not quoted:
            if word:
                words.append(word)
            word = ""
        else:
            word += c
    if word:
        words.append(word)
    return words


class Phase:
    """One driver phase against one session of the game on a fresh pty. The driver's
    keyboard is a pipe: a key for its start screen, ESC to end the player's own commands (the
    speaker is off: no bugle call is waited for)."""

    def __init__(self, bin_dir, workdir, phase):
        self.workdir = workdir
        transcript = "sim-%s.log" % phase
        self.sim = subprocess.Popen(
            [os.path.join(bin_dir, "zdsim"), "serve", "game.zds", "--pty",
             "--transcript", transcript], cwd=workdir,
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        pty = self.sim.stdout.readline().decode().strip()
        assert pty.startswith("/dev/"), pty
        env = dict(os.environ, ZDH_COM2=pty, ZDH_SPEAKER="off", TERM="dumb")
        self.driver = subprocess.Popen(
            [os.path.join(bin_dir, "zdhinout"), phase], cwd=workdir, env=env,
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        self.output = b""
        self.lock = threading.Lock()
        reader = threading.Thread(target=self.read, daemon=True)
        reader.start()
        self.driver.stdin.write(b" ")
        self.driver.stdin.flush()
        answered = set()
        deadline = time.monotonic() + PHASE_TIMEOUT
        while self.driver.poll() is None:
            assert time.monotonic() < deadline, "the %s phase did not end:\n%s" % (
                phase, self.text()[-3000:])
            for text in ("Press ESC now or at the MAIN COMMAND prompt",):
                if text not in answered and text in self.text():
                    answered.add(text)
                    self.key(ESC)
            time.sleep(0.1)
        reader.join(5)
        self.status = self.driver.returncode
        try:
            self.sim.wait(30)
        except subprocess.TimeoutExpired:
            self.sim.kill()
            self.sim.wait()
        self.received = run(os.path.join(bin_dir, "zdsim"), "transcript", transcript,
                            cwd=workdir)

    def read(self):
        while True:
            chunk = self.driver.stdout.read1(4096)
            if not chunk:
                return
            with self.lock:
                self.output += chunk

    def text(self):
        with self.lock:
            return self.output.decode("latin-1")

    def key(self, data):
        try:
            self.driver.stdin.write(data)
            self.driver.stdin.flush()
        except BrokenPipeError:
            pass


def plan_orders(bin_dir, workdir):
    """The player's orders, typed into zdhelp at 80 x 25: a build, the tax rate, a detach with
    a move for the new fleet, a move, a starbase move."""
    with Session(os.path.join(bin_dir, "zdhelp"), workdir, "loop") as s:
        started(s)
        # Two destroyers on Belara.
        s.keys("M-p")
        s.wait_text("Build Orders")
        s.keys("b")
        s.wait_text("Begin with")
        s.keys("Belara", "Enter")
        s.wait_text("Build Orders for Belara")
        s.keys("Tab", "Tab", "2")
        s.wait_text("Destroyers:   5     7    2 ")
        s.keys("Enter")
        s.wait_gone("Build Orders for Belara", "Belara's orders taken")
        s.wait_text("Build Orders for")
        s.keys("Escape")
        s.wait_gone("Build Orders for", "the walk ended")
        # The tax rate.
        s.keys("M-p")
        s.wait_text("Change Tax Rate")
        s.keys("c")
        s.wait_text("Tax Rate:")
        s.keys("BSpace", "BSpace", "BSpace", "2", "5", "Enter")
        s.wait_gone("Tax Rate:", "the rate taken")
        # Fleet 1 detaches 2 destroyers; the new fleet moves to Galion.
        open_fleet(s, 1)
        s.wait_text("Orders for Fleet 1 in Solar System (4,17)")
        type_field(s, 2, "2")
        s.keys("Enter")
        s.wait_text("Next Fleet Orders will be for the newly created fleet.")
        s.keys("Enter")
        s.wait_text("Orders for Fleet 6 in Solar System (4,17)")
        type_field(s, 7, "1")
        type_field(s, 8, "17")
        type_field(s, 9, "13")
        s.keys("Enter")
        s.wait_text("Orders for Fleet 1 in Solar System (4,17)")
        s.keys("Escape")
        s.wait_gone("Orders for Fleet", "the walk ended")
        # Fleet 3 moves to 18,12.
        open_fleet(s, 3)
        s.wait_text("Orders for Fleet 3 in Sector (5,18)")
        type_field(s, 8, "18")
        type_field(s, 9, "12")
        s.keys("Enter")
        s.wait_gone("Orders for Fleet 3 ", "fleet 3's orders taken")
        s.wait_text("Orders for Fleet ")   # the next fleet by mission
        s.keys("Escape")
        s.wait_gone("Orders for Fleet", "the walk ended")
        # Starbase 2 moves to 13,17.
        s.keys("M-s")
        s.wait_text("Move/Halt Starbase")
        s.keys("m")
        s.wait_text("Starbase Orders")
        s.keys("Tab", "2", "Tab", "1", "3", "Tab", "1", "7", "Enter")
        s.wait_gone("Starbase Orders", "the starbase order taken")
        s.keys("M-c")
        s.wait_text("Quit")
        s.keys("q")
        assert s.wait_exit() == 0


def check_orders(before, after):
    assert after["game"][0]["taxrate"] == "25", after["game"]
    assert after["planet"][2]["builds"] == "0,0,2,0,0,0,0,0,0", after["planet"][2]
    assert after["fleet"][1]["units"] == "FTT:0,ETT:0,DD:3,CA:3,BB:3,SC:0,ET:0", after["fleet"][1]
    new = [n for n in after["fleet"] if n not in before["fleet"]]
    assert len(new) == 1, after["fleet"]
    fleet = after["fleet"][new[0]]
    assert fleet["units"] == "FTT:0,ETT:0,DD:2,CA:0,BB:0,SC:0,ET:0", fleet
    assert (fleet["x"], fleet["y"], fleet["mission"], fleet["dest"]) == ("4", "17", "1", "17,13"), \
        fleet
    assert (after["fleet"][3]["mission"], after["fleet"][3]["dest"]) == ("1", "18,12"), \
        after["fleet"][3]
    assert after["starbase"][2]["dest"] == "13,17", after["starbase"][2]
    # What the player did not touch is as it was.
    for n in (2, 5):
        assert after["fleet"][n] == before["fleet"][n], (after["fleet"][n], before["fleet"][n])
    assert after["starbase"][1] == before["starbase"][1]


def main():
    bin_dir = os.path.abspath(sys.argv[1])
    workdir = tempfile.mkdtemp(prefix="zdh-loop-")
    try:
        run(os.path.join(bin_dir, "zdsim"), "new", "game.zds", "--seed", "7", "--size", "18",
            "--planets", "8", "--fleets", "4", "--starbases", "2", "--empires", "3",
            cwd=workdir)
        with open(os.path.join(workdir, "CONFIG.ZDH"), "w") as f:
            f.write("1 2 0 3000 0 3000")
        before = dump(bin_dir, workdir)

        phase = Phase(bin_dir, workdir, "input")
        assert phase.status == 0, phase.text()[-3000:]
        db = read_database(os.path.join(bin_dir, "zdh_dbdump"), workdir)
        fleets = [key[1] for key in db if key[0] == "fleet"]
        assert sorted(fleets) == sorted(before["fleet"]), (fleets, before["fleet"])

        plan_orders(bin_dir, workdir)

        first = Phase(bin_dir, workdir, "output")
        assert first.status == 0, first.text()[-3000:]
        for keys in ("p; t; 25; q\r", "s; 1; 2; \r; 0\r", "d; 1; ", "o; 3; 1; 18; 12; Y ",
                     "f; s; m; 2; 13; 17; y; y; q; q\r"):
            assert keys in first.received, (keys, first.received)
        after = dump(bin_dir, workdir)
        check_orders(before, after)

        # Run again, as after an interruption: nothing that must not be given twice is.
        second = Phase(bin_dir, workdir, "output")
        assert second.status == 0, second.text()[-3000:]
        assert "d; " not in second.received, second.received
        assert "l; " not in second.received and "u; " not in second.received, second.received
        again = dump(bin_dir, workdir)
        for kind in ("planet", "fleet", "starbase"):
            assert again[kind] == after[kind], (kind, again[kind], after[kind])
        assert again["game"][0]["taxrate"] == after["game"][0]["taxrate"]
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    print("ok turn loop")


if __name__ == "__main__":
    main()
