#!/usr/bin/env python3
"""Number fields of zdhelp typed from the keyboard in tmux: a character a number cannot hold
there is refused as it is typed (a minus only in front, and only where the order answers
negatives), so "4abc5" gives 45; what the fields hold is read back from DATABASE.ZDH after Quit.

Usage: tmux_number_fields.py ZDHELP FIXTURE DBDUMP CASE
"""
import sys

from tmux_e2e import Session, quit_planner, read_database, started, run_case
from tmux_build_orders import open_build_orders, open_rate as open_rate_dialog
from tmux_fleet_orders import field_text, open_fleet, tab_to


def build_field(rows, i):
    """The text of build field i (0 armies .. 8 starbase) of the per-planet dialog."""
    return rows[7 + i][56:64].strip()


def rate_field(rows):
    """The text of the Change Tax Rate dialog's field, or None while it is not shown."""
    row = next((r for r in rows if "Tax Rate:" in r), None)
    return None if row is None else row.split("Tax Rate:")[1].split("\u2502")[0].strip()


def open_rate(s):
    open_rate_dialog(s)
    s.wait_for(lambda r: rate_field(r) == "", "the rate field emptied")


def case_tax_rate_letters(zdhelp, workdir, dbdump):
    with Session(zdhelp, workdir, "rateletters") as s:
        started(s)
        open_rate(s)
        s.keys("a", "b", "c", "-", "4", "a", "b", "c", "5")
        s.wait_for(lambda r: rate_field(r) == "45", "45 in the rate field")
        s.keys("Enter")
        s.wait_gone("Tax Rate:", "the rate dialog closed")
        # Letters alone type nothing: only the 7 after them shows. Cancel keeps 45.
        open_rate(s)
        s.keys("a", "b", "c", "7")
        s.wait_for(lambda r: rate_field(r) == "7", "only the 7 typed")
        s.keys("Escape")
        s.wait_gone("Tax Rate:", "the rate dialog cancelled")
        quit_planner(s)
    head = read_database(dbdump, workdir)["head"]
    assert head["NewRate"] == "45", head


def case_build_letters(zdhelp, workdir, dbdump):
    before = read_database(dbdump, workdir)[("planet", 1)]
    with Session(zdhelp, workdir, "buildletters") as s:
        started(s)
        open_build_orders(s)
        # Armies has the focus: "x1ab2" gives 12.
        s.keys("x", "1", "a", "b", "2")
        s.wait_for(lambda r: build_field(r, 0) == "12", "12 armies")
        # Troop transports: letters give nothing, "---3" a single minus and the 3.
        s.keys("Tab", "a", "b", "-", "-", "-", "3")
        rows = s.wait_for(lambda r: build_field(r, 1) == "-3", "-3 transports")
        # A minus after a digit is refused as well.
        s.keys("Tab", "-", "BSpace", "1")
        rows = s.wait_for(lambda r: build_field(r, 2) == "1", "destroyers 1")
        assert build_field(rows, 0) == "12", rows[7]
        # The negative count gets the editor's own answer.
        s.keys("Enter")
        rows = s.wait_text("Negative or excessive build value.")
        assert any("Planet Homeworld" in r for r in rows), "\n".join(rows)
        s.keys("Enter")
        rows = s.wait_text("Build Orders for Homeworld")
        assert [build_field(rows, i) for i in range(3)] == ["12", "-3", "1"], rows[7:10]
        s.keys("Escape")                  # the walk ends; Homeworld keeps its orders
        s.wait_gone("Build Orders for", "the dialog closed")
        quit_planner(s)
    after = read_database(dbdump, workdir)[("planet", 1)]
    assert after == before, (before, after)


def case_fleet_minus(zdhelp, workdir, dbdump):
    with Session(zdhelp, workdir, "fleetminus") as s:
        started(s)
        open_fleet(s, 1)
        s.wait_text("Orders for Fleet 1 in Sector (5,5)")
        # The ROE field: letters refused, a leading minus kept for the editor's answer.
        tab_to(s, 11)
        s.keys("r", "-", "x", "2")
        s.wait_for(lambda r: field_text(r, 11) == "-2", "-2 in the ROE field")
        s.keys("Enter")
        s.wait_text("Negative values not allowed.")
        s.keys("Enter")
        s.wait_text("Orders for Fleet 1 in Sector (5,5)")
        s.keys("Escape")
        s.wait_gone("Orders for Fleet", "the walk ended")
        # Where a minus means nothing, the start dialog's fleet number, it is refused.
        s.keys("M-f")
        s.wait_text("Fleet Orders")
        s.keys("f")
        s.wait_text("Begin with")
        s.keys("-", "q", "2")
        s.wait_for(lambda r: any("Fleet Number:" in x and x.split("Fleet Number:")[1].split()
                                 [:1] == ["2"] for x in r), "fleet number 2")
        s.keys("Enter")
        s.wait_text("Orders for Fleet 2 in Solar System (6,9)")
        s.keys("Escape")
        s.wait_gone("Orders for Fleet", "the walk ended")
        quit_planner(s)


CASES = {name[5:]: fn for name, fn in globals().items() if name.startswith("case_")}


if __name__ == "__main__":
    run_case(CASES, sys.argv[1:])
