#!/usr/bin/env python3
"""Fleet orders typed from the keyboard into zdhelp in tmux, at 80 x 25.

Usage: tmux_fleet_orders.py ZDHELP FIXTURE DBDUMP CASE
Each case works in its own directory with the sample turn, and reads the database back with
DBDUMP after the planner has ended.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from tmux_e2e import TIMEOUT, Session, quit_planner, read_database, started

# The per-fleet dialog: 58 columns centred across 80, its title bar on the terminal's row 2
# (desktop row 1, under the menu bar).
LEFT = (80 - 58) // 2
TOP = 2


def field_cell(k):
    """Row and column of the input line of field k (0-6 detach, 7-12 revise, 13-14 load)."""
    if k < 7:
        return TOP + 2 + k, LEFT + 24
    if k < 13:
        return TOP + 2 + (k - 7), LEFT + 49
    return TOP + 8 + (k - 13), LEFT + 49


def field_text(rows, k):
    row, col = field_cell(k)
    return rows[row][col:col + 6].strip()


SGR = re.compile(r"\x1b\[([0-9;]*)m")


def focused_cell(session):
    """Where the focused input line is: the first cell drawn yellow on blue, or None."""
    result = session.tmux("capture-pane", "-p", "-e", "-t", "t", check=False)
    for row, line in enumerate(result.stdout.split("\n")):
        fg = bg = None
        col = 0
        pos = 0
        while pos < len(line):
            m = SGR.match(line, pos)
            if m:
                codes = [int(c) if c else 0 for c in m.group(1).split(";")]
                i = 0
                while i < len(codes):
                    c = codes[i]
                    if c == 0:
                        fg = bg = None
                    elif 30 <= c <= 37 or 90 <= c <= 97 or c == 39:
                        fg = c
                    elif 40 <= c <= 47 or 100 <= c <= 107 or c == 49:
                        bg = c
                    elif c in (38, 48):
                        i += 2 if i + 1 < len(codes) and codes[i + 1] == 5 else 4
                    i += 1
                pos = m.end()
                continue
            if fg == 93 and bg == 44:
                return row, col
            col += 1
            pos += 1
    return None


def wait_focus_change(session, old):
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        now = focused_cell(session)
        if now is not None and now != old:
            return now
        time.sleep(0.05)
    raise AssertionError("the focus did not move from %r; the screen was:\n%s"
                         % (old, "\n".join(session.screen())))


def tab_to(session, k):
    """Tab until field k has the focus, one key at a time."""
    target = field_cell(k)
    for _ in range(30):
        now = focused_cell(session)
        if now is not None and now[0] == target[0] and now[1] in (target[1], target[1] + 1):
            return
        session.keys("Tab")
        wait_focus_change(session, now)
    raise AssertionError("Tab never reached field %d" % k)


def type_field(session, k, text):
    tab_to(session, k)
    session.keys(text)
    session.wait_for(lambda rows: field_text(rows, k) == text, "%r in field %d" % (text, k))


def open_fleet(session, number):
    """Fleet Orders from the menu, beginning with fleet `number`."""
    session.keys("M-f")
    session.wait_text("Fleet Orders")
    session.keys("f")
    session.wait_text("Begin with")
    session.keys(str(number))
    session.wait_text("Fleet Number: ")
    session.keys("Enter")


def database(dbdump, workdir):
    """The head line of DATABASE.ZDH and its fleets by number, each a dict of its fields."""
    records = read_database(dbdump, workdir)
    return records["head"], {key[1]: r for key, r in records.items() if key[0] == "fleet"}


def case_fleet_detach_and_move(zdhelp, dbdump, workdir):
    with Session(zdhelp, workdir, "detach") as s:
        started(s)
        open_fleet(s, 1)
        rows = s.wait_text("Orders for Fleet 1 in Sector (5,5)")
        # The dialog's frame and columns where its bounds put them.
        assert rows[TOP + 1][LEFT] == "\u2502" and rows[TOP + 1][LEFT + 57] == "\u2502", rows
        assert rows[TOP + 13][LEFT:LEFT + 58] == "\u2514" + "\u2500" * 56 + "\u2518", rows
        heading = " Unit      Content   Detach         Current   Revise"
        assert rows[TOP + 1][LEFT + 3:LEFT + 3 + len(heading)] == heading, rows[TOP + 1]
        assert rows[TOP + 4][LEFT + 3:LEFT + 19] == "Destroyers:    2", rows[TOP + 4]
        assert rows[TOP + 2][LEFT + 35:LEFT + 46] == "Mission:  0", rows[TOP + 2]
        # Mission 0: the X and Y values and the join-to value are hidden.
        assert rows[TOP + 3][LEFT + 35:LEFT + 48] == "X Coord:     ", rows[TOP + 3]
        assert rows[TOP + 4][LEFT + 35:LEFT + 48] == "Y Coord:     ", rows[TOP + 4]
        assert rows[TOP + 5][LEFT + 35:LEFT + 48] == "Join To:     ", rows[TOP + 5]
        assert rows[TOP + 6][LEFT + 35:LEFT + 46] == "ROE:      5", rows[TOP + 6]
        # No transports: no load and unload rows.
        assert not any("Load TT:" in r for r in rows)
        assert "Cancel" in rows[TOP + 11] and "View Map" in rows[TOP + 11], rows[TOP + 11]

        type_field(s, 2, "1")                      # one destroyer into a new fleet
        s.keys("Enter")
        rows = s.wait_text("Next Fleet Orders will be for the newly created fleet.")
        assert any(r.strip().endswith("Fleet 1") for r in rows), "\n".join(rows)
        s.keys("Enter")
        s.wait_text("Orders for Fleet 5 in Sector (5,5)")
        type_field(s, 7, "1")                      # move to 9,9
        type_field(s, 8, "9")
        type_field(s, 9, "9")
        s.keys("Enter")
        # Fleet 1 again, with the destroyer that stayed.
        s.wait_for(lambda rows: "Orders for Fleet 1 in Sector (5,5)" in rows[TOP]
                   and rows[TOP + 4][LEFT + 3:LEFT + 19] == "Destroyers:    1",
                   "fleet 1's dialog with one destroyer")
        s.keys("Escape")
        s.wait_gone("Orders for Fleet", "the walk ended")
        assert not any("At end of list." in r for r in s.screen())
        quit_planner(s)

    head, fleets = database(dbdump, workdir)
    assert head["NumFleets"] == "5", head
    assert fleets[1]["Units"] == "0,0,1,0,0,0,0" and fleets[1]["Created"] == "5", fleets[1]
    new = fleets[5]
    expected = {"XCord": "5", "YCord": "5", "ZDFleet": "0", "Mission": "1", "XDest": "9",
                "YDest": "9", "Status": "1", "Speed": "6", "ETA": "2", "ROE": "5",
                "Created": "0", "Units": "0,0,1,0,0,0,0"}
    for key, value in expected.items():
        assert new[key] == value, (key, new)


def case_fleet_refused_order(zdhelp, dbdump, workdir):
    with Session(zdhelp, workdir, "refused") as s:
        started(s)
        open_fleet(s, 2)
        rows = s.wait_text("Orders for Fleet 2 in Solar System (6,9)")
        # Transports in a solar system: the load and unload rows are there.
        assert rows[TOP + 8][LEFT + 35:LEFT + 46] == "Load TT:  0", rows[TOP + 8]
        assert rows[TOP + 9][LEFT + 35:LEFT + 46] == "Unld TT:  0", rows[TOP + 9]
        assert rows[TOP + 3][LEFT + 35:LEFT + 46] == "X Coord: 12", rows[TOP + 3]
        type_field(s, 11, "11")                    # ROE 11
        s.keys("Enter")
        rows = s.wait_text("ROE must be 0 to 10.")
        assert any(r.strip().endswith("Fleet 2") for r in rows), "\n".join(rows)
        s.keys("Enter")
        # The same dialog, with the ROE as typed and the destination and speed filled in.
        rows = s.wait_for(lambda rows: "Orders for Fleet 2" in rows[TOP]
                          and field_text(rows, 11) == "11", "the dialog back with ROE 11")
        assert field_text(rows, 8) == "12" and field_text(rows, 9) == "7", rows
        assert field_text(rows, 12) == "5", rows
        s.keys("Escape")
        s.wait_gone("Orders for Fleet", "the walk ended")
        quit_planner(s)

    _, fleets = database(dbdump, workdir)
    fleet = fleets[2]
    for key, value in {"Status": "0", "ROE": "5", "Speed": "3", "ETA": "3"}.items():
        assert fleet[key] == value, (key, fleet)


CASES = {name[5:]: fn for name, fn in globals().items() if name.startswith("case_")}


def main():
    zdhelp, fixture, dbdump, case = sys.argv[1:5]
    workdir = tempfile.mkdtemp(prefix="zdh-fleet-")
    try:
        subprocess.run([fixture, workdir], check=True)
        CASES[case](os.path.abspath(zdhelp), os.path.abspath(dbdump), workdir)
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    print("ok", case)


if __name__ == "__main__":
    main()
