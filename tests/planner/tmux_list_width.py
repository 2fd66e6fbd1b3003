#!/usr/bin/env python3
"""The planner's own listings (Preview Orders, History) open as wide as the terminal, in tmux
at 120 x 30, so their lines are not cut at 78 columns; the game's listings stay 80 wide.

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


CASES = {name[5:]: fn for name, fn in globals().items() if name.startswith("case_")}


if __name__ == "__main__":
    run_case(CASES, sys.argv[1:])
