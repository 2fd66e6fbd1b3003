#!/usr/bin/env python3
"""zdhelp's terminal goes away under it: the tmux server holding its pty killed (the master side
closed, as when a terminal window is shut or an SSH session drops), or the xterm showing the
sixel map killed. zdhelp ends with the planner's status 4, never by a signal, with the order
confirmed before in DATABASE.ZDH, and spends next to no CPU while it ends (no loop on the
terminal's end of file).

How zdhelp gets the hang-up is the case's third word:
  hup       as a shell gives it: the hang-up signal comes
  ignored   started with SIGHUP ignored (nohup, trap "" HUP)
  nosignal  the pty is not its controlling terminal (a new session): no signal comes at all,
            only the end of the terminal

Usage: terminal_gone.py ZDHELP FIXTURE DBDUMP WHERE-HOW
  WHERE: desktop, dialog, mapwindow (the map in a window on Xvfb), sixel (the map in xterm),
         kitty (the map in kitty's graphics protocol)
       terminal_gone.py run RESULT HOW PROGRAM...: the wrapper the cases start zdhelp under.
Exit 77 (skipped) when a case needs Xvfb, xdotool or xterm and they are not installed.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SKIP = 77
BREAK_STATUS = 4
# CPU zdhelp may use from its terminal's end to its own: the save and the way out take a few
# milliseconds; a loop on the end of file takes a whole core.
MAX_CPU_AT_END = 0.5


def run_and_record(result, how, argv):
    """Runs PROGRAM as `how` says and writes how it ended and the CPU it used: the wrapper
    itself outlives the terminal (it ignores the hang-up) to tell."""
    signal.signal(signal.SIGHUP, signal.SIG_IGN)

    def child():
        if how == "nosignal":
            os.setsid()
        signal.signal(signal.SIGHUP, signal.SIG_IGN if how == "ignored" else signal.SIG_DFL)

    proc = subprocess.Popen(argv, preexec_fn=child)
    with open(result + ".pid", "w") as f:
        f.write(str(proc.pid))
    _, status, usage = os.wait4(proc.pid, 0)
    ended = time.monotonic()
    if os.WIFSIGNALED(status):
        how_ended = "signal %d" % os.WTERMSIG(status)
    else:
        how_ended = "status %d" % os.WEXITSTATUS(status)
    with open(result + ".new", "w") as f:
        f.write("%s\n%.3f\n%.3f\n" % (how_ended, usage.ru_utime + usage.ru_stime, ended))
    os.rename(result + ".new", result)
    return 0


def make_wrapper(workdir, how, zdhelp):
    """A program that runs zdhelp under the recording wrapper, and the result file."""
    result = os.path.join(workdir, "ended")
    script = os.path.join(workdir, "zdhelp-" + how)
    with open(script, "w") as f:
        f.write("#!/bin/sh\nexec %s %s run %s %s %s\n" % (
            sys.executable, os.path.join(HERE, "terminal_gone.py"), result, how, zdhelp))
    os.chmod(script, 0o755)
    return script, result


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().split(")")[-1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def wait_for_result(result, what, timeout):
    deadline = time.monotonic() + timeout
    while not os.path.exists(result):
        assert time.monotonic() < deadline, "zdhelp kept running without its terminal " + what
        time.sleep(0.05)
    how_ended, cpu, ended = open(result).read().split("\n")[:3]
    return how_ended, float(cpu), float(ended)


def close_and_judge(close, result, what, timeout):
    """Closes the terminal and checks how zdhelp ended; prints the figures."""
    pid = int(open(result + ".pid").read())
    before = cpu_seconds(pid)
    closed = time.monotonic()
    close()
    how_ended, cpu, ended = wait_for_result(result, what, timeout)
    assert how_ended == "status %d" % BREAK_STATUS, "zdhelp %s: %s" % (what, how_ended)
    used = cpu - before
    print("%s: %s, %.2f s after the close, %.3f s of CPU from the close to the end" % (
        what, how_ended, ended - closed, used))
    assert used < MAX_CPU_AT_END, "zdhelp used %.2f s of CPU while it ended" % used


def in_tmux(zdhelp, dbdump, workdir, where, how):
    from tmux_e2e import TIMEOUT, Session, confirm_homeworld_order, read_database, started
    from tmux_signals import expect_saved
    before = read_database(dbdump, workdir)
    script, result = make_wrapper(workdir, how, zdhelp)
    env, display = {}, None
    if where == "mapwindow":
        from tmux_map import Display, OPEN_LINE, open_map
        display = Display()
        env = {"DISPLAY": display.name, "ZDH_SPEAKER": "off"}
    try:
        with Session(script, workdir, "gone-%s-%s" % (where, how), env=env) as s:
            started(s)
            confirm_homeworld_order(s, end_walk=where != "dialog")
            if where == "dialog":
                # Typed into Beta's dialog, never confirmed: not an order.
                s.keys("7")
                s.wait_for(lambda r: r[7][56:64].strip() == "7", "7 armies typed for Beta")
            elif where == "mapwindow":
                open_map(s, display)
                s.wait_text(OPEN_LINE)
            close_and_judge(lambda: s.tmux("kill-server", check=False), result,
                            "%s, %s" % (where, how), TIMEOUT)
        if display:
            deadline = time.monotonic() + TIMEOUT
            while display.xdotool("search", "--classname", "zdhelp", check=False):
                assert time.monotonic() < deadline, "the map window stayed"
                time.sleep(0.1)
    finally:
        if display:
            display.close()
    expect_saved(dbdump, workdir, before)


def in_xterm(zdhelp, fixture, dbdump, how):
    """The map as sixel pictures in xterm, an order confirmed through it, then xterm killed."""
    import xterm_sixel_map as sixel
    tmp = tempfile.mkdtemp(prefix="zdh-gone-sixel-")
    # The wrapper's files beside the game directory, which the run makes itself.
    script, result = make_wrapper(tmp, how, zdhelp)
    run = sixel.Run(script, fixture, tmp)
    screen = run.screen
    try:
        at, _ = sixel.build_dialog_from_the_map(screen, run.command)
        sixel.confirm_armies(screen, at)
        close_and_judge(lambda: screen.xterm.kill(), result, "sixel map, " + how,
                        sixel.TIMEOUT)
    finally:
        screen.close()
    out = subprocess.run([dbdump], cwd=run.workdir, check=True, stdout=subprocess.PIPE,
                         text=True).stdout
    planet = next(line for line in out.splitlines() if line.startswith("planet 1 "))
    assert "Status=1" in planet and "Builds=4,0,2,0,0,0,0,0,0" in planet, planet
    shutil.rmtree(tmp, ignore_errors=True)


def in_kitty(zdhelp, fixture, dbdump, how):
    """The map in kitty's graphics protocol, an order confirmed through it, then kitty
    killed."""
    import terminal_map as terminals
    from xterm_sixel_map import BROWN, near
    tmp = tempfile.mkdtemp(prefix="zdh-gone-kitty-")
    workdir = os.path.join(tmp, "game")
    os.mkdir(workdir)
    subprocess.run([fixture, workdir], check=True)
    script, result = make_wrapper(tmp, how, zdhelp)
    command = ["sh", "-c", 'cd "$1" && env -u DISPLAY -u WAYLAND_DISPLAY -u ZDH_GRAPHICS '
               'ZDH_SPEAKER=off "$2"', "sh", workdir, script]
    screen = terminals.TerminalScreen(tmp)
    homeworld, build_order = (5 * 24, (19 - 5) * 24 - 8), (457 + 45, 26 * 5 + 13)
    try:
        screen.start("kitty", command)
        at = terminals.open_map(screen, 0)
        at = screen.wait_log(b"m=0;", at, "the whole picture")
        screen.xdotool("mousemove", "1000", "760")
        screen.wait_screen(lambda image: near(image[2](*homeworld), BROWN),
                           "the map in kitty (Homeworld in brown)")
        terminals.again(screen, lambda: (screen.click(homeworld), screen.click(build_order)),
                        lambda: terminals.log_has(screen, b"Build Orders for Homeworld", at),
                        "the build dialog from the map")
        at = screen.wait_log(b"Build Orders for Homeworld", at)
        screen.key("4")
        screen.key("Return")
        screen.wait_log(b"\x1b_Ga=T", at, "the map again")
        close_and_judge(lambda: screen.xterm.kill(), result, "kitty map, " + how,
                        terminals.TIMEOUT)
    finally:
        screen.close()
    out = subprocess.run([dbdump], cwd=workdir, check=True, stdout=subprocess.PIPE,
                         text=True).stdout
    planet = next(line for line in out.splitlines() if line.startswith("planet 1 "))
    assert "Status=1" in planet and "Builds=4,0,2,0,0,0,0,0,0" in planet, planet
    shutil.rmtree(tmp, ignore_errors=True)


def main():
    if sys.argv[1] == "run":
        return run_and_record(sys.argv[2], sys.argv[3], sys.argv[4:])
    zdhelp, fixture, dbdump = (os.path.abspath(a) for a in sys.argv[1:4])
    where, how = sys.argv[4].split("-")
    sys.path.insert(0, os.path.join(HERE, "..", "graphics"))
    needs = {"mapwindow": ("Xvfb", "xdotool"), "sixel": ("Xvfb", "xdotool", "xterm"),
             "kitty": ("Xvfb", "xdotool", "kitty")}
    for tool in needs.get(where, ()):
        if not shutil.which(tool):
            print("SKIP: %s is not installed (scripts/setup installs it)" % tool)
            return SKIP
    if where == "sixel":
        in_xterm(zdhelp, fixture, dbdump, how)
    elif where == "kitty":
        in_kitty(zdhelp, fixture, dbdump, how)
    else:
        workdir = tempfile.mkdtemp(prefix="zdh-gone-")
        try:
            subprocess.run([fixture, workdir], check=True)
            in_tmux(zdhelp, dbdump, workdir, where, how)
        finally:
            shutil.rmtree(workdir, ignore_errors=True)
    print("ok", sys.argv[4])
    return 0


if __name__ == "__main__":
    sys.exit(main())
