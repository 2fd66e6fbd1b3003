#!/usr/bin/env python3
"""The programs as a Linux user meets them: --help and --version, the manual pages, an
install into a scratch prefix and the Debian package.

Usage: install_tests.py CASE --version-expected V [options of the case]
Every case works in its own temporary directories and waits with a timeout, never a fixed
sleep.
"""
import argparse
import fcntl
import gzip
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
sys.path.insert(0, os.path.join(HERE, "..", "graphics"))
from tmux_e2e import Session, started  # noqa: E402  (zdhelp in tmux)
from tmux_map import Display, desktop, open_map, play  # noqa: E402  (the map under Xvfb)
from window_test import read_png, rgb  # noqa: E402

SKIP = 77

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
    # A word that is no phase stays what it was: the fatal exit.
    for argument in ("help", "outputx"):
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


# Command lines each program refuses: the usage line and its status, nothing else done.
WRONG_COMMAND_LINES = {
    "zdhinout": [["-h"], ["--HELP"], ["--Version"], ["--help=1"], ["--helpme"], ["-v"],
                 ["--bogus", "input"], ["preview", "--color"], ["history", "--x"],
                 ["history", "--png"]],
    "zdhelp": [["--bogus"], ["-x"], ["--no-mouse=1"], ["--encoding"], ["extra"],
               ["--", "extra"], ["--no-mouse", "--bogus"]],
    "zdsim": [["--bogus"], ["new"], ["new", "g.zds", "--bogus"], ["dump"]],
}
ZDHINOUT_COMMANDS = ("input", "build", "output", "history", "preview", "receipt")
# zdhinout's 2 is the receipt's "an order was not taken".
USAGE_STATUS = {"zdhinout": 4, "zdhelp": 2, "zdsim": 2}


def case_wrong_command_line(args):
    for argv in WRONG_COMMAND_LINES[args.usage_name]:
        workdir = tempfile.mkdtemp(prefix="zdh-wrong-")
        try:
            run = PtyRun([args.program] + argv, workdir, pipes=True)
            status, out, err = run.finish()
            assert status == USAGE_STATUS[args.usage_name], (argv, status, out, err)
            lines = err.splitlines()
            assert len(lines) >= 2 and lines[0].startswith(args.usage_name) and ": " in lines[0], \
                (argv, err)
            assert lines[1].startswith("Usage: %s" % args.usage_name), (argv, err)
            if args.usage_name == "zdhinout" and argv[0].startswith("-"):
                # An unknown option: the usage line names every command.
                missing = [c for c in ZDHINOUT_COMMANDS if c not in re.findall(r"[a-z]+", lines[1])]
                assert not missing, (argv, missing, lines[1])
            assert out == "" and run.screen == b"", (argv, out, run.screen)
            assert run.after == run.before, "%s: the terminal's modes changed" % argv
            assert os.listdir(workdir) == [], "%s left files: %s" % (argv, os.listdir(workdir))
        finally:
            shutil.rmtree(workdir)
    # --help lists the status.
    workdir = tempfile.mkdtemp(prefix="zdh-wrong-")
    try:
        assert USAGE_STATUS[args.usage_name] in exit_statuses(info_answer(args.program, "--help", workdir))
    finally:
        shutil.rmtree(workdir)


def exit_statuses(text, heading=r"^Exit status:$"):
    """The statuses a text lists under its heading: lines that begin with a number."""
    after = re.split(heading, text, maxsplit=1, flags=re.M)
    assert len(after) == 2, "no exit status section in:\n" + text
    statuses = set()
    for line in after[1].splitlines():
        if line and not line[0].isspace() and statuses:
            break  # the next section
        found = re.match(r"^\s+(\d+)\s", line)
        if found:
            statuses.add(int(found.group(1)))
    return statuses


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
    statuses = exit_statuses(text)
    assert statuses == exit_statuses(page, r"^EXIT STATUS$"), (
        "--help lists the exit statuses %s, the page %s"
        % (sorted(statuses), sorted(exit_statuses(page, r"^EXIT STATUS$"))))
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
    files |= {"share/doc/%s/copyright" % PACKAGE, "share/doc/%s/changelog.gz" % PACKAGE}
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


def make_deb(args, scratch):
    """The package as scripts/package makes it, built into scratch; returns its path."""
    made = subprocess.run([args.cpack, "-G", "DEB", "--config",
                           os.path.join(args.build, "CPackConfig.cmake"), "-B", scratch],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                          timeout=120)
    assert made.returncode == 0, made.stdout
    debs = [f for f in os.listdir(scratch) if f.endswith(".deb")]
    assert len(debs) == 1, os.listdir(scratch)
    return os.path.join(scratch, debs[0])


def depends(deb):
    return [d.strip().split(" ")[0] for d in deb_field(deb, "Depends").split(",")]


def case_deb(args):
    scratch = tempfile.mkdtemp(prefix="zdh-deb-")
    try:
        deb = make_deb(args, scratch)
        debs = [os.path.basename(deb)]
        arch = subprocess.run(["dpkg", "--print-architecture"], check=True,
                              stdout=subprocess.PIPE, text=True).stdout.strip()
        assert debs[0] == "%s_%s_%s.deb" % (PACKAGE, args.version_expected, arch), debs[0]

        assert deb_field(deb, "Package") == PACKAGE
        assert deb_field(deb, "Version") == args.version_expected
        assert deb_field(deb, "Architecture") == arch
        assert deb_field(deb, "Section") == "comm"
        maintainer = deb_field(deb, "Maintainer")
        assert re.fullmatch(r".+ <[^ >]+@[^ >]+\.[^ >]+>", maintainer), maintainer
        description = deb_field(deb, "Description").split("\n")
        assert "Zephran Dominion" in description[0] and len(description) > 2, description
        assert all(line.startswith(" ") and not line.startswith("  ")
                   for line in description[1:]), description
        deps = depends(deb)
        for library in ("libc6", "libstdc++6", "libfinal0", "console-data", "hershey-fonts-data",
                        "libsixel1"):
            assert library in deps, deps
        assert not any(d.startswith("libsdl2") for d in deps), deps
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
        check_documents(os.path.join(root, "usr", "share", "doc", PACKAGE), args, maintainer)
    finally:
        shutil.rmtree(scratch)


def check_documents(docdir, args, maintainer):
    """The copyright file carries LICENSE's notice and text; the changelog's newest entry is
    this version's, signed by the package's maintainer."""
    with open(os.path.join(args.source, "LICENSE")) as f:
        license_text = f.read()
    with open(os.path.join(docdir, "copyright")) as f:
        copyright_text = f.read()
    notice = re.search(r"^Copyright \(c\) (.+)$", license_text, re.M).group(1)
    assert re.search(r"^Copyright: %s$" % re.escape(notice), copyright_text, re.M), copyright_text
    stanza = copyright_text.split("\nLicense: Expat\n")[-1]
    unfolded = "\n".join("" if line == " ." else line[1:] for line in stanza.rstrip("\n").split("\n"))
    body = license_text[license_text.index("Permission is hereby granted"):].strip()
    assert unfolded == body, "the copyright file's licence text is not LICENSE's:\n" + unfolded
    with gzip.open(os.path.join(docdir, "changelog.gz"), "rt") as f:
        changelog = f.read()
    first = changelog.split("\n", 1)[0]
    assert first.startswith("%s (%s) " % (PACKAGE, args.version_expected)), first
    signature = re.search(r"^ -- (.+?)  \w{3}, ", changelog, re.M)
    assert signature and signature.group(1) == maintainer, (signature, maintainer)


def case_lintian(args):
    if not shutil.which("lintian"):
        print("SKIP: lintian is not installed; the package is not checked as Debian would")
        return SKIP
    scratch = tempfile.mkdtemp(prefix="zdh-lintian-")
    try:
        deb = make_deb(args, scratch)
        result = subprocess.run(["lintian", "--no-tag-display-limit", deb],
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                timeout=300)
        found = [line for line in result.stdout.splitlines() if re.match(r"^[EW]: ", line)]
        assert not found, "lintian reports:\n" + "\n".join(found)
        assert result.returncode == 0, result.stdout
    finally:
        shutil.rmtree(scratch)
    return 0


def embedded_paths(elf):
    """The absolute /usr/share paths a program or library holds as strings."""
    text = subprocess.run(["strings", "-n", "8", elf], check=True, stdout=subprocess.PIPE,
                          text=True, errors="replace").stdout
    return set(re.findall(r"^(/usr/share/[\w.+/-]+)$", text, re.M))


def owners(path):
    found = subprocess.run(["dpkg-query", "-S", path], stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL, text=True).stdout
    return {name.strip() for line in found.splitlines() for name in line.split(":")[0].split(",")}


def linked_libraries(elf):
    shown = subprocess.run(["ldd", elf], check=True, stdout=subprocess.PIPE, text=True).stdout
    return set(re.findall(r"=> (/\S+) \(", shown))


def case_deb_data(args):
    """Every data file the packaged programs, and the libraries they link, read from another
    package comes with a dependency on that package; the installed planner's galaxy map draws
    its texts."""
    for tool in ("Xvfb", "xdotool", "strings", "ldd"):
        if not shutil.which(tool):
            print("SKIP: %s is not installed (scripts/setup installs it)" % tool)
            return SKIP
    scratch = tempfile.mkdtemp(prefix="zdh-debdata-")
    workdir = tempfile.mkdtemp(prefix="zdh-debmap-")
    display = None
    try:
        deb = make_deb(args, scratch)
        root = os.path.join(scratch, "root")
        subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
        needed = set(depends(deb))
        bindir = os.path.join(root, "usr", "bin")
        programs = [os.path.join(bindir, p) for p in os.listdir(bindir)
                    if open(os.path.join(bindir, p), "rb").read(4) == b"\x7fELF"]
        for program in programs:
            for path in embedded_paths(program):
                if os.path.exists(os.path.join(root, path.lstrip("/"))):
                    continue                     # the package's own file
                assert os.path.exists(path), "%s reads %s, which is not here" % (program, path)
                assert owners(path) & needed, "%s reads %s of %s, not a dependency (%s)" % (
                    program, path, owners(path), sorted(needed))
            for library in linked_libraries(program):
                own = owners(os.path.realpath(library)) | owners(library)
                if own & {"libc6"}:
                    continue                     # the C library's locales and time zones
                for path in embedded_paths(library):
                    holders = owners(path) if os.path.exists(path) else set()
                    if len(holders) == 1 and not holders & own:
                        assert holders & needed, "%s reads %s of %s, not a dependency" % (
                            library, path, holders)

        # The installed planner, started from the package's files, draws the map's labels.
        subprocess.run([args.fixture, workdir], check=True)
        display = Display()
        shot = os.path.join(workdir, "map.png")
        env = {"DISPLAY": display.name, "ZDH_SPEAKER": "off", "ZDH_SCREENSHOT": shot}
        with Session(os.path.join(bindir, "zdhelp"), workdir, "debmap", env=env) as s:
            started(s)
            window = open_map(s, display)
            play(window, ["Escape"], lambda: desktop(s), "the desktop")
            # The fleet content legend is text alone, a line in each content's colour.
            image = read_png(shot)
            colours = inks(image, FLEET_LEGEND)
            assert len(colours) >= 5, "the fleet legend has no texts: %s" % sorted(colours)
            s.keys("M-c")
            s.wait_text("Quit")
            s.keys("q")
            assert s.wait_exit() == 0
    finally:
        shutil.rmtree(scratch)
        shutil.rmtree(workdir)
        if display:
            display.close()
    return 0


FLEET_LEGEND = (452, 312, 639, 392)  # the legends of the 640 x 480 map, right of the grid


def inks(image, area):
    x0, y0, x1, y1 = area
    return {rgb(image, x, y) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1)} - {0}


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
    parser.add_argument("--source")
    parser.add_argument("--installed", nargs="*", default=[])
    parser.add_argument("--pages", nargs="*", default=[])
    args = parser.parse_args()
    status = CASES[args.case](args) or 0
    if status == 0:
        print("ok", args.case)
    return status


if __name__ == "__main__":
    sys.exit(main())
