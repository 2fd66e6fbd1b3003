#!/usr/bin/env python3
"""Writes a capture file (INPUT.ZDH) laid out in the game's columns, with the given sizes.

Usage: make_capture.py OUT [planets fleets starbases status empires reports]
Line ends are written as the input phase records them: CR CR LF.
"""
import sys


def row(*fields):
    """A line with each (column, text) placed at its column."""
    line = []
    for col, text in fields:
        if len(line) < col:
            line.extend(" " * (col - len(line)))
        line[col:col + len(text)] = list(text)
    return "".join(line).rstrip()


def capture(planets, fleets, starbases, status, empires, reports):
    size = 45 if planets > 36 else 18
    out = []
    add = out.append
    add("Welcome back, commander.")
    add(row((10, "(Empire #3)")))
    add("")
    add(row((0, "Game Year"), (13, "3012")))
    add("(Press Return)")
    add("Messages and Reports: ")
    for i in range(reports):
        add(f"Report {i + 1}: fleet {i % 500 + 1} sighted enemy ships in sector ({i % 45 + 1},{i % 40 + 1}).")
    add("MAIN MENU: (A)dmin (F)leet (G)eneral (P)lanet (Q)uit")
    add("MAIN COMMAND [A,F,G,P,Q,?]: ")
    add("All reports seen. ")
    add("Database List of planets")
    for i in range(6):
        add(f"heading {i + 1}")
    for i in range(planets):
        x, y = i % size + 1, (i * 7) % size + 1
        owner = " #3 " if i % 4 == 0 else ("None" if i % 4 == 1 else ("  ? " if i % 4 == 2 else " #12"))
        scout = "Neve" if i == 0 else "3011"
        add(row((0, f"{x:2d}"), (3, f"{y:2d}"), (7, f"Planet {i + 1}"), (29, owner), (36, f"{50 + i % 50:3d}"),
                (41, "3011 "), (47, f"{i % 20:3d}"), (52, f"{i % 5:3d}"), (59, f"{40 + i % 40:3d}"),
                (65, f"{i % 90 - 5:4d}"), (73, scout)))
    add("(Press Return)")
    add("GENERAL COMMAND [?]: ")
    for i in range(3):
        add(f"status heading {i + 1}")
    for i in range(status):
        if i == 2:
            add(row((0, "Treasury"), (40, "Tax Rate"), (69, "25")))
        else:
            add(f"Status line {i + 1}")
    add("-" * 15)
    add("GENERAL COMMAND [?]: ")
    add("other 1")
    add("other 2")
    add("other 3")
    add("Empire  Name                 Planets")
    add("other 5")
    add("------  -------------------  -------")
    add("other 7")
    for i in range(empires):
        if i == 10:
            add("More? (Y/n)")
        add(f"#{i + 1:<6} Empire number {i + 1:<8} {i % 9 + 1}")
    add("-" * 15)
    add("MAIN COMMAND [A,F,G,P,Q,?]: ")
    add("PLANET COMMAND [?]: d;l")
    for i in range(7):
        add(f"details heading {i + 1}")
    for i in range(planets):
        x, y = i % size + 1, (i * 7) % size + 1
        add(row((0, "Location"), (20, f"({x},{y})")))
        add(row((41, "Points Spent"), (63, f"{i % 30}")))
        add(row((41, "Points Available"), (63, f"{i % 60}")))
        if i % 3 == 0:
            add(row((0, "Building"), (19, "Nothing")))
        else:
            add(row((0, "Building"), (15, f"{i % 9 + 1:2d}"), (21, "destroyers")))
            add(row((15, " 2"), (21, "ground batteries")))
        add("")
    add("PLANET COMMAND [?]: ")
    add("STARBASE COMMAND [?]: s")
    add("Listing starbases")
    add("")
    add(row((0, " # "), (5, "Location"), (20, "Destination"), (57, "Orders")))
    for i in range(starbases):
        x, y = i % size + 1, (i * 7) % size + 1
        add(row((0, f"{i + 1:3d}"), (5, f"({x},{y})"), (20, f"({x},{y})"), (57, "Protect" if i % 2 == 0 else "Halt")))
    add("STARBASE COMMAND [?]: ")
    add("FLEET COMMAND [?]: f;i;1")
    add("Listing fleets")
    for i in range(4):
        add(f"fleet heading {i + 1}")
    missions = ["Move to (8,9)", "No standing orders", "Guard Starbase 12 (4,4)", "Join 45 (3,3)", "Scout Sector (7,7)"]
    for i in range(fleets):
        x, y = i % size + 1, (i * 3) % size + 1
        solar = "Solar" if i % 2 else "Space"
        add(f"{i + 1:3d};  {solar} ({x},{y})  Speed: {i % 9 + 1}  Damage: 0  ROE: {i % 11}")
        add(f"     Ships:  DD:{i % 7}  CA:2  TT:5  AR:{i % 4}  SC:1")
        add(f"   {missions[i % len(missions)]}  ETA: {i % 6}")
    add("FLEET COMMAND [?]: ")
    add("MAIN COMMAND [A,F,G,P,Q,?]: ")
    return "".join(line + "\r\r\n" for line in out)


def main():
    path = sys.argv[1]
    sizes = [int(a) for a in sys.argv[2:]] or [5, 6, 4, 6, 4, 10]
    with open(path, "w", encoding="latin-1", newline="") as f:
        f.write(capture(*sizes))


if __name__ == "__main__":
    main()
