#!/usr/bin/env python3
"""The programs as a Linux user meets them: --help and --version, the manual pages, an
install into a scratch prefix and the Debian package.

Usage: install_tests.py CASE --version-expected V [options of the case]
Every case works in its own temporary directories and waits with a timeout, never a fixed
sleep.
"""
import argparse
import fcntl
import os
import pty
import re
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import termios
import time

TIMEOUT = 20.0
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "planner"))
from tmux_e2e import Session, started  # noqa: E402  (zdhelp in tmux)

PACKAGE = "zdhelper"


class PtyRun:
    """A program with a pty as its controlling terminal and standard input. Standard output
    and error go to the pty too, or to pipes when `pipes` is set."""

    def __init__(self, argv, cwd, pipes=False, env=None):
        self.master, self.slave = pty.openpty()
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.before = termios.tcgetattr(self.slave)
        self.screen = b""
        out = subprocess.PIPE if pipes else self.slave

        def take_terminal():
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        self.proc = subprocess.Popen(argv, cwd=cwd, stdin=self.slave, stdout=out, stderr=out,
                                     start_new_session=True, preexec_fn=take_terminal,
                                     env=dict(os.environ, TERM="xterm-256color", **(env or {})))

    def _read_screen(self, wait):
        ready, _, _ = select.select([self.master], [], [], wait)
        if ready:
            try:
                self.screen += os.read(self.master, 65536)
            except OSError:
                pass
            return True
        return False

    def wait_screen(self, text):
        deadline = time.monotonic() + TIMEOUT
        while text.encode() not in self.screen:
            if time.monotonic() > deadline:
                raise AssertionError("never saw %r; the terminal showed %r" % (text, self.screen))
            self._read_screen(0.1)

    def type(self, data):
        os.write(self.master, data)

    def finish(self):
        """Waits for the end without typing anything; returns (status, stdout, stderr)."""
        deadline = time.monotonic() + TIMEOUT
        out, err = b"", b""
        while self.proc.poll() is None:
            if time.monotonic() > deadline:
                self.proc.kill()
                self.proc.wait()
                raise AssertionError("%s did not end by itself (a key wait?); the terminal "
                                     "showed %r" % (self.proc.args, self.screen))
            self._read_screen(0.05)
        if self.proc.stdout:
            out, err = self.proc.stdout.read(), self.proc.stderr.read()
            self.proc.stdout.close()
            self.proc.stderr.close()
        while self._read_screen(0.05):
            pass
        self.after = termios.tcgetattr(self.slave)
        os.close(self.master)
        os.close(self.slave)
        return self.proc.returncode, out.decode(), err.decode()


def names_in(text):
    return set(re.findall(r"\b[A-Z][A-Z0-9_]*[A-Z0-9]\b", text))


def long_options(text):
    return set(re.findall(r"(?<![\w-])--[a-z][a-z-]*[a-z]", text))


def info_answer(program, option, workdir):
    """Runs `program option` twice: all on a pty, and with its output on pipes. Checks what
    both runs share and returns the standard output."""
    on_pty = PtyRun([program, option], workdir)
    status, _, _ = on_pty.finish()
    shown = on_pty.screen.decode()
    assert status == 0, "%s %s ended with %d: %r" % (program, option, status, shown)
    assert on_pty.after == on_pty.before, "%s %s changed the terminal's modes" % (program, option)
    assert "\x1b" not in shown, "%s %s sent control sequences: %r" % (program, option, shown)
    assert not re.search(r"^Press any key", shown, re.M), shown   # the fatal exit's prompt

    piped = PtyRun([program, option], workdir, pipes=True)
    status, out, err = piped.finish()
    assert status == 0 and err == "", (status, err)
    assert piped.screen == b"", "%s %s wrote to the terminal: %r" % (program, option, piped.screen)
    assert out == shown.replace("\r\n", "\n"), "the text differs between a pty and a pipe"
    assert os.listdir(workdir) == [], "%s %s left files: %s" % (program, option,
                                                                 os.listdir(workdir))
    return out


def case_info(args):
    workdir = tempfile.mkdtemp(prefix="zdh-info-")
    try:
        text = info_answer(args.program, "--help", workdir)
        first = text.split("\n", 1)[0]
        assert first.startswith("Usage: %s " % args.usage_name), first
        missing = set(args.env) - names_in(text)
        assert not missing, "--help does not name %s:\n%s" % (sorted(missing), text)
        assert "Exit status:" in text, text
        assert "--help" in text and "--version" in text, text

        version = info_answer(args.program, "--version", workdir)
        assert version == "%s (Zephran Dominion Helper) %s\n" % (args.usage_name,
                                                                 args.version_expected), version
    finally:
        shutil.rmtree(workdir)


def case_driver_other_arguments(args):
    # Arguments that look like the new options stay what they were: the fatal exit.
    for argument in ("-h", "--HELP", "--Version", "--help=1", "--helpme", "help", "-v"):
        workdir = tempfile.mkdtemp(prefix="zdh-args-")
        try:
            run = PtyRun([args.program, argument], workdir)
            run.wait_screen("Press any key to exit.")
            run.type(b"x")
            status, _, _ = run.finish()
            shown = run.screen.decode()
            assert status == 3, (argument, status, shown)
            assert "Invalid agrument.  Must be input or output." in shown, (argument, shown)
            assert "Usage:" not in shown, (argument, shown)
            assert run.after == run.before, "%s: the terminal was not given back" % argument
        finally:
            shutil.rmtree(workdir)


def case_library_options(args):
    workdir = tempfile.mkdtemp(prefix="zdh-lib-")
    try:
        text = info_answer(args.program, "--help", workdir)
        library = subprocess.run([args.library_usage, "--help"], cwd=workdir, timeout=TIMEOUT,
                                 stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                 stderr=subprocess.STDOUT, text=True).stdout
    finally:
        shutil.rmtree(workdir)
    ours, sep, theirs = text.partition("Text screen options (FINAL CUT):")
    assert sep, "zdhelp's --help lists no library options:\n" + text
    assert ours.startswith("Usage: zdhelp "), "zdhelp is described first"
    expected = long_options(library) - {"--help"}
    assert len(expected) >= 5, "the library's usage was not read: %r" % library
    assert long_options(theirs) == expected, (
        "library options: zdhelp lists %s, the library has %s"
        % (sorted(long_options(theirs)), sorted(expected)))


def render_man(args_list, env_extra=None):
    env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80", MAN_KEEP_FORMATTING="",
               **(env_extra or {}))
    env.pop("MANPAGER", None)
    env.pop("PAGER", None)
    result = subprocess.run(["man", "--warnings=w", "--nh", "--nj", "-P", "cat"] + args_list,
                            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True, timeout=TIMEOUT, env=env)
    assert result.returncode == 0, result
    assert result.stderr == "", "groff warned:\n" + result.stderr
    return result.stdout


def case_man(args):
    page = render_man(["-l", args.page])
    for section in ("NAME", "SYNOPSIS", "DESCRIPTION", "FILES", "EXIT STATUS", "EXAMPLES",
                    "SEE ALSO"):
        assert re.search(r"^%s$" % section, page, re.M), "no section %s" % section
    if args.env:
        assert re.search(r"^ENVIRONMENT$", page, re.M), "no section ENVIRONMENT"
    missing = set(args.env) - names_in(page)
    assert not missing, "the page does not name %s" % sorted(missing)
    # Every option --help names is in the page as well.
    workdir = tempfile.mkdtemp(prefix="zdh-man-")
    try:
        text = info_answer(args.program, "--help", workdir)
    finally:
        shutil.rmtree(workdir)
    missing = long_options(text) - long_options(page)
    assert not missing, "--help has options the page lacks: %s" % sorted(missing)
    assert args.version_expected in page, "the page does not carry the version"


def tree_files(root):
    found = set()
    for dirpath, dirnames, filenames in os.walk(root):
        for name in filenames + [d for d in dirnames if os.path.islink(os.path.join(dirpath, d))]:
            found.add(os.path.relpath(os.path.join(dirpath, name), root))
    return found


def expected_files(args):
    files = {"bin/" + p for p in args.installed}
    files |= {"share/man/" + p for p in args.pages}
    files.add("share/%s/ZDHELP.HLP" % PACKAGE)
    return files


def check_runs_from(bindir, args):
    workdir = tempfile.mkdtemp(prefix="zdh-run-")
    try:
        for program in args.installed:
            result = subprocess.run([os.path.join(bindir, program), "--version"], cwd=workdir,
                                    stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                    stderr=subprocess.PIPE, text=True, timeout=TIMEOUT)
            assert result.returncode == 0, (program, result)
            assert result.stdout.endswith(" %s\n" % args.version_expected), (program, result)
    finally:
        shutil.rmtree(workdir)


def case_prefix(args):
    prefix = tempfile.mkdtemp(prefix="zdh-prefix-")
    workdir = tempfile.mkdtemp(prefix="zdh-turn-")
    try:
        subprocess.run([args.cmake, "--install", args.build, "--prefix", prefix], check=True,
                       stdout=subprocess.DEVNULL, timeout=120)
        files = tree_files(prefix)
        assert files == expected_files(args), "installed %s, expected %s" % (
            sorted(files), sorted(expected_files(args)))
        for program in args.installed:
            assert os.access(os.path.join(prefix, "bin", program), os.X_OK), program
        check_runs_from(os.path.join(prefix, "bin"), args)

        # The manual pages from the installed tree, zdhin's through its link.
        for name, title in (("zdhinout", "zdhinout, zdhin, zdhout - play"),
                            ("zdhin", "zdhinout, zdhin, zdhout - play"),
                            ("zdhout", "zdhinout, zdhin, zdhout - play"),
                            ("zdhelp", "zdhelp - plan"), ("zdsim", "zdsim - the simulated")):
            page = render_man(["-M", os.path.join(prefix, "share", "man"), name])
            assert title in page, (name, page[:300])

        # The installed planner, started by name through PATH in a turn's directory that has
        # no help file, shows the installed help on F1.
        subprocess.run([args.fixture, workdir], check=True)
        assert not os.path.exists(os.path.join(workdir, "ZDHELP.HLP"))
        path = os.path.join(prefix, "bin") + os.pathsep + os.environ.get("PATH", "")
        with Session("zdhelp", workdir, "installed", env={"PATH": path}) as s:
            started(s)
            s.keys("F1")
            s.wait_text("The Helper is where you plan")
            s.keys("Escape")
            s.wait_gone("The Helper is where", "the help window closed")
            s.keys("M-c")
            s.wait_text("Quit")
            s.keys("q")
            assert s.wait_exit() == 0
    finally:
        shutil.rmtree(prefix)
        shutil.rmtree(workdir)


def deb_field(deb, field):
    return subprocess.run(["dpkg-deb", "-f", deb, field], check=True, stdout=subprocess.PIPE,
                          text=True).stdout.rstrip("\n")


def case_deb(args):
    scratch = tempfile.mkdtemp(prefix="zdh-deb-")
    try:
        made = subprocess.run([args.cpack, "-G", "DEB", "--config",
                               os.path.join(args.build, "CPackConfig.cmake"), "-B", scratch],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                              timeout=120)
        assert made.returncode == 0, made.stdout
        debs = [f for f in os.listdir(scratch) if f.endswith(".deb")]
        assert len(debs) == 1, os.listdir(scratch)
        deb = os.path.join(scratch, debs[0])
        arch = subprocess.run(["dpkg", "--print-architecture"], check=True,
                              stdout=subprocess.PIPE, text=True).stdout.strip()
        assert debs[0] == "%s_%s_%s.deb" % (PACKAGE, args.version_expected, arch), debs[0]

        assert deb_field(deb, "Package") == PACKAGE
        assert deb_field(deb, "Version") == args.version_expected
        assert deb_field(deb, "Architecture") == arch
        assert deb_field(deb, "Section") == "games"
        assert re.fullmatch(r".+ <[^ >]+@[^ >]+>", deb_field(deb, "Maintainer"))
        description = deb_field(deb, "Description").split("\n")
        assert "Zephran Dominion" in description[0] and len(description) > 2, description
        assert all(line.startswith(" ") and not line.startswith("  ")
                   for line in description[1:]), description
        depends = [d.strip().split(" ")[0] for d in deb_field(deb, "Depends").split(",")]
        for library in ("libc6", "libstdc++6", "libfinal0", "libsixel1"):
            assert library in depends, depends
        assert not any(d.startswith("libsdl2") for d in depends), depends
        assert deb_field(deb, "Recommends") == "libsdl2-2.0-0"

        listing = subprocess.run(["dpkg-deb", "-c", deb], check=True, stdout=subprocess.PIPE,
                                 text=True).stdout
        entries = set()
        for line in listing.splitlines():
            name = line.split(None, 5)[5].split(" -> ")[0]
            assert name.startswith("./usr/"), name
            if not line.startswith("d"):
                entries.add(name[len("./usr/"):])
        assert entries == expected_files(args), "packaged %s, expected %s" % (
            sorted(entries), sorted(expected_files(args)))
        for line in listing.splitlines():
            assert " root/root " in line, line

        root = os.path.join(scratch, "root")
        subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
        check_runs_from(os.path.join(root, "usr", "bin"), args)
    finally:
        shutil.rmtree(scratch)


CASES = {name[5:]: fn for name, fn in globals().items() if name.startswith("case_")}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(CASES))
    parser.add_argument("--version-expected", required=True)
    parser.add_argument("--program")
    parser.add_argument("--usage-name")
    parser.add_argument("--env", nargs="*", default=[])
    parser.add_argument("--page")
    parser.add_argument("--library-usage")
    parser.add_argument("--build")
    parser.add_argument("--cmake")
    parser.add_argument("--cpack")
    parser.add_argument("--fixture")
    parser.add_argument("--installed", nargs="*", default=[])
    parser.add_argument("--pages", nargs="*", default=[])
    args = parser.parse_args()
    CASES[args.case](args)
    print("ok", args.case)


if __name__ == "__main__":
    main()
