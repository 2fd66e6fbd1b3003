#!/usr/bin/env python3
"""zdhelp in a real terminal: tmux runs it in a detached session of a fixed size.

Usage: tmux_e2e.py ZDHELP FIXTURE CASE
Every case works in its own temporary directory and on its own tmux socket, waits for what it
expects by polling the screen (never by fixed sleeps), and kills its tmux server at the end.
"""
import filecmp
import os
import pty
import shutil
import subprocess
import sys
import tempfile
import time

TIMEOUT = 20.0

# tmux's view of a pane's terminal modes, and what a shell's prompt has.
PANE_MODES = ("mouse=#{mouse_any_flag} keypad=#{keypad_flag} cursor-keys=#{keypad_cursor_flag} "
              "cursor=#{cursor_flag} alternate=#{alternate_on}")
HANDED_BACK = "mouse=0 keypad=0 cursor-keys=0 cursor=1 alternate=0"


class Session:
    def __init__(self, zdhelp, workdir, name, width=80, height=25, env=None, after=None):
        """`after`: shell commands run in the pane once zdhelp has ended (by default it
        waits)."""
        self.socket = "zdh-%s-%d" % (name, os.getpid())
        self.workdir = workdir
        self.done = os.path.join(workdir, "exit-status")
        # The line's modes as the player's shell has them, before zdhelp and after it.
        self.modes_before = os.path.join(workdir, "modes-before")
        self.modes_after = os.path.join(workdir, "modes-after")
        # What an earlier session in the same directory left would be taken for this one's:
        # the modes go, the status is blanked where it stands (a full disk keeps its block).
        for path in (self.modes_before, self.modes_after):
            if os.path.exists(path):
                os.remove(path)
        if os.path.exists(self.done):
            with open(self.done, "r+") as f:
                length = len(f.read())
                f.seek(0)
                f.write(" " * length)
        command = "stty -g > %s; %s; echo $? > %s; stty -g > %s" % (
            sh_quote(self.modes_before), sh_quote(zdhelp), sh_quote(self.done),
            sh_quote(self.modes_after))
        # The pane stays after zdhelp, for a look at the terminal it left.
        command += "; " + (after or "sleep 600")
        full_env = {"TERM": "xterm-256color"}
        full_env.update(env or {})
        # None: the variable is not set at all.
        exports = " ".join(["-u %s" % k for k, v in full_env.items() if v is None] +
                           ["%s=%s" % (k, sh_quote(v)) for k, v in full_env.items()
                            if v is not None])
        self.tmux("new-session", "-d", "-s", "t", "-x", str(width), "-y", str(height),
                  "-c", workdir, "env %s sh -c %s" % (exports, sh_quote(command)))

    def tmux(self, *args, check=True):
        return subprocess.run(["tmux", "-L", self.socket] + list(args), check=check,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              text=True, errors="replace")

    def screen(self):
        result = self.tmux("capture-pane", "-p", "-t", "t", check=False)
        return result.stdout.split("\n")

    def pid(self):
        """The process the pane runs for zdhelp (its shell's child)."""
        shell = self.tmux("display", "-p", "-t", "t", "#{pane_pid}").stdout.strip()
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            children = subprocess.run(["ps", "-o", "pid=", "--ppid", shell],
                                      stdout=subprocess.PIPE, text=True).stdout.split()
            if children:
                return int(children[0])
            time.sleep(0.1)
        raise AssertionError("no zdhelp process in the pane")

    def keys(self, *keys):
        self.tmux("send-keys", "-t", "t", *keys)

    def wait_for(self, predicate, what):
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            rows = self.screen()
            if predicate(rows):
                return rows
            time.sleep(0.1)
        raise AssertionError("timed out waiting for %s; the screen was:\n%s"
                             % (what, "\n".join(self.screen())))

    def wait_text(self, text):
        return self.wait_for(lambda rows: any(text in r for r in rows), repr(text))

    def wait_exit(self):
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            if os.path.exists(self.done):
                with open(self.done) as f:
                    status = f.read().strip()
                if status:
                    return int(status)
            time.sleep(0.1)
        raise AssertionError("zdhelp did not end; the screen was:\n" + "\n".join(self.screen()))

    def wait_gone(self, text, what):
        return self.wait_for(lambda rows: not any(text in r for r in rows), what)

    def pane_modes(self):
        return self.tmux("display", "-p", "-t", "t", PANE_MODES).stdout.strip()

    def handed_back(self, modes=None, what="after zdhelp"):
        """The terminal as the player had it before zdhelp: the line's modes (`stty -g`, from
        the file `modes`, by default the shell's after zdhelp) the same, and the pane's
        mouse reporting, keypad, cursor keys, cursor and screen as a shell has them."""
        modes = modes or self.modes_after
        deadline = time.monotonic() + TIMEOUT
        while not os.path.exists(modes) or not open(modes).read():
            assert time.monotonic() < deadline, "stty did not run " + what
            time.sleep(0.1)
        before, after = open(self.modes_before).read(), open(modes).read()
        assert after == before, "the line's modes %s were %s, not %s" % (what, after, before)
        # tmux may take a moment to read what zdhelp wrote last.
        while self.pane_modes() != HANDED_BACK:
            assert time.monotonic() < deadline, "the terminal's modes %s: %s" % (
                what, self.pane_modes())
            time.sleep(0.1)

    def close(self):
        self.tmux("kill-server", check=False)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def sh_quote(s):
    return "'" + s.replace("'", "'\\''") + "'"


def read_database(dbdump, workdir):
    """DATABASE.ZDH, printed by zdh_dbdump, as records: {"head": {...}, ("planet", 1): {...},
    ("fleet", 5): {...}, ("starbase", 3): {...}}."""
    text = subprocess.run([dbdump], cwd=workdir, check=True, stdout=subprocess.PIPE,
                          text=True, timeout=TIMEOUT).stdout
    records = {}
    for line in text.splitlines():
        words = line.split()
        fields = dict(w.split("=", 1) for w in words[1:] if "=" in w)
        key = words[0] if words[0] == "head" else (words[0], int(words[1]))
        records[key] = fields
    return records


def quit_planner(session):
    """Control, Quit: the planner saves, ends with status 0 and hands the terminal back."""
    session.keys("M-c")
    session.wait_text("Quit")
    session.keys("q")
    assert session.wait_exit() == 0
    session.handed_back(what="after Quit")


def started(session, height=25):
    """The menu bar on the top row and the status line on the last of a pane `height` rows."""
    return session.wait_for(lambda rows: rows[0].startswith(" Control ")
                            and "F1 Help" in rows[height - 1], "the menu bar and status line")


def confirm_homeworld_order(s, end_walk=False):
    """Build Orders from the first planet: 4 armies for Homeworld, OK; Beta's dialog comes.
    With end_walk, Escape then ends the walk and the dialog goes."""
    s.keys("M-p")
    s.wait_text("Build Orders")
    s.keys("b")
    s.wait_text("Begin with")
    s.keys("Enter")
    s.wait_text("Build Orders for Homeworld")
    s.keys("4")
    s.wait_for(lambda r: r[7][56:64].strip() == "4", "4 armies typed")
    s.keys("Enter")
    s.wait_text("Build Orders for Beta")
    if end_walk:
        s.keys("Escape")
        s.wait_gone("Build Orders for", "the walk ended")


def case_shell_rows(zdhelp, workdir):
    with Session(zdhelp, workdir, "rows") as s:
        rows = started(s)
        top = rows[0]
        assert top.startswith(" Control   General   Planet   Fleet   Starbase   View Map "), top
        # The heap view: a figure in the last 14 columns of the top line.
        assert len(top.rstrip()) <= 80 and top[66:80].strip().isdigit(), repr(top)
        assert rows[24].rstrip() == " F1 Help F10 Menu Esc Close", repr(rows[24])
        s.keys("M-c")
        rows = s.wait_text("Shell to DOS")
        for entry in ("About", "COM Port", "Save", "Quit"):
            assert any(entry in r for r in rows), entry
        s.keys("Escape")


def case_planet_listing(zdhelp, workdir):
    with Session(zdhelp, workdir, "planets") as s:
        started(s)
        s.keys("M-p")
        s.wait_text("List Planets")
        s.keys("Enter")                       # "List Planets"
        s.wait_text("Sort Order:")
        s.keys("Enter")                       # OK: own planets by available points
        rows = s.wait_text("Planet Listing")
        assert any("Homeworld" in r for r in rows)
        assert any(r.startswith("\u2502Current  Planet") for r in rows), "\n".join(rows)
        # The window is 23 rows high: title, 21 rows inside, the bottom edge.
        assert rows[1].strip().endswith("Planet Listing") or "Planet Listing" in rows[1]
        assert "Totals:" not in "\n".join(rows)
        s.keys("PageDown")
        rows = s.wait_text("Totals:")
        # The headings stay while the items scroll.
        assert any(r.startswith("\u2502 Owner    Name") for r in rows)
        assert not any("Homeworld" in r for r in rows)
        s.keys("Right")
        s.wait_for(lambda rows: any(r.startswith("\u2502Owner    Name") for r in rows),
                   "the listing scrolled right by one column")
        s.keys("Escape")
        s.wait_gone("Planet Listing", "the window closed")


def case_other_listings(zdhelp, workdir):
    with Session(zdhelp, workdir, "others") as s:
        started(s)
        # Other empires by planets owned: Tab to the sort buttons, Down, Enter.
        s.keys("M-g")
        s.wait_text("Other Empires")
        s.keys("o")
        s.wait_text("Planets Owned")
        s.keys("Down")                         # the sort buttons have the focus
        s.keys("Enter")
        rows = s.wait_text("Old Kingdom")
        kingdom = next(i for i, r in enumerate(rows) if "Old Kingdom" in r)
        suns = next(i for i, r in enumerate(rows) if "Twin Suns" in r)
        assert kingdom < suns, "\n".join(rows)
        s.keys("Escape")
        s.wait_gone("Old Kingdom", "window closed")
        # Fleets with a mission filter of 13: only the joining fleet and the totals.
        s.keys("M-f")
        s.wait_text("List Fleets")
        s.keys("l")
        s.wait_text("Mission Number:")
        s.keys("1", "3", "Enter")              # the mission field has the focus
        rows = s.wait_text("Totals:")
        text = "\n".join(rows)
        assert "Join 2 in 12,7" in text, text
        assert "Move to" not in text, text
        assert "Totals:" in text
        s.keys("Escape")
        s.wait_gone("Totals:", "window closed")
        s.keys("M-s")
        s.wait_text("List Starbases")
        s.keys("l")
        rows = s.wait_text("Starbases Listing")
        text = "\n".join(rows)
        assert "No.  Location" in text and "3    6,9" in text, text


def case_help(zdhelp, workdir):
    with Session(zdhelp, workdir, "help") as s:
        started(s)
        s.keys("F1")
        s.wait_text("Zephran Dominion Helper")
        s.wait_text("The Helper is where you plan")
        s.keys("Escape")
        s.wait_gone("The Helper is where", "the help window closed")
        # Help of a menu entry.
        s.keys("M-c")
        s.wait_text("COM Port")
        s.keys("Down")                        # from "About" to "COM Port"
        s.keys("F1")
        s.wait_text("serial port (1 to 4)")
        # The menu closed for the help; Esc closes the help.
        s.keys("Escape")
        s.wait_for(lambda rows: not any("serial port (1" in r for r in rows)
                   and not any("COM Port" in r for r in rows), "help and menu closed")
        # Help of a dialog, from its first control.
        s.keys("M-p")
        s.wait_text("List Planets")
        s.keys("l")
        s.wait_text("Sort Order:")
        s.keys("F1")
        s.wait_text("Choose which planets to list")
        # A second F1 while help shows is ignored; Esc returns to the dialog.
        s.keys("F1")
        s.keys("Escape")
        s.wait_gone("Choose which planets", "help closed")
        s.wait_text("Sort Order:")


def case_no_help_file(zdhelp, workdir):
    # A copy of the program without its help file beside it.
    bindir = tempfile.mkdtemp(prefix="zdh-bin-")
    try:
        program = os.path.join(bindir, "zdhelp")
        shutil.copy(zdhelp, program)
        with Session(program, workdir, "nohelp") as s:
            started(s)
            s.keys("F1")
            s.wait_text("Could not open help file")
            s.keys("Enter")
            s.wait_gone("Could not open", "the message closed")
    finally:
        shutil.rmtree(bindir)


def case_quit_keeps_database(zdhelp, workdir):
    original = os.path.join(workdir, "DATABASE.loaded")
    shutil.copy(os.path.join(workdir, "DATABASE.ZDH"), original)
    os.utime(os.path.join(workdir, "DATABASE.ZDH"), (0, 0))
    with Session(zdhelp, workdir, "quit") as s:
        started(s)
        s.keys("M-p")
        s.wait_text("List Planets")
        s.keys("Enter")
        s.wait_text("Sort Order:")
        s.keys("Enter")
        s.wait_text("Planet Listing")
        s.keys("M-g")
        s.wait_text("Reports")
        s.keys("r")
        s.wait_text("Report line 5")
        s.keys("M-c")
        s.wait_text("Quit")
        s.keys("q")
        status = s.wait_exit()
        assert status == 0, status
    database = os.path.join(workdir, "DATABASE.ZDH")
    assert os.stat(database).st_mtime > 0, "the database was not written"
    assert filecmp.cmp(database, original, shallow=False), "the database changed"


def case_change_port(zdhelp, workdir):
    config = os.path.join(workdir, "CONFIG.ZDH")
    with Session(zdhelp, workdir, "port") as s:
        started(s)
        s.keys("M-c")
        s.wait_text("COM Port")
        s.keys("c")
        s.wait_text("COM Port:")
        s.keys("BSpace", "BSpace", "BSpace", "7", "Enter")
        s.wait_text("Invalid port number.")
        s.keys("Enter")
        s.wait_gone("Invalid port", "message closed")
        with open(config) as f:
            assert f.read().split()[1] == "2"
        s.keys("M-c")
        s.wait_text("COM Port")
        s.keys("c")
        s.wait_text("COM Port:")
        s.keys("BSpace", "BSpace", "BSpace", "4", "Enter")
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            with open(config) as f:
                if f.read().split()[1] == "4":
                    break
            time.sleep(0.1)
        else:
            raise AssertionError("port 4 was not saved")


def case_change_port_cancel_saves(zdhelp, workdir):
    config = os.path.join(workdir, "CONFIG.ZDH")
    os.remove(config)
    with open(config, "w") as f:
        f.write("1 3 0 3012 0 3012")
    os.utime(config, (0, 0))
    with Session(zdhelp, workdir, "portcancel") as s:
        started(s)
        s.keys("M-c")
        s.wait_text("COM Port")
        s.keys("c")
        s.wait_text("COM Port:")
        s.keys("Escape")
        deadline = time.monotonic() + TIMEOUT
        while os.stat(config).st_mtime == 0 and time.monotonic() < deadline:
            time.sleep(0.1)
        with open(config) as f:
            assert f.read() == "1 3 0 3012 0 3012"
        assert os.stat(config).st_mtime > 0, "CONFIG.ZDH was not written after Cancel"


def case_shell(zdhelp, workdir):
    # The interpreter is started directly: a name that a shell would split is no harm.
    odd = os.path.join(workdir, "my shell;touch injected")
    os.mkdir(odd)
    interpreter = os.path.join(odd, "interp")
    with open(interpreter, "w") as f:
        f.write("#!/bin/sh\nstty -g > \"$PWD/modes-in-shell\"\necho ran > \"$PWD/marker\"\n"
                "read line\n")
    os.chmod(interpreter, 0o755)
    with Session(zdhelp, workdir, "shell", env={"COMSPEC": interpreter}) as s:
        started(s)
        s.keys("M-c")
        s.wait_text("Shell to DOS")
        s.keys("h")
        s.wait_text("Type EXIT to return...")
        deadline = time.monotonic() + TIMEOUT
        while not os.path.exists(os.path.join(workdir, "marker")):
            assert time.monotonic() < deadline, "the interpreter did not run"
            time.sleep(0.1)
        # The shell has the terminal as the player had it before zdhelp.
        s.handed_back(os.path.join(workdir, "modes-in-shell"), "in the shell")
        s.keys("exit", "Enter")
        started(s)
        assert s.pane_modes() != HANDED_BACK, "the planner's screen without its modes"
        assert not os.path.exists(os.path.join(workdir, "injected"))
        assert not any("Type EXIT" in r for r in s.screen())
        quit_planner(s)


def case_shell_holds_no_lock(zdhelp, workdir):
    """The DOS shell is not handed the planner's hold on the directory: a program left
    running from it would keep the turn's files from the next phase."""
    interpreter = os.path.join(workdir, "interp")
    with open(interpreter, "w") as f:
        f.write("#!/bin/sh\nls -l /proc/$$/fd > \"$PWD/fds\"\nread line\n")
    os.chmod(interpreter, 0o755)
    with Session(zdhelp, workdir, "shelllock", env={"COMSPEC": interpreter}) as s:
        started(s)
        s.keys("M-c")
        s.wait_text("Shell to DOS")
        s.keys("h")
        s.wait_text("Type EXIT to return...")
        fds = os.path.join(workdir, "fds")
        deadline = time.monotonic() + TIMEOUT
        while not os.path.exists(fds) or not open(fds).read():
            assert time.monotonic() < deadline, "the interpreter did not run"
            time.sleep(0.1)
        s.keys("exit", "Enter")
        started(s)
        quit_planner(s)
    listing = open(fds).read()
    assert "/dev/" in listing, listing
    assert "LOCK.ZDH" not in listing, listing


def case_fatal_save_hands_the_screen_back(zdhelp, workdir):
    with Session(zdhelp, workdir, "fatalsave") as s:
        started(s)
        os.remove(os.path.join(workdir, "REPORT.ZDH"))
        s.keys("M-c")
        s.wait_text("Shell to DOS")
        s.keys("s")
        rows = s.wait_text("Press any key to exit.")
        assert rows[0] == "Unable to open REPORT.ZDH file for input.", rows[0]
        s.keys("x")
        assert s.wait_exit() == 3
        s.handed_back(what="after the fatal error")
        # The database was written before the report file failed to open again.
        assert os.path.getsize(os.path.join(workdir, "DATABASE.ZDH")) > 0


def run_fatal(zdhelp, workdir):
    result = subprocess.run([zdhelp], cwd=workdir, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                            timeout=TIMEOUT, env=dict(os.environ, TERM="xterm-256color"))
    return result


def case_fatal_missing_report(zdhelp, workdir):
    os.remove(os.path.join(workdir, "REPORT.ZDH"))
    result = run_fatal(zdhelp, workdir)
    assert result.returncode == 3, result
    assert result.stdout == ("Unable to open REPORT.ZDH file for input.\n"
                             "Press any key to exit.\n"), repr(result.stdout)
    assert "Abnormal program termination" in result.stderr, repr(result.stderr)


def case_fatal_missing_database(zdhelp, workdir):
    os.remove(os.path.join(workdir, "DATABASE.ZDH"))
    result = run_fatal(zdhelp, workdir)
    assert result.returncode == 3, result
    assert result.stdout.startswith("Unable to open DATABASE.ZDH file for input.\n"), result.stdout
    assert not os.path.exists(os.path.join(workdir, "DATABASE.ZDH"))


NO_TERMINAL_STATUS = 1


def case_no_terminal(zdhelp, workdir):
    """Keys or screen not a terminal: told so in one line, the status --help lists for it, no
    file changed."""
    before = files_of(workdir)
    keys, terminal = pty.openpty()
    try:
        for stdin, stdout in ((subprocess.DEVNULL, subprocess.PIPE), (terminal, subprocess.PIPE),
                              (subprocess.DEVNULL, terminal)):
            result = subprocess.run([zdhelp], cwd=workdir, stdin=stdin, stdout=stdout,
                                    stderr=subprocess.PIPE, timeout=TIMEOUT,
                                    env=dict(os.environ, TERM="xterm-256color"))
            assert result.returncode == NO_TERMINAL_STATUS, result
            assert result.stderr == b"zdhelp needs a terminal.\n", result.stderr
            assert not result.stdout, result.stdout
            assert files_of(workdir) == before
    finally:
        os.close(keys)
        os.close(terminal)
    text = subprocess.run([zdhelp, "--help"], stdout=subprocess.PIPE, text=True,
                          timeout=TIMEOUT).stdout
    listed = [line for line in text.split("Exit status:")[1].splitlines()
              if line.startswith("  %d  " % NO_TERMINAL_STATUS)]
    assert listed and "terminal" in listed[0], text


def case_eight_bit_alt(zdhelp, workdir):
    """Alt and a letter from a terminal that sets the eighth bit (a letter 0x80 above):
    Alt+C opens Control, Alt+Shift+G General."""
    with Session(zdhelp, workdir, "eightbit") as s:
        started(s)
        s.keys("-l", "\u00c7")
        s.wait_text("Empire Status")
        s.keys("Escape")
        s.wait_gone("Empire Status", "the menu closed")
        s.keys("Escape")                       # the menu bar itself
        time.sleep(0.5)                        # not taken with the next key as Alt+key
        s.keys("-l", "\u00e3")
        s.wait_text("Shell to DOS")
        s.keys("q")
        assert s.wait_exit() == 0


def case_ctrl_c_asks_to_quit(zdhelp, workdir):
    """Ctrl-C, a key in the text screen: with no dialog open it asks whether to quit; No goes
    on, Yes is Quit. In a dialog it does nothing."""
    database = os.path.join(workdir, "DATABASE.ZDH")
    os.utime(database, (0, 0))
    with Session(zdhelp, workdir, "ctrlc") as s:
        started(s)
        s.keys("C-c")
        s.wait_text("Quit the planner?")
        s.keys("n")
        s.wait_gone("Quit the planner?", "the question answered No")
        s.keys("M-p")
        s.wait_text("List Planets")
        s.keys("l")
        s.wait_text("Sort Order:")
        s.keys("C-c", "Tab")  # the Tab: a key after it, handled after it
        s.wait_for(lambda r: any("Sort Order:" in x for x in r), "the dialog")
        assert not any("Quit the planner?" in r for r in s.screen()), "asked in a dialog"
        s.keys("Escape")
        s.wait_gone("Sort Order:", "the dialog closed")
        assert os.stat(database).st_mtime == 0, "saved before the Yes"
        s.keys("C-c")
        s.wait_text("Quit the planner?")
        s.keys("y")
        assert s.wait_exit() == 0
        s.handed_back(what="after Ctrl-C and Yes")
    assert os.stat(database).st_mtime > 0, "the database was not written"


def files_of(workdir):
    names = ("DATABASE.ZDH", "REPORT.ZDH", "CONFIG.ZDH")
    return {n: open(os.path.join(workdir, n), "rb").read() for n in names
            if os.path.exists(os.path.join(workdir, n))}


def case_full_headings(zdhelp, workdir):
    """A database whose last 81 bytes (the second empire heading) are all "A": the heading
    ends within its width and Other Empires shows it cut there."""
    path = os.path.join(workdir, "DATABASE.ZDH")
    data = open(path, "rb").read()
    open(path, "wb").write(data[:-81] + b"A" * 81)
    with Session(zdhelp, workdir, "headings") as s:
        started(s)
        s.keys("M-g")
        s.wait_text("Other Empires")
        s.keys("o")
        s.wait_text("Planets Owned")
        s.keys("Enter")
        rows = s.wait_text("Old Kingdom")
        heading = next(r for r in rows if "AAAA" in r)
        assert "A" * 60 in heading and "Old Kingdom" not in heading, heading
        s.keys("Escape")
        s.wait_gone("Old Kingdom", "window closed")
        quit_planner(s)


def case_damaged_database(zdhelp, workdir):
    """One planet fewer counted than the file holds: refused before anything is shown."""
    path = os.path.join(workdir, "DATABASE.ZDH")
    data = open(path, "rb").read()
    words = data.split(b" ", 4)
    words[3] = str(int(words[3]) - 1).encode()
    open(path, "wb").write(b" ".join(words))
    before = files_of(workdir)
    result = run_fatal(zdhelp, workdir)
    assert result.returncode == 3, result
    first = result.stdout.split("\n")[0]
    assert first.startswith("DATABASE.ZDH is damaged: ") and "counts call for" in first, \
        repr(result.stdout)
    assert "\x1b" not in result.stdout, repr(result.stdout)
    assert files_of(workdir) == before


def driver_of(zdhelp):
    return os.path.join(os.path.dirname(zdhelp), "zdhinout")


def seed_capture(workdir):
    here = os.path.dirname(os.path.abspath(__file__))
    shutil.copy(os.path.join(here, "..", "builder", "fuzz-corpus", "small.zdh"),
                os.path.join(workdir, "INPUT.ZDH"))


def case_build_while_planning(zdhelp, workdir):
    """zdhinout build while the planner runs: told so, nothing changed; after Quit it builds."""
    seed_capture(workdir)
    with Session(zdhelp, workdir, "lockbuild") as s:
        started(s)
        before = files_of(workdir)
        result = subprocess.run([driver_of(zdhelp), "build"], cwd=workdir,
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True, timeout=TIMEOUT)
        assert result.returncode == 3, result
        assert result.stdout == ("zdhelp is running in this directory; end it first.\n"
                                 "Press any key to exit.\n"), repr(result.stdout)
        assert files_of(workdir) == before
        quit_planner(s)
    result = subprocess.run([driver_of(zdhelp), "build"], cwd=workdir, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                            timeout=TIMEOUT)
    assert result.returncode == 0, result


def case_planning_while_a_phase_runs(zdhelp, workdir):
    """The planner started while the driver runs (its menu waits for a key): told so before
    it shows anything, nothing changed."""
    driver = subprocess.Popen([driver_of(zdhelp)], cwd=workdir, stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + TIMEOUT
        while b"zdhinout" not in open(os.path.join(workdir, "LOCK.ZDH"), "rb").read() \
                if os.path.exists(os.path.join(workdir, "LOCK.ZDH")) else True:
            assert time.monotonic() < deadline, "the driver did not start"
            time.sleep(0.05)
        before = files_of(workdir)
        result = run_fatal(zdhelp, workdir)
        assert result.returncode == 3, result
        assert result.stdout == ("zdhinout is running in this directory; end it first.\n"
                                 "Press any key to exit.\n"), repr(result.stdout)
        assert files_of(workdir) == before
    finally:
        driver.communicate(b"\x1b\x1b", timeout=TIMEOUT)


def run_case(cases, argv):
    """argv: ZDHELP FIXTURE [TOOL...] CASE. The case runs in a fresh directory made by
    FIXTURE, with the programs' absolute paths and the directory: case(zdhelp, workdir,
    *tools)."""
    zdhelp, fixture, tools, case = argv[0], argv[1], argv[2:-1], argv[-1]
    workdir = tempfile.mkdtemp(prefix="zdh-e2e-")
    try:
        subprocess.run([fixture, workdir], check=True)
        cases[case](os.path.abspath(zdhelp), workdir, *[os.path.abspath(t) for t in tools])
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    print("ok", case)


CASES = {name[5:]: fn for name, fn in globals().items() if name.startswith("case_")}


def main():
    zdhelp, fixture, case = sys.argv[1], sys.argv[2], sys.argv[3]
    workdir = tempfile.mkdtemp(prefix="zdh-e2e-")
    try:
        subprocess.run([fixture, workdir], check=True)
        CASES[case](os.path.abspath(zdhelp), workdir)
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    print("ok", case)


if __name__ == "__main__":
    main()
