#!/usr/bin/env python3
"""zdhelp ended from outside as players meet it: the terminal window closed or the SSH link
dropped (SIGHUP), the system ending it (SIGTERM), Ctrl-C on a terminal that sends it as a
signal (SIGINT). Orders typed and confirmed are in DATABASE.ZDH afterwards, what an open dialog
holds is not, the terminal is handed back, and the exit status is the planner's own 4.

Usage: tmux_signals.py ZDHELP FIXTURE DBDUMP SHIM CASE
SHIM: the preload that makes flushing to the disk fail while a marker file exists.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from tmux_e2e import TIMEOUT, Session, confirm_homeworld_order, read_database, started

BREAK_STATUS = 4
STOPPED = "zdhelp: stopped by a signal; the orders confirmed so far are in DATABASE.ZDH."


def expect_saved(dbdump, workdir, before):
    after = read_database(dbdump, workdir)
    homeworld = after[("planet", 1)]
    assert homeworld["Status"] == "1" and homeworld["Builds"] == "4,0,2,0,0,0,0,0,0", homeworld
    for key, record in after.items():
        if key[0] == "planet" and key[1] != 1:
            assert record == before[key], (key, record, before[key])


def signalled(zdhelp, dbdump, workdir, sig, in_dialog, times=1):
    before = read_database(dbdump, workdir)
    with Session(zdhelp, workdir, "sig%d" % sig, after="sleep 600") as s:
        started(s)
        confirm_homeworld_order(s, end_walk=not in_dialog)
        if in_dialog:
            # Typed into Beta's dialog, never confirmed: not an order.
            s.keys("7")
            s.wait_for(lambda r: r[7][56:64].strip() == "7", "7 armies typed for Beta")
        pid = s.pid()
        for _ in range(times):  # a second one comes while the first is being handled
            os.kill(pid, sig)
        assert s.wait_exit() == BREAK_STATUS
        rows = s.wait_text(STOPPED)
        assert not any(r.startswith(" Control ") for r in rows), "\n".join(rows)
        s.handed_back(what="after the signal")
    expect_saved(dbdump, workdir, before)


def case_hangup_on_the_desktop(zdhelp, dbdump, workdir):
    signalled(zdhelp, dbdump, workdir, signal.SIGHUP, False)


def case_terminate_on_the_desktop(zdhelp, dbdump, workdir):
    signalled(zdhelp, dbdump, workdir, signal.SIGTERM, False)


def case_hangup_in_a_dialog(zdhelp, dbdump, workdir):
    signalled(zdhelp, dbdump, workdir, signal.SIGHUP, True)


def case_terminate_in_a_dialog(zdhelp, dbdump, workdir):
    signalled(zdhelp, dbdump, workdir, signal.SIGTERM, True)


def case_interrupt_in_a_dialog(zdhelp, dbdump, workdir):
    signalled(zdhelp, dbdump, workdir, signal.SIGINT, True)


def case_terminate_twice_in_a_dialog(zdhelp, dbdump, workdir):
    signalled(zdhelp, dbdump, workdir, signal.SIGTERM, True, times=2)


def case_terminal_closed(zdhelp, dbdump, workdir):
    """The terminal itself goes away: its window closed, the pty gone, the hang-up sent."""
    before = read_database(dbdump, workdir)
    with Session(zdhelp, workdir, "closed") as s:
        started(s)
        confirm_homeworld_order(s)
        s.keys("7")
        s.wait_for(lambda r: r[7][56:64].strip() == "7", "7 armies typed for Beta")
        pid = s.pid()
        s.tmux("kill-server", check=False)
        deadline = time.monotonic() + TIMEOUT
        while os.path.exists("/proc/%d" % pid) and not zombie(pid):
            assert time.monotonic() < deadline, "zdhelp kept running without its terminal"
            time.sleep(0.1)
    expect_saved(dbdump, workdir, before)


def case_terminate_when_the_save_fails(zdhelp, dbdump, workdir):
    """The disk is full when the signal comes: no key wait, the old file kept, status 3."""
    database = os.path.join(workdir, "DATABASE.ZDH")
    with open(database, "rb") as f:
        old = f.read()
    mark = os.path.join(workdir, "disk-full")
    open(mark, "w").close()
    # A sanitizer build wants its runtime first; the preloaded shim comes before it.
    env = {"LD_PRELOAD": SHIM, "ZDH_TEST_DISK_FULL": mark,
           "ASAN_OPTIONS": "verify_asan_link_order=0"}
    with Session(zdhelp, workdir, "sigfull", env=env, after="sleep 600") as s:
        started(s)
        confirm_homeworld_order(s, end_walk=True)
        os.kill(s.pid(), signal.SIGTERM)
        assert s.wait_exit() == 3
        s.wait_text("The orders were not saved.")
        s.handed_back(what="after the signal")
    with open(database, "rb") as f:
        assert f.read() == old, "the old database was not kept"


def zombie(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().split(")")[-1].split()[0] == "Z"
    except OSError:
        return True


SHIM = None
CASES = {name[5:]: fn for name, fn in globals().items() if name.startswith("case_")}


def main():
    global SHIM
    zdhelp, fixture, dbdump, SHIM, case = sys.argv[1:6]
    SHIM = os.path.abspath(SHIM)
    workdir = tempfile.mkdtemp(prefix="zdh-signal-")
    try:
        subprocess.run([fixture, workdir], check=True)
        CASES[case](os.path.abspath(zdhelp), os.path.abspath(dbdump), workdir)
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    print("ok", case)
    return 0


if __name__ == "__main__":
    sys.exit(main())
