#!/usr/bin/env python3
"""The simulated game's report on the other empires as the planner sorts it: the input phase
against zdsim, then zdhelp's Other Empires listing in a real terminal, by empire id and by
planets owned, compared with the game's own state.

Usage: empire_sort.py BIN_DIR
"""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "planner"))
from tmux_e2e import Session, started  # noqa: E402
from turn_loop import Phase, dump, run, split_fields  # noqa: E402


def listed(rows, names):
    """The empires' ids in the order the listing window shows them."""
    order = []
    for row in rows:
        if "\u2502" not in row:
            continue
        inner = row.split("\u2502")[1]
        # "New Zorn Collective" holds "Zorn Collective": the longest name found is the row's.
        found = [(len(name), empire_id) for empire_id, name in names.items() if name in inner]
        if found:
            order.append(max(found)[1])
    return order


def other_empires(s, names, sort_keys):
    s.keys("M-g")
    s.wait_text("Other Empires")
    s.keys("o")
    s.wait_text("Planets Owned")
    s.keys(*sort_keys)
    rows = s.wait_for(lambda r: len(listed(r, names)) == len(names), "every empire listed")
    s.keys("Escape")
    s.wait_gone("Relation", "the listing closed")
    return listed(rows, names), rows


def main():
    bin_dir = os.path.abspath(sys.argv[1])
    workdir = tempfile.mkdtemp(prefix="zdh-empires-")
    try:
        # Twelve empires: ids of one and two digits, counts of planets that differ.
        run(os.path.join(bin_dir, "zdsim"), "new", "game.zds", "--seed", "5", "--size", "27",
            "--planets", "70", "--fleets", "2", "--starbases", "1", "--empires", "12",
            cwd=workdir)
        with open(os.path.join(workdir, "CONFIG.ZDH"), "w") as f:
            f.write("1 2 0 3000 0 3000")
        state = dump(bin_dir, workdir)
        names = {}
        for line in run(os.path.join(bin_dir, "zdsim"), "dump", "game.zds",
                        cwd=workdir).splitlines():
            if line.startswith("empire "):
                fields = dict(w.partition("=")[::2] for w in split_fields(line[7:]))
                names[int(fields["id"])] = fields["name"]
        owned = {empire_id: 0 for empire_id in names}
        for planet in state["planet"].values():
            if int(planet["owner"]) in owned:
                owned[int(planet["owner"])] += 1
        assert len(set(owned.values())) >= 3, owned       # the sort has something to order
        assert any(n >= 10 for n in owned.values()) and any(n < 10 for n in owned.values()), owned

        phase = Phase(bin_dir, workdir, "input")
        assert phase.status == 0, phase.text()[-3000:]

        with Session(os.path.join(bin_dir, "zdhelp"), workdir, "empires") as s:
            started(s)
            by_id, rows = other_empires(s, names, ["Enter"])
            assert by_id == sorted(names), ("by empire id", by_id, "\n".join(rows))
            by_planets, rows = other_empires(s, names, ["Down", "Enter"])
            counts = [owned[i] for i in by_planets]
            assert counts == sorted(counts, reverse=True), (
                "by planets owned", list(zip(by_planets, counts)), "\n".join(rows))
            assert sorted(by_planets) == sorted(names)
            s.keys("M-c")
            s.wait_text("Quit")
            s.keys("q")
            assert s.wait_exit() == 0
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    print("ok empire sort")


if __name__ == "__main__":
    main()
