#!/usr/bin/env python3
"""The planner's own listings (Preview Orders, History, Last Receipt) open as wide as the
terminal, in tmux at 110 to 160 columns, so their lines are not cut at 78 columns; the game's
listings stay 80 wide.

Usage: tmux_list_width.py ZDHELP FIXTURE CASE
"""
import sys

from tmux_e2e import Session, quit_planner, run_case, started
from tmux_preview import open_preview

WIDTH, HEIGHT = 120, 30
PREVIEW_HEADING = "The orders as the output phase would type them now (unsaved changes included)"


def window_edges(rows, title):
    """First and last column of the frame of the window whose title bar names `title`: the
    frame's bottom corners on the first bottom edge under the title."""
    top = next(i for i, r in enumerate(rows) if title in r)
    bottom = next(i for i in range(top + 1, len(rows)) if "\u2514" in rows[i])
    return rows[bottom].index("\u2514"), rows[bottom].index("\u2518")


def case_own_listings(zdhelp, workdir):
    with Session(zdhelp, workdir, "width", width=WIDTH, height=HEIGHT) as s:
        started(s, HEIGHT)
        open_preview(s)
        rows = s.wait_text(PREVIEW_HEADING)
        assert window_edges(rows, "Preview Orders") == (0, WIDTH - 1), "\n".join(rows)
        s.keys("Escape")
        s.wait_gone(PREVIEW_HEADING, "the preview closed")
        s.keys("M-g")
        s.wait_text("History")
        s.keys("h")
        s.wait_text("Newest First")
        s.keys("Enter")
        s.wait_gone("Newest First", "the History dialog closed")
        rows = s.wait_text("History")
        assert window_edges(rows, "History") == (0, WIDTH - 1), "\n".join(rows)
        s.keys("Escape")
        s.wait_gone("History", "the History window closed")
        # The game's own listings keep their 80 columns.
        s.keys("M-g")
        s.wait_text("Reports")
        s.keys("r")
        rows = s.wait_text("Reports Listing")
        assert window_edges(rows, "Reports Listing") == (0, 79), "\n".join(rows)
        s.keys("Escape")
        s.wait_gone("Reports Listing", "the reports closed")
        quit_planner(s)


# A receipt line of 104 characters: cut at 78 columns in an 80-column window.
LONG_LINE = ("Not taken: Fleet 12: unload 3 troop transports; the game said \"Fleet 12 is not at "
             "one of your worlds.\"")


def last_receipt(zdhelp, workdir, width):
    import os
    with open(os.path.join(workdir, "RECEIPT.ZDH"), "wb") as f:
        f.write(("Listing fleets\r\nReceipt:\r\n%s\r\n0 of 1 order taken.\r\n" % LONG_LINE).encode())
    with Session(zdhelp, workdir, "receipt%d" % width, width=width, height=HEIGHT) as s:
        started(s, HEIGHT)
        s.keys("M-g")
        s.wait_text("Last Receipt")
        s.keys("l")
        rows = s.wait_text("0 of 1 order taken.")
        assert window_edges(rows, "Last Receipt") == (0, width - 1), "\n".join(rows)
        assert any(LONG_LINE in r for r in rows), "\n".join(rows)
        s.keys("Escape")
        s.wait_gone("0 of 1 order taken.", "the receipt closed")
        quit_planner(s)


def case_last_receipt_110(zdhelp, workdir):
    last_receipt(zdhelp, workdir, 110)


def case_last_receipt_160(zdhelp, workdir):
    last_receipt(zdhelp, workdir, 160)


CASES = {name[5:]: fn for name, fn in globals().items() if name.startswith("case_")}


if __name__ == "__main__":
    run_case(CASES, sys.argv[1:])
