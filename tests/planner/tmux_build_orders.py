#!/usr/bin/env python3
"""The order dialogs of zdhelp typed from the keyboard in tmux at 80 x 25, and what the
planner stored read back from DATABASE.ZDH after Quit.

Usage: tmux_build_orders.py ZDHELP FIXTURE DBDUMP CASE
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

from tmux_e2e import Session, TIMEOUT, quit_planner, read_database as database, started


def row_of(rows, text):
    return next(i for i, r in enumerate(rows) if text in r)


def open_build_orders(s):
    s.keys("M-p")
    s.wait_text("Build Orders")
    s.keys("b")
    s.wait_text("Begin with")
    s.keys("Enter")                       # OK: from the first planet, by available points
    return s.wait_text("Build Orders for Homeworld")


def case_build_one_order(zdhelp, workdir, dbdump):
    before = database(dbdump, workdir)
    with Session(zdhelp, workdir, "build1") as s:
        started(s)
        rows = open_build_orders(s)
        # The dialog (0, 0, 55, 16) centred: title bar on row 4, columns 12 to 66.
        assert row_of(rows, "Build Orders for Homeworld") == 4, "\n".join(rows)
        assert rows[5][12] == "\u2502" and rows[5][66] == "\u2502", "\n".join(rows)
        assert rows[19][12:67] == "\u2514" + "\u2500" * 53 + "\u2518", "\n".join(rows)
        assert rows[6].index("Current Status") == 16, rows[6]
        assert rows[7][15:31] == "Location:  5, 5 ", rows[7]
        assert "Remaining:   70" in rows[12], rows[12]
        assert rows[9][34:55] == "Destroyers:   5    14", rows[9]
        assert rows[17].split() == ["\u2502", "Cancel", "Check", "View", "Map", "OK", "\u2502"], \
            rows[17]
        # Armies has the focus; Tab walks down the build fields.
        s.keys("4", "Tab", "Tab", "BSpace", "3")
        rows = s.wait_for(lambda r: r[9][56:64].strip() == "3" and r[7][56:64].strip() == "4",
                          "4 armies and 3 destroyers typed")
        s.keys("Enter")                   # Enter in a field works OK
        s.wait_text("Build Orders for Beta")
        s.keys("Escape")                  # cancel: the walk ends without its end message
        s.wait_gone("Build Orders for", "the dialog closed")
        quit_planner(s)
    after = database(dbdump, workdir)
    assert after[("planet", 1)]["Status"] == "1", after[("planet", 1)]
    assert after[("planet", 1)]["Builds"] == "4,0,3,0,0,0,0,0,0", after[("planet", 1)]
    for key, record in after.items():
        if key[0] == "planet" and key[1] != 1:
            assert record == before[key], (key, record)


def case_build_refused_order(zdhelp, workdir, dbdump):
    with Session(zdhelp, workdir, "build2") as s:
        started(s)
        open_build_orders(s)
        s.keys("5", "0")                  # 50 armies: 100 points and 2 destroyers of 80
        s.wait_for(lambda r: r[7][56:64].strip() == "50", "50 armies typed")
        s.keys("Enter")
        rows = s.wait_text("Build points exceed available points.")
        assert any("Planet Homeworld" in r for r in rows), "\n".join(rows)
        assert not any("Build Orders for" in r for r in rows), "\n".join(rows)
        s.keys("Enter")                   # OK closes the message; the dialog comes back
        rows = s.wait_text("Build Orders for Homeworld")
        assert rows[7][56:64].strip() == "50", rows[7]
        assert rows[9][56:64].strip() == "2", rows[9]
        # Remaining and the Max column now count what was typed.
        assert "Remaining:  -30" in rows[12], rows[12]
        assert rows[7][34:55] == "Armies:       2   -15", rows[7]
        s.keys("M-h")                     # Check: the same refusal
        s.wait_text("Build points exceed available points.")
        s.keys("Enter")
        s.wait_text("Build Orders for Homeworld")
        s.keys("Escape")
        s.wait_gone("Build Orders for", "the dialog closed")
        quit_planner(s)
    planet = database(dbdump, workdir)[("planet", 1)]
    assert planet["Status"] == "0" and planet["Builds"] == "0,0,2,0,0,0,0,0,0", planet


def case_build_starbase_and_rate(zdhelp, workdir, dbdump):
    with Session(zdhelp, workdir, "build3") as s:
        started(s)
        # A move without coordinates is refused; the dialog comes back as typed.
        s.keys("M-s")
        s.wait_text("Move/Halt Starbase")
        s.keys("m")
        s.wait_text("X Coord:")
        s.keys("Tab", "3", "Enter")
        s.wait_text("X or Y coordinates not valid.")
        s.keys("Enter")
        rows = s.wait_text("X Coord:")
        number = row_of(rows, "Starbase:")
        assert rows[number].split("Starbase:")[1].split()[0] == "3", rows[number]
        # The radio cluster has the focus and is one Tab stop: on to X and Y.
        s.keys("Tab", "Tab", "1", "2", "Tab", "4", "Enter")
        s.wait_gone("X Coord:", "the starbase dialog closed")
        # A tax rate above 100 is refused, 35 is taken.
        for typed, refused in (("101", True), ("35", False)):
            s.keys("M-p")
            s.wait_text("Change Tax Rate")
            s.keys("c")
            s.wait_text("Tax Rate:")
            s.keys("BSpace", "BSpace", "BSpace", *typed)
            s.keys("Enter")
            if refused:
                rows = s.wait_text("Invalid Tax Rate.")
                assert any("Change Rate" in r for r in rows), "\n".join(rows)
                s.keys("Enter")
                s.wait_gone("Invalid Tax Rate.", "the message closed")
            else:
                s.wait_gone("Tax Rate:", "the rate dialog closed")
        quit_planner(s)
    db = database(dbdump, workdir)
    assert db["head"]["NewRate"] == "35" and db["head"]["TaxRate"] == "20", db["head"]
    base = db[("starbase", 3)]
    assert (base["Mission"], base["XDest"], base["YDest"]) == ("1", "12", "4"), base
    assert db[("starbase", 1)]["Mission"] == "0", db[("starbase", 1)]


def open_rate(s):
    """Planets, Change Tax Rate, and the field's three digits rubbed out."""
    s.keys("M-p")
    s.wait_text("Change Tax Rate")
    s.keys("c")
    s.wait_text("Tax Rate:")
    s.keys("BSpace", "BSpace", "BSpace")


def case_full_field_keys(zdhelp, workdir, dbdump):
    """A field typed full still lets the dialog have Alt+letter and Esc: each way of pressing
    a button ends as it does with room left in the field."""
    def open_port(s):
        s.keys("M-c")
        s.wait_text("COM Port")
        s.keys("c")
        s.wait_text("COM Port:")
        s.keys("BSpace", "BSpace", "BSpace")

    # (dialog, typed, key, the message it must give or None, the title that must be gone)
    cases = [
        (open_rate, "150", "M-o", "Invalid Tax Rate.", "Change Tax Rate"),
        (open_rate, "150", "Enter", "Invalid Tax Rate.", "Change Tax Rate"),
        (open_rate, "999", "Escape", None, "Change Tax Rate"),
        (open_rate, "999", "M-c", None, "Change Tax Rate"),
        (open_rate, "100", "M-o", None, "Change Tax Rate"),
        (open_port, "123", "M-o", "Invalid port number.", "Change Port"),
    ]
    with Session(zdhelp, workdir, "fullfield") as s:
        started(s)
        for open_dialog, typed, key, message, title in cases:
            what = "%s then %s" % (typed, key)
            open_dialog(s)
            s.keys(*typed)
            # The port's field shows its last two characters only.
            s.wait_for(lambda r: any(typed[-2:] + " " in row and ":" in row for row in r),
                       what + " typed")
            s.keys(key)
            if message:
                rows = s.wait_text(message)
                s.keys("Enter")
                s.wait_gone(message, what + ": the message closed")
            rows = s.wait_gone(title, what + ": the dialog closed")
        quit_planner(s)
    assert database(dbdump, workdir)["head"]["NewRate"] == "100"


def set_build_count(workdir, planet, kind, count):
    """Writes a count straight into a planet's Builds in DATABASE.ZDH."""
    path = os.path.join(workdir, "DATABASE.ZDH")
    data = bytearray(open(path, "rb").read())
    header = 0
    for _ in range(15):
        header = data.index(b" ", header) + 1
    struct.pack_into("<h", data, header + 78 * (planet - 1) + 60 + 2 * kind, count)
    open(path, "wb").write(bytes(data))


def case_build_full_fields_cancel(zdhelp, workdir, dbdump):
    """Esc cancels whatever the field with the focus holds, also a field filled to its last
    character: the start dialog's 3-character X, and a stored count as wide as its field."""
    set_build_count(workdir, 1, 0, -8197)
    before = database(dbdump, workdir)
    with Session(zdhelp, workdir, "buildfull") as s:
        started(s)
        s.keys("M-p")
        s.wait_text("Build Orders")
        s.keys("b")
        s.wait_text("Begin with")
        s.keys("Tab", "1", "2", "3")      # Location X, full
        s.wait_for(lambda r: any("Location X:  123 " in row for row in r), "123 typed in X")
        s.keys("Escape")
        s.wait_gone("Begin with", "the start dialog cancelled")
        open_build_orders(s)
        s.keys("Escape")                  # the armies field holds -8197 and has the focus
        s.wait_gone("Build Orders for", "the dialog cancelled")
        rows = s.screen()
        assert not any("At end of list." in r for r in rows), "\n".join(rows)
        quit_planner(s)
    assert database(dbdump, workdir) == before


CASES = {name[5:]: fn for name, fn in globals().items() if name.startswith("case_")}


def main():
    zdhelp, fixture, dbdump, case = sys.argv[1:5]
    workdir = tempfile.mkdtemp(prefix="zdh-e2e-")
    try:
        subprocess.run([fixture, workdir], check=True)
        CASES[case](os.path.abspath(zdhelp), workdir, os.path.abspath(dbdump))
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    print("ok", case)


if __name__ == "__main__":
    main()
