#!/usr/bin/env python3
"""Three turns of zdsim's game as a player plays them (input phase, orders, output phase, the
game's maintenance), each kept under history/; then the kept years read back as the player
meets them: the CSV of zdhinout history, the History listing of zdhelp in tmux, and the chart
as a PNG, each checked against sums this script makes itself from the databases the builds
wrote. Then a damaged entry, and a keep that fails on a full disk.

Usage: history_turns.py BIN_DIR
"""
import csv
import gzip
import io
import os
import shutil
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "loop"))
sys.path.insert(0, os.path.join(HERE, "..", "planner"))
sys.path.insert(0, os.path.join(HERE, "..", "graphics"))
from turn_loop import Phase, run  # noqa: E402
from tmux_e2e import Session, started  # noqa: E402
from window_test import read_png, rgb  # noqa: E402
from tmux_map import Display, MapWindow, desktop, play  # noqa: E402

KEPT = ("INPUT.ZDH", "REPORT.ZDH", "DATABASE.ZDH")
# The map's owner legend: None, ?, #1, #2, ... in cyan, green, light blue, light grey,
# brown, magenta, again and again; as the screen shows them.
LEGEND = [3, 2, 9, 7, 6, 5]
EGA = {2: 0x00AA00, 3: 0x00AAAA, 5: 0xAA00AA, 6: 0xAA5500, 7: 0xAAAAAA, 9: 0x5555FF,
       14: 0xFFFF55, 15: 0xFFFFFF}


def owner_colour(owner):
    index = {"None": 0, "?": 1}.get(owner)
    if index is None:
        index = int(owner[1:]) + 1
    return LEGEND[index % 6]


def parse_database(data):
    """DATABASE.ZDH's header, planets, fleets and starbases."""
    words, pos = [], 0
    while len(words) < 15:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        words.append(data[start:pos].decode())
    pos += 1
    owner = words[2]
    counts = [int(w) for w in words[3:15]]
    planets, fleets, starbases = [], [], []
    for _ in range(counts[0]):
        rec = data[pos:pos + 78]
        pos += 78
        text = lambda a, b: rec[a:b].split(b"\0")[0].decode("latin-1")  # noqa: E731
        nums = struct.unpack("<12h", rec[38:62])
        planets.append({"owner": text(21, 26), "seen": text(26, 32), "curr": nums[4],
                        "max": nums[5], "stored": nums[6], "armies": nums[8],
                        "bats": nums[9]})
    for _ in range(counts[1]):
        nums = struct.unpack("<22h", data[pos:pos + 44])
        pos += 44
        fleets.append({"x": nums[0], "units": nums[15:22]})
    for _ in range(counts[2]):
        starbases.append(struct.unpack("<h", data[pos:pos + 2])[0])
        pos += 91
    return {"owner": owner, "size": counts[7], "tax": counts[9], "planets": planets,
            "fleets": fleets, "starbases": starbases}


def own_sums(db):
    mine = [p for p in db["planets"] if p["owner"] == db["owner"]]
    fleets = [f for f in db["fleets"] if f["x"] != 0]
    units = [sum(f["units"][u] for f in fleets) for u in range(7)]
    return {"planets": len(mine), "curr": sum(p["curr"] for p in mine),
            "max": sum(p["max"] for p in mine), "stored": sum(p["stored"] for p in mine),
            "armies": sum(p["armies"] for p in mine), "bats": sum(p["bats"] for p in mine),
            "fleets": len(fleets), "units": units, "tt": units[0] + units[1],
            "ships": sum(units[2:]), "bases": sum(1 for s in db["starbases"] if s),
            "tax": db["tax"]}


def other_sums(db):
    out = {}
    for p in db["planets"]:
        if p["owner"] in (db["owner"], "None", "?"):
            continue
        o = out.setdefault(p["owner"], {"planets": 0, "curr": 0, "max": 0, "seen": 0})
        o["planets"] += 1
        o["curr"] += p["curr"]
        o["max"] += p["max"]
        seen = p["seen"].strip()
        if seen.isdigit():
            o["seen"] = max(o["seen"], int(seen))
    return out


def set_tax_rate(workdir, rate):
    """The player's order: a new tax rate, as the planner would store it (NewRate)."""
    path = os.path.join(workdir, "DATABASE.ZDH")
    data = open(path, "rb").read()
    words, pos = [], 0
    while len(words) < 15:
        while data[pos:pos + 1] == b" ":
            pos += 1
        start = pos
        while data[pos:pos + 1] != b" ":
            pos += 1
        words.append(data[start:pos])
    words[13] = str(rate).encode()
    with open(path, "wb") as f:
        f.write(b" ".join(words) + b" " + data[pos + 1:])


def play_three_turns(bin_dir, workdir):
    """The kept bytes of each year's build, as the build left them: {year: {name: bytes}}."""
    run(os.path.join(bin_dir, "zdsim"), "new", "game.zds", "--seed", "11", "--size", "18",
        "--planets", "9", "--fleets", "4", "--starbases", "2", "--empires", "3", cwd=workdir)
    with open(os.path.join(workdir, "CONFIG.ZDH"), "w") as f:
        f.write("1 2 0 3000 0 3000")
    built = {}
    for turn in range(3):
        phase = Phase(bin_dir, workdir, "input")
        assert phase.status == 0, phase.text()[-3000:]
        assert "not kept" not in phase.text(), phase.text()[-2000:]
        year = int(open(os.path.join(workdir, "CONFIG.ZDH")).read().split()[5])
        built[year] = {n: open(os.path.join(workdir, n), "rb").read() for n in KEPT}
        set_tax_rate(workdir, 30 + 5 * turn)
        phase = Phase(bin_dir, workdir, "output")
        assert phase.status == 0, phase.text()[-3000:]
        assert "p; t; %d; q" % (30 + 5 * turn) in phase.received, phase.received
        run(os.path.join(bin_dir, "zdsim"), "advance", "game.zds", cwd=workdir)
    assert len(built) == 3, sorted(built)
    return built


def check_kept(workdir, built):
    entries = sorted(n for n in os.listdir(os.path.join(workdir, "history")))
    assert entries == [str(y) for y in sorted(built)], entries
    for year, files in built.items():
        for name, data in files.items():
            path = os.path.join(workdir, "history", str(year), name + ".gz")
            assert gzip.open(path).read() == data, (year, name)


def history_csv(bin_dir, workdir):
    result = subprocess.run([os.path.join(bin_dir, "zdhinout"), "history"], cwd=workdir,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                            timeout=60)
    assert result.returncode == 0, result.stderr
    return list(csv.DictReader(io.StringIO(result.stdout))), result.stderr


def check_csv(rows, dbs):
    expected = []
    for year in sorted(dbs):
        db = dbs[year]
        s = own_sums(db)
        expected.append({"year": str(year), "owner": db["owner"], "own": "yes",
                         "planets": str(s["planets"]), "current_production": str(s["curr"]),
                         "maximum_production": str(s["max"]),
                         "stored_points": str(s["stored"]), "armies": str(s["armies"]),
                         "ground_batteries": str(s["bats"]), "fleets": str(s["fleets"]),
                         "troop_transports": str(s["tt"]), "starbases": str(s["bases"]),
                         "tax_rate": str(s["tax"])})
        for u, kind in enumerate(("FTT", "ETT", "DD", "CA", "BB", "SC", "ET")):
            expected[-1][kind] = str(s["units"][u])
        others = other_sums(db)
        for owner in sorted(others, key=lambda o: int(o[1:])):
            o = others[owner]
            expected.append({"year": str(year), "owner": owner, "own": "no",
                             "planets": str(o["planets"]), "current_production": str(o["curr"]),
                             "maximum_production": str(o["max"]),
                             "last_seen": str(o["seen"]) if o["seen"] else ""})
    assert len(rows) == len(expected), (rows, expected)
    for row, want in zip(rows, expected):
        for key, value in want.items():
            assert row[key] == value, (key, row, want)


def listing_rows(bin_dir, workdir):
    """The History listing's rows as zdhelp shows them, scrolled to see every column."""
    with Session(os.path.join(bin_dir, "zdhelp"), workdir, "history") as s:
        started(s)
        s.keys("M-g")
        s.wait_text("History")
        s.keys("h")
        s.wait_text("Newest First")
        s.keys("Enter")
        rows = s.wait_text("Year Owner")
        top = next(i for i, r in enumerate(rows) if "Year Owner" in r)
        # Item rows until the window's lower frame.
        items = [r for r in rows[top + 2:] if r.startswith("\u2502")]
        items = rows[top + 2:top + 2 + len(items)]
        left = [r[1:79] for r in items]
        # The rest of each line: scrolled right as far as it goes, 55 columns (the window
        # scrolls to the 133rd column).
        s.keys(*(["Right"] * 60))
        heading = ("Year Owner " + "".join(n.ljust(11) for n in (
            "Planets", "Prod", "MaxProd", "Stored", "Armies", "Batteries", "Fleets", "Ships",
            "TT", "Starbases", "Tax")))[55:133].rstrip()
        rows = s.wait_for(lambda r: r[top][1:79].rstrip() == heading,
                          "the listing scrolled right by 55 columns")
        right = [r[1:79] for r in rows[top + 2:top + 2 + len(items)]]
        s.keys("M-c")
        s.wait_text("Quit")
        s.keys("q")
        assert s.wait_exit() == 0
    lines = []
    for a, b in zip(left, right):
        if not a.strip():  # past the items
            break
        lines.append((a[:55] + b).rstrip())
    return lines


def check_listing(lines, dbs, problems=()):
    """Every row against this script's sums: the figures and their change since the kept
    year before; the lines of left-out entries first."""
    lines = list(lines)
    for problem in problems:
        assert lines.pop(0).startswith(problem), (problem, lines)
    years = sorted(dbs)
    for i, year in enumerate(reversed(years)):
        db = dbs[year]
        s = own_sums(db)
        before = own_sums(dbs[years[years.index(year) - 1]]) if year != years[0] else None
        words = lines.pop(0).split()
        assert words[:2] == [str(year), db["owner"]], (words, year)
        figures = [s[k] for k in ("planets", "curr", "max", "stored", "armies", "bats",
                                  "fleets", "ships", "tt", "bases", "tax")]
        if before is None:
            assert [int(w) for w in words[2:]] == figures, (words, figures)
        else:
            keys = ("planets", "curr", "max", "stored", "armies", "bats", "fleets", "ships",
                    "tt", "bases", "tax")
            pairs = [(int(words[2 + 2 * k]), int(words[3 + 2 * k])) for k in range(len(keys))]
            assert pairs == [(s[k], s[k] - before[k]) for k in keys], (words, s, before)
        others = other_sums(db)
        for owner in sorted(others, key=lambda o: int(o[1:])):
            words = lines.pop(0).split()
            assert words[0] == owner, (words, owner)
            o = others[owner]
            assert int(words[1]) == o["planets"], (words, o)
            seen = "seen %d" % o["seen"] if o["seen"] else "never seen"
            assert " ".join(words[-2:]) == seen, (words, o)
    assert not lines, lines


def check_chart(image, dbs):
    width, height = image[0], image[1]
    assert (width, height) == (640, 480), (width, height)
    # The chart's scale: years from column 64 to 168 + 24 columns before the right edge;
    # production from row 40 down, planets below it, each panel 186 rows, topped by the
    # smallest of 1, 2, 5, 10, 20, ... that holds the largest value.
    years = sorted(dbs)
    left, right = 64, width - 168 - 24

    def x_of(year):
        return left + (year - years[0]) * (right - left) // (years[-1] - years[0])

    def nice(v):
        power = 1
        while True:
            for step in (1, 2, 5):
                if step * power >= v:
                    return step * power
            power *= 10

    panels = height - 24 - 28 - 28 - 28
    prod_top, prod_bottom = 40, 40 + panels // 2
    planets_top = prod_bottom + 28
    planets_bottom = planets_top + panels // 2
    prod_max = nice(max([1] + [max(own_sums(d)["curr"], own_sums(d)["max"])
                               for d in dbs.values()]))
    planets_max = nice(max([1] + [own_sums(d)["planets"] for d in dbs.values()]
                           + [o["planets"] for d in dbs.values()
                              for o in other_sums(d).values()]))

    def y_of(v, top, bottom, top_value):
        return bottom - (v * (bottom - top) + top_value // 2) // top_value

    # Drawing order: other owners by number, then maximum and current production, then the
    # player's planets; a later mark covers an earlier one within its 5 x 5 pixels.
    points = []
    owners = sorted({o for d in dbs.values() for o in other_sums(d)}, key=lambda o: int(o[1:]))
    for owner in owners:
        for year in years:
            o = other_sums(dbs[year]).get(owner)
            if o:
                points.append((owner, year, x_of(year),
                               y_of(o["planets"], planets_top, planets_bottom, planets_max),
                               owner_colour(owner)))
    own = dbs[years[-1]]["owner"]
    for name, key, colour in (("max", "max", 15), ("production", "curr", 14)):
        for year in years:
            points.append((name, year, x_of(year),
                           y_of(own_sums(dbs[year])[key], prod_top, prod_bottom, prod_max),
                           colour))
    for year in years:
        points.append((own, year, x_of(year),
                       y_of(own_sums(dbs[year])["planets"], planets_top, planets_bottom,
                            planets_max), owner_colour(own)))
    # Marks of equal figures stand side by side: each 6 columns right of the one before.
    placed = []
    for i, (name, year, x, y, colour) in enumerate(points):
        placed.append((name, year, x + 6 * sum(1 for p in points[:i] if p[2:4] == (x, y)), y,
                       colour))
    points = placed
    seen_owners = set()
    for i, (name, year, x, y, colour) in enumerate(points):
        on_top = colour
        for later in points[i + 1:]:
            if abs(later[2] - x) <= 2 and abs(later[3] - y) <= 2:
                on_top = later[4]
        assert rgb(image, x, y) == EGA[on_top], (name, year, x, y, hex(rgb(image, x, y)))
        if on_top == colour:
            seen_owners.add(name)
    # Every line shows somewhere in its own colour.
    assert seen_owners >= set(owners) | {own, "production"}, (seen_owners, points)


def chart_png(bin_dir, workdir):
    png = os.path.join(workdir, "chart.png")
    run(os.path.join(bin_dir, "zdhinout"), "history", "--png", png, cwd=workdir)
    return read_png(png)


def chart_window(bin_dir, workdir):
    """View Map > History Chart in zdhelp, its window on an X screen of its own as a player
    has it; Esc typed into the window brings the planner back. The frame it showed."""
    display = Display()
    shot = os.path.join(workdir, "window.png")
    try:
        with Session(os.path.join(bin_dir, "zdhelp"), workdir, "historychart",
                     env={"DISPLAY": display.name, "ZDH_SPEAKER": "off",
                          "ZDH_SCREENSHOT": shot}) as s:
            started(s)
            s.keys("M-v")
            s.wait_text("History Chart")
            s.keys("h")
            window = MapWindow(display, None, s)
            play(window, ["Escape"], lambda: desktop(s), "the desktop again")
            assert os.path.exists(shot), "the chart's window showed no frame"
            s.keys("M-c")
            s.wait_text("Quit")
            s.keys("q")
            assert s.wait_exit() == 0
    finally:
        display.close()
    return read_png(shot)


def check_rerun(bin_dir, workdir):
    """A second build in the same year replaces the year's entry whole."""
    year = int(open(os.path.join(workdir, "CONFIG.ZDH")).read().split()[5])
    with open(os.path.join(workdir, "INPUT.ZDH"), "ab") as f:
        f.write(b"\r\nA line the game sent after the fleet list.\r\n")
    result = subprocess.run([os.path.join(bin_dir, "zdhinout"), "build"], cwd=workdir,
                            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, timeout=60)
    assert result.returncode == 0, result.stdout
    entry = os.path.join(workdir, "history", str(year))
    assert sorted(os.listdir(entry)) == sorted(n + ".gz" for n in KEPT), os.listdir(entry)
    for n in KEPT:
        assert gzip.open(os.path.join(entry, n + ".gz")).read() == \
            open(os.path.join(workdir, n), "rb").read(), n
    assert b"after the fleet list" in gzip.open(os.path.join(entry, "INPUT.ZDH.gz")).read()
    leftovers = [n for n in os.listdir(os.path.join(workdir, "history")) if not n.isdigit()]
    assert not leftovers, leftovers


def check_damaged(bin_dir, workdir, dbs):
    oldest = sorted(dbs)[0]
    path = os.path.join(workdir, "history", str(oldest), "DATABASE.ZDH.gz")
    data = bytearray(open(path, "rb").read())
    for i in range(12, len(data) - 8, 3):
        data[i] ^= 0x5A
    with open(path, "wb") as f:
        f.write(data)
    before = {n: open(os.path.join(workdir, "history", str(oldest), n + ".gz"), "rb").read()
              for n in KEPT}
    rows, stderr = history_csv(bin_dir, workdir)
    named = "history/%d left out: its database is damaged." % oldest
    assert stderr.strip() == named, stderr
    rest = {y: d for y, d in dbs.items() if y != oldest}
    check_csv(rows, rest)
    check_listing(listing_rows(bin_dir, workdir), rest, problems=[named])
    after = {n: open(os.path.join(workdir, "history", str(oldest), n + ".gz"), "rb").read()
             for n in KEPT}
    assert before == after, "reading changed the damaged entry"


FULL_DISK = r"""
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>
/* The disk is full for what goes under history/: its flushes fail with ENOSPC. */
int fsync(int fd) {
  static int (*real)(int);
  if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
  char link[64], path[4096] = "";
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = readlink(link, path, sizeof path - 1);
  if (n > 0) path[n] = 0;
  if (strstr(path, "/history/") || (strlen(path) >= 8 && !strcmp(path + strlen(path) - 8, "/history"))) {
    errno = ENOSPC;
    return -1;
  }
  return real(fd);
}
"""


def check_full_disk(bin_dir, workdir):
    """A build whose turn finds no room: the build's files whole and the build successful,
    a warning that the turn was not kept, the entry of the year as it was."""
    shim_c = os.path.join(workdir, "fulldisk.c")
    shim = os.path.join(workdir, "fulldisk.so")
    with open(shim_c, "w") as f:
        f.write(FULL_DISK)
    subprocess.run(["cc", "-shared", "-fPIC", "-o", shim, shim_c, "-ldl"], check=True)
    year = int(open(os.path.join(workdir, "CONFIG.ZDH")).read().split()[5])
    entry = os.path.join(workdir, "history", str(year))
    before = {n: open(os.path.join(entry, n + ".gz"), "rb").read() for n in KEPT}
    # A build of its own from the last capture: what the build must write, without the disk
    # being full.
    clean = tempfile.mkdtemp(prefix="zdh-history-clean-")
    try:
        for n in ("INPUT.ZDH", "CONFIG.ZDH"):
            shutil.copy(os.path.join(workdir, n), clean)
        run(os.path.join(bin_dir, "zdhinout"), "build", cwd=clean)
        want = {n: open(os.path.join(clean, n), "rb").read() for n in KEPT}
    finally:
        shutil.rmtree(clean, ignore_errors=True)
    # A sanitizer build wants its runtime first; the preloaded shim comes before it.
    asan = ":".join(o for o in (os.environ.get("ASAN_OPTIONS"), "verify_asan_link_order=0") if o)
    env = dict(os.environ, LD_PRELOAD=shim, ZDH_SPEAKER="off", ASAN_OPTIONS=asan)
    result = subprocess.run([os.path.join(bin_dir, "zdhinout"), "build"], cwd=workdir, env=env,
                            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, timeout=60)
    text = result.stdout.decode("latin-1")
    assert result.returncode == 0, text
    assert ("Warning: the turn of %d was not kept in history/" % year) in text, text
    assert "No space left on device" in text, text
    for n in KEPT:
        assert open(os.path.join(workdir, n), "rb").read() == want[n], n
    assert {n: open(os.path.join(entry, n + ".gz"), "rb").read() for n in KEPT} == before
    leftovers = [n for n in os.listdir(os.path.join(workdir, "history")) if n.startswith(".")]
    assert not leftovers, leftovers


def main():
    bin_dir = os.path.abspath(sys.argv[1])
    workdir = tempfile.mkdtemp(prefix="zdh-history-")
    try:
        built = play_three_turns(bin_dir, workdir)
        check_kept(workdir, built)
        dbs = {y: parse_database(f["DATABASE.ZDH"]) for y, f in built.items()}
        taxes = [dbs[y]["tax"] for y in sorted(dbs)]
        assert taxes[1:] == [30, 35], taxes  # each year shows the rate ordered the year before
        rows, stderr = history_csv(bin_dir, workdir)
        assert stderr == "", stderr
        check_csv(rows, dbs)
        check_listing(listing_rows(bin_dir, workdir), dbs)
        check_chart(chart_png(bin_dir, workdir), dbs)
        check_chart(chart_window(bin_dir, workdir), dbs)
        check_full_disk(bin_dir, workdir)
        check_rerun(bin_dir, workdir)
        check_damaged(bin_dir, workdir, dbs)
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    print("ok history turns")


if __name__ == "__main__":
    main()
