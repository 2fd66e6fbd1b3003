#!/usr/bin/env python3
"""Control > Preview Orders in zdhelp, in tmux at 80 x 25: the output phase's orders from the
records as they stand, an order not yet saved included, and the same lines zdhinout preview
prints once it is saved.

Usage: tmux_preview.py ZDHELP FIXTURE ZDHINOUT CASE
"""
import os
import shutil
import subprocess
import sys
import tempfile

from tmux_e2e import Session, TIMEOUT, quit_planner, started


def database(workdir):
    with open(os.path.join(workdir, "DATABASE.ZDH"), "rb") as f:
        return f.read()


def open_preview(s):
    s.keys("M-c")
    s.wait_text("Preview Orders")
    s.keys("p")
    return s.wait_for(lambda r: "Preview Orders" in r[1], "the preview window's title")


def case_unsaved_order(zdhelp, workdir, zdhinout):
    saved = database(workdir)
    with Session(zdhelp, workdir, "preview1") as s:
        started(s)
        rows = open_preview(s)
        assert any("No orders to send." in r for r in rows), "\n".join(rows)
        s.keys("F1")                      # the window's own help topic
        s.wait_text("before you call the BBS")
        s.keys("Escape")
        s.wait_gone("before you call the BBS", "the help closed")
        s.keys("Escape")
        s.wait_gone("No orders to send.", "the preview closed")
        # A new tax rate, not saved.
        s.keys("M-p")
        s.wait_text("Change Tax Rate")
        s.keys("c")
        s.wait_text("Tax Rate:")
        s.keys("BSpace", "BSpace", "BSpace", "3", "5", "Enter")
        s.wait_gone("Tax Rate:", "the rate dialog closed")
        rows = open_preview(s)
        rows = s.wait_text("Tax rate: 35 (now 20)")
        keys = rows.index(next(r for r in rows if "Tax rate: 35 (now 20)" in r)) + 1
        assert "p; t; 35; q<CR>" in rows[keys], "\n".join(rows)
        assert not any("No orders to send." in r for r in rows), "\n".join(rows)
        shown = [r.strip(" \u2502\u25b2\u25bc") for r in rows]
        assert database(workdir) == saved, "the preview saved the database"
        # Saved, the driver's preview prints the same lines.
        s.keys("Escape")
        s.wait_gone("Tax rate: 35", "the preview closed")
        s.keys("M-c")
        s.wait_text("Shell to DOS")
        s.keys("s")
        s.wait_gone("Shell to DOS", "the menu closed")
        printed = subprocess.run([zdhinout, "preview"], cwd=workdir, check=True, timeout=TIMEOUT,
                                 stdout=subprocess.PIPE, stdin=subprocess.DEVNULL,
                                 text=True).stdout.splitlines()
        for line in ("Tax rate: 35 (now 20)", "p; t; 35; q<CR>", "(To the planet commands)"):
            assert line in [p.strip() for p in printed], (line, printed)
            assert line in shown, (line, shown)
        assert any(p.startswith("1 order, ") for p in printed), printed
        quit_planner(s)


CASES = {name[5:]: fn for name, fn in globals().items() if name.startswith("case_")}


def main():
    zdhelp, fixture, zdhinout, case = sys.argv[1:5]
    workdir = tempfile.mkdtemp(prefix="zdh-e2e-")
    try:
        subprocess.run([fixture, workdir], check=True)
        CASES[case](os.path.abspath(zdhelp), workdir, os.path.abspath(zdhinout))
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    print("ok", case)


if __name__ == "__main__":
    main()
