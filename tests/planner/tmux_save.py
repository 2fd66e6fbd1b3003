#!/usr/bin/env python3
"""A save that fails in zdhelp: orders typed, Save refused by the file system, the planner
goes on with the orders in memory; the trouble mended, Save writes them all.

Usage: tmux_save.py ZDHELP FIXTURE DBDUMP SHIM CASE
The read-only directory is tested as a user who cannot write it: as root the planner runs as
nobody. The full disk is a small file system filled up where the test may mount one (root),
else flushing to the disk is made to fail by SHIM, preloaded.
"""
import os
import pwd
import shutil
import subprocess
import sys
import tempfile
import time

from tmux_e2e import Session, TIMEOUT, read_database, sh_quote, started

SKIP = 77
UNABLE_OPEN = "Unable to open DATABASE.ZDH file for output."
UNABLE_WRITE = "Unable to write DATABASE.ZDH file; the old file is kept."
KEPT = "Your orders are kept: free space or fix the directory, then Save again."
END_UNSAVED = "End without saving your orders?"


def menu(s, key, entry):
    s.keys(key)
    s.wait_text(entry)


def type_orders(s):
    """A build order on the home world, a tax rate of 35 and a halt for starbase 3."""
    menu(s, "M-p", "Build Orders")
    s.keys("b")
    s.wait_text("Begin with")
    s.keys("Enter")
    s.wait_text("Build Orders for Homeworld")
    s.keys("4", "Tab", "Tab", "BSpace", "3")
    s.wait_for(lambda r: r[9][56:64].strip() == "3" and r[7][56:64].strip() == "4",
               "4 armies and 3 destroyers typed")
    s.keys("Enter")
    s.wait_text("Build Orders for Beta")
    s.keys("Escape")
    s.wait_gone("Build Orders for", "the build dialog closed")
    menu(s, "M-p", "Change Tax Rate")
    s.keys("c")
    s.wait_text("Tax Rate:")
    s.keys("BSpace", "BSpace", "BSpace", "3", "5", "Enter")
    s.wait_gone("Tax Rate:", "the rate dialog closed")
    menu(s, "M-s", "Move/Halt Starbase")
    s.keys("m")
    s.wait_text("X Coord:")
    s.keys("Down", "Tab", "3", "Enter")
    s.wait_gone("X Coord:", "the starbase dialog closed")


def holds_the_orders(db):
    planet = db[("planet", 1)]
    return (planet["Status"] == "1" and planet["Builds"] == "4,0,3,0,0,0,0,0,0"
            and db["head"]["NewRate"] == "35" and db[("starbase", 3)]["Mission"] == "2")


def failed_save(s, failure):
    """Control, Save: the failure in a box; OK, and the planner goes on."""
    menu(s, "M-c", "Shell to DOS")
    s.keys("s")
    rows = s.wait_text(failure)
    assert any(KEPT in r for r in rows), "\n".join(rows)
    s.keys("Enter")
    s.wait_gone(failure, "the failure box closed")
    started(s)


def quit_refused_then_back(s, failure):
    """Control, Quit: the save fails again; Enter takes the default No, back to planning."""
    menu(s, "M-c", "Quit")
    s.keys("q")
    rows = s.wait_text(END_UNSAVED)
    assert any(failure in r for r in rows), "\n".join(rows)
    s.keys("Enter")
    s.wait_gone(END_UNSAVED, "the question closed")
    started(s)
    assert not ended(s), "the planner ended"


def ended(s):
    if not os.path.exists(s.done):
        return False
    with open(s.done) as f:
        return f.read().strip() != ""


def good_save_and_quit(s, dbdump, workdir):
    menu(s, "M-c", "Shell to DOS")
    s.keys("s")
    deadline = time.monotonic() + TIMEOUT
    while not holds_the_orders(read_database(dbdump, workdir)):
        assert time.monotonic() < deadline, "Save did not write the orders"
        time.sleep(0.2)
    assert not any("Unable to" in r for r in s.screen())
    menu(s, "M-c", "Quit")
    s.keys("q")
    assert s.wait_exit() == 0


# ---- the two ways the file system refuses a save ---------------------------------------------

class ReadOnlyDirectory:
    """The planner's directory cannot be written by the user who runs it."""
    failure = UNABLE_OPEN

    def __init__(self, zdhelp, workdir):
        self.workdir = workdir
        self.program = zdhelp
        # The exit status is written into the directory by the test's shell: the file is
        # made beforehand, writable for it.
        done = os.path.join(workdir, "exit-status")
        open(done, "w").close()
        os.chmod(done, 0o666)
        if os.geteuid() == 0:
            try:
                nobody = pwd.getpwnam("nobody")
            except KeyError:
                raise Skip("root, and there is no user nobody to drop to")
            # nobody reads the directory, the files and the program, and may not write.
            os.chmod(workdir, 0o755)
            for name in os.listdir(workdir):
                os.chmod(os.path.join(workdir, name), 0o644)
            # The build tree may sit where nobody cannot go (a private temporary folder): the
            # program and its help file are copied to a place nobody can read.
            place = tempfile.mkdtemp(prefix="zdh-nobody-")
            os.chmod(place, 0o755)
            self.cleanup = place
            copy = os.path.join(place, "zdhelp")
            shutil.copy2(zdhelp, copy)
            help_file = os.path.join(os.path.dirname(zdhelp), "ZDHELP.HLP")
            if os.path.exists(help_file):
                shutil.copy2(help_file, place)
            for name in os.listdir(place):
                os.chmod(os.path.join(place, name), 0o755)
            zdhelp = copy
            self.program = os.path.join(place, "zdhelp-as-nobody")
            with open(self.program, "w") as f:
                f.write("#!/bin/sh\nexec setpriv --reuid=%d --regid=%d --clear-groups %s\n"
                        % (nobody.pw_uid, nobody.pw_gid, sh_quote(zdhelp)))
            os.chmod(self.program, 0o755)
            if shutil.which("setpriv") is None:
                raise Skip("root, and setpriv is missing to drop to nobody")
            probe = subprocess.run(["setpriv", "--reuid=%d" % nobody.pw_uid,
                                    "--regid=%d" % nobody.pw_gid, "--clear-groups",
                                    "test", "-r", zdhelp, "-a", "-r",
                                    os.path.join(workdir, "DATABASE.ZDH")])
            if probe.returncode != 0:
                raise Skip("nobody cannot read the program or the test directory")
            self.mend = lambda: os.chmod(workdir, 0o777)
        else:
            os.chmod(workdir, 0o555)
            self.mend = lambda: os.chmod(workdir, 0o755)

    def env(self):
        return {}

    def close(self):
        os.chmod(self.workdir, 0o755)
        if getattr(self, "cleanup", None):
            shutil.rmtree(self.cleanup, ignore_errors=True)


class FullDisk:
    """The planner's directory is on a file system with no room left."""
    failure = UNABLE_WRITE

    def __init__(self, zdhelp, workdir, shim):
        self.program = zdhelp
        self.workdir = workdir
        self.mounted = None
        self.extra_env = {}
        if os.geteuid() == 0 and self.mount_small(workdir):
            # The test's shell writes the exit status here: blanks keep a block for it.
            with open(os.path.join(workdir, "exit-status"), "w") as f:
                f.write(" " * 64)
            filler = os.path.join(workdir, "filler")
            fd = os.open(filler, os.O_WRONLY | os.O_CREAT, 0o644)
            try:
                while os.write(fd, b"\0" * 4096) > 0:
                    pass
            except OSError:
                pass
            os.close(fd)
            self.mend = lambda: os.remove(filler)
        else:
            mark = os.path.join(workdir, "disk-full")
            open(mark, "w").close()
            self.extra_env = {"LD_PRELOAD": shim, "ZDH_TEST_DISK_FULL": mark}
            self.mend = lambda: os.remove(mark)

    def mount_small(self, workdir):
        saved = tempfile.mkdtemp(prefix="zdh-files-")
        for name in os.listdir(workdir):
            shutil.move(os.path.join(workdir, name), saved)
        result = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k,mode=0755", "tmpfs",
                                 workdir], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if result.returncode == 0:
            self.mounted = workdir
        for name in os.listdir(saved):
            shutil.move(os.path.join(saved, name), workdir)
        os.rmdir(saved)
        return self.mounted is not None

    def env(self):
        return self.extra_env

    def close(self):
        if self.mounted:
            subprocess.run(["umount", self.mounted])


class Skip(Exception):
    pass


def refusal(kind, zdhelp, workdir, shim):
    return ReadOnlyDirectory(zdhelp, workdir) if kind == "read_only" else FullDisk(
        zdhelp, workdir, shim)


def save_after_mending(kind, zdhelp, workdir, dbdump, shim):
    before = read_database(dbdump, workdir)
    fs = refusal(kind, zdhelp, workdir, shim)
    try:
        with Session(fs.program, workdir, "save-" + kind, env=fs.env()) as s:
            started(s)
            type_orders(s)
            failed_save(s, fs.failure)
            assert read_database(dbdump, workdir) == before, "the old file changed"
            quit_refused_then_back(s, fs.failure)
            fs.mend()
            good_save_and_quit(s, dbdump, workdir)
    finally:
        fs.close()


def quit_without_saving(kind, zdhelp, workdir, dbdump, shim):
    before = read_database(dbdump, workdir)
    fs = refusal(kind, zdhelp, workdir, shim)
    try:
        with Session(fs.program, workdir, "unsaved-" + kind, env=fs.env()) as s:
            started(s)
            type_orders(s)
            menu(s, "M-c", "Quit")
            s.keys("q")
            s.wait_text(END_UNSAVED)
            s.keys("M-y")
            assert s.wait_exit() == 0
        assert read_database(dbdump, workdir) == before, "the old file changed"
    finally:
        fs.close()


CASES = {
    "save_read_only_directory": lambda *a: save_after_mending("read_only", *a),
    "save_full_disk": lambda *a: save_after_mending("full_disk", *a),
    "quit_without_saving_read_only": lambda *a: quit_without_saving("read_only", *a),
    "quit_without_saving_full_disk": lambda *a: quit_without_saving("full_disk", *a),
}


def main():
    zdhelp, fixture, dbdump, shim, case = sys.argv[1:6]
    workdir = tempfile.mkdtemp(prefix="zdh-save-")
    try:
        subprocess.run([fixture, workdir], check=True)
        CASES[case](os.path.abspath(zdhelp), workdir, os.path.abspath(dbdump),
                    os.path.abspath(shim))
    except Skip as why:
        print("skipped:", why)
        sys.exit(SKIP)
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    print("ok", case)


if __name__ == "__main__":
    main()
