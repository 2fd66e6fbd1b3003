#!/usr/bin/env python3
"""zdhproxy over SSH against a real OpenSSH sshd.

The test starts /usr/sbin/sshd on a loopback port with its own host key and config. Its
accounts exist only for that sshd: it runs in a mount namespace of its own (unshare) where
copies of /etc/passwd and /etc/shadow with the test's users are bound over the real ones, so
the machine's own files are never touched and nothing is left behind. The test users have
uid 0 (CI runs as root): the player (PLAYER, "zdplayer" and a suffix) with a password, whose
ForceCommand is zdsim's BBS over standard input and output, and WINDOW ("zdwindow" and a
suffix), whose ForceCommand reports the pty's terminal type and size. Both names are picked at
the start among those the machine does not have, so that its copy of /etc/passwd holds each once.

Cases: the host key unknown with nobody at a terminal (refused, the fingerprint shown); a
changed host key (refused with the file and line, at a terminal too); a player in tmux who
accepts the key, gives the password without echo, sees the BBS's CP437 screen, runs the
input phase from the command key and logs off (the BBS hangs up); the pty's type and size, following a resize; relay mode
with --password-command; a wrong password; a whole turn by call scripts with nobody at the
keyboard (TURN_TOOL, proxy_turn: the telnet turn tests' script and plan). The password is in no
file and on no screen.

Usage: ssh_gateway.py BIN_DIR TURN_TOOL      (exit 77: no sshd, unshare or tmux, not root, or no mount namespace)
"""
import os
import secrets
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import warnings

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "planner"))
from tmux_e2e import Session, sh_quote  # noqa: E402

os.environ["LC_ALL"] = "C.UTF-8"
SSHD = "/usr/sbin/sshd"
WAIT = 60.0
PLAYER, WINDOW = None, None  # the test's account names, picked in main


def unused_user_name(stem):
    """`stem` and a random suffix, a name no account on this machine has."""
    import pwd
    while True:
        name = "%s%s" % (stem, secrets.token_hex(3))
        try:
            pwd.getpwnam(name)
        except KeyError:
            return name


def skip(why):
    print("skipped: " + why)
    sys.exit(77)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def password_hash(password):
    """The shadow file's SHA-512 crypt of the password: Python's crypt, else openssl."""
    try:
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", DeprecationWarning)
            import crypt
        return crypt.crypt(password, crypt.mksalt(crypt.METHOD_SHA512))
    except ImportError:
        return subprocess.run(["openssl", "passwd", "-6", "-stdin"], input=password, text=True,
                              stdout=subprocess.PIPE, check=True).stdout.strip()


def fingerprint(pubkey):
    out = subprocess.run(["ssh-keygen", "-l", "-E", "sha256", "-f", pubkey], text=True,
                         stdout=subprocess.PIPE, check=True).stdout
    return out.split()[1]  # "SHA256:..."


class Sshd:
    """pam: the password by keyboard-interactive, through PAM's pam_unix (a PAM service file
    of the namespace's own), instead of sshd's own password method."""
    def __init__(self, root, bin_dir, password, pam=False):
        self.root = root
        self.port = free_port()
        self.game = os.path.join(root, "game")
        os.makedirs(self.game, exist_ok=True)
        self.hostkey = os.path.join(root, "hostkey")
        for key in (self.hostkey, os.path.join(root, "otherkey")):
            if not os.path.exists(key):
                subprocess.run(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", key], check=True)
        home = os.path.join(root, "sshhome")
        os.makedirs(home, exist_ok=True)
        name = "pam" if pam else "sshd"
        window = os.path.join(root, "window.sh")
        with open(window, "w") as f:
            f.write('#!/bin/sh\necho "term=$TERM size=$(stty size)"\n'
                    'trap \'echo "resized=$(stty size)"\' WINCH\n'
                    'while :; do sleep 0.2; done\n')
        os.chmod(window, 0o755)
        bbs = " ".join(sh_quote(a) for a in [
            os.path.join(bin_dir, "zdsim"), "serve", os.path.join(self.game, "game.zds"),
            "--stdio", "--bbs", "--transcript", os.path.join(self.game, "bbs.transcript")])
        users = {PLAYER: bbs, WINDOW: window}
        with open("/etc/passwd") as f:
            passwd = f.read()
        with open("/etc/shadow") as f:
            shadow = f.read()
        hashed = password_hash(password)
        for user in users:
            passwd += "%s:x:0:0:zdhproxy test:%s:/bin/sh\n" % (user, home)
            shadow += "%s:%s:19000:0:99999:7:::\n" % (user, hashed)
        self.passwd, self.shadow = os.path.join(root, name + ".passwd"), os.path.join(root, name + ".shadow")
        with open(self.passwd, "w") as f:
            f.write(passwd)
        with open(os.open(self.shadow, os.O_WRONLY | os.O_CREAT, 0o600), "w") as f:
            f.write(shadow)
        config = os.path.join(root, name + "_config")
        with open(config, "w") as f:
            f.write("Port %d\nListenAddress 127.0.0.1\nHostKey %s\nPidFile %s\n"
                    "UsePAM %s\nPasswordAuthentication %s\nKbdInteractiveAuthentication %s\n"
                    "PubkeyAuthentication yes\nAuthorizedKeysFile %s\nPermitRootLogin yes\n"
                    "StrictModes no\nAllowUsers %s %s\nUseDNS no\nPrintMotd no\n"
                    "PrintLastLog no\nLogLevel VERBOSE\n"
                    % (self.port, self.hostkey, os.path.join(root, name + ".pid"),
                       "yes" if pam else "no", "no" if pam else "yes", "yes" if pam else "no",
                       os.path.join(root, "authorized_keys"), PLAYER, WINDOW))
            for user, command in users.items():
                f.write("Match User %s\n  ForceCommand %s\n" % (user, command))
        # /run/sshd is where sshd drops its privileges; a tmpfs of the namespace when missing.
        run = "" if os.path.isdir("/run/sshd") else "mount -t tmpfs tmpfs /run && mkdir /run/sshd && "
        binds = [(self.passwd, "/etc/passwd"), (self.shadow, "/etc/shadow")]
        if pam:
            service = os.path.join(root, "pam.sshd")
            with open(service, "w") as f:
                f.write("auth required pam_unix.so\naccount required pam_unix.so\n"
                        "session required pam_permit.so\npassword required pam_deny.so\n")
            binds.append((service, "/etc/pam.d/sshd"))
        script = "".join("mount --bind %s %s && " % (sh_quote(a), b) for a, b in binds)
        script += "%sexec %s -D -e -f %s" % (run, SSHD, sh_quote(config))
        self.log = os.path.join(root, name + ".log")
        self.proc = subprocess.Popen(["unshare", "--mount", "--propagation", "private", "sh", "-c", script],
                                     stdout=subprocess.DEVNULL, stderr=open(self.log, "w"),
                                     start_new_session=True)
        deadline = time.monotonic() + WAIT
        while True:
            if self.proc.poll() is not None:
                raise AssertionError("sshd did not start:\n" + open(self.log).read())
            try:
                socket.create_connection(("127.0.0.1", self.port), 1).close()
                break
            except OSError:
                if time.monotonic() > deadline:
                    raise AssertionError("sshd does not listen:\n" + open(self.log).read())
                time.sleep(0.1)

    def url(self, user=None):
        user = user or PLAYER
        return "ssh://%s@127.0.0.1:%d" % (user, self.port)

    def known_line(self, key="hostkey"):
        with open(os.path.join(self.root, key + ".pub")) as f:
            kind, blob = f.read().split()[:2]
        return "[127.0.0.1]:%d %s %s\n" % (self.port, kind, blob)

    def stop(self):
        try:
            os.killpg(self.proc.pid, 15)
        except ProcessLookupError:
            pass
        self.proc.wait(30)


def player_env(root, **more):
    """The environment of a player with no SSH files and no agent, unless `more` gives them."""
    env = dict(os.environ)
    env.pop("SSH_AUTH_SOCK", None)
    env["HOME"] = os.path.join(root, "nohome")
    env.update(more)
    return env


def unattended(bin_dir, args, cwd, env=None, timeout=120):
    """zdhproxy as cron runs it: no terminal, stdin from /dev/null, a session of its own, no display."""
    full = dict(env or player_env(os.path.dirname(cwd)))
    for name in ("DISPLAY", "WAYLAND_DISPLAY"):
        full.pop(name, None)
    return subprocess.run(["setsid", "-w", os.path.join(bin_dir, "zdhproxy")] + args, cwd=cwd, env=full,
                          stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          text=True, errors="replace", timeout=timeout)


def in_tmux(runner, sshd, name, **kw):
    """A tmux session in the game's folder (each with its own exit status)."""
    done = os.path.join(sshd.game, "exit-status")
    if os.path.exists(done):
        os.unlink(done)
    return Session(runner, sshd.game, name, after="sleep 600", **kw)


def logged_call(root, name):
    """A call script that gets no further than the host key, and the log its call writes."""
    script = os.path.join(root, name + ".zdc")
    with open(script, "w") as f:
        f.write('expect "Enter your name:"\n')
    return ["--call", script, "--log", os.path.join(root, name + ".log")], os.path.join(root, name + ".log")


def case_unknown_host_unattended(bin_dir, sshd, root):
    known = os.path.join(root, "unattended_known_hosts")
    call, log = logged_call(root, "unknown")
    r = unattended(bin_dir, call + ["--known-hosts", known, "--password-command", "echo never-used", sshd.url()],
                   sshd.game)
    assert r.returncode == 6, (r.returncode, r.stderr)
    assert fingerprint(sshd.hostkey + ".pub") in r.stderr, r.stderr
    assert "nobody at a terminal" in r.stderr and known in r.stderr, r.stderr
    assert sshd.known_line().split()[2] in r.stderr, r.stderr  # the line that accepts it
    assert not os.path.exists(known), "an unknown key was added with nobody asked"
    # The cron job's log tells it too: unknown, not changed, with the fingerprint.
    text = open(log).read()
    assert "[zdhproxy] the host [127.0.0.1]:%d is not known yet" % sshd.port in text, text
    assert fingerprint(sshd.hostkey + ".pub") in text and "has changed" not in text, text
    print("ok unknown host unattended: refused, fingerprint shown, in the log too")


def case_changed_host_key(bin_dir, sshd, root, password_file):
    known = os.path.join(root, "changed_known_hosts")
    with open(known, "w") as f:
        f.write("# the BBS as it was\nother.example ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIJ3n7EjVkGm9\n")
        f.write(sshd.known_line("otherkey"))
    before = open(known).read()
    call, log = logged_call(root, "changed")
    r = unattended(bin_dir, call + ["--known-hosts", known, "--password-command", "cat " + sh_quote(password_file),
                                    sshd.url()], sshd.game)
    assert r.returncode == 6, (r.returncode, r.stderr)
    assert "has changed" in r.stderr and "%s:3" % known in r.stderr, r.stderr
    assert fingerprint(sshd.hostkey + ".pub") in r.stderr, r.stderr
    text = open(log).read()
    assert "[zdhproxy] WARNING: the host key of [127.0.0.1]:%d has changed!" % sshd.port in text, text
    assert fingerprint(sshd.hostkey + ".pub") in text and "%s:3" % known in text, text
    assert "not known yet" not in text, text
    # At a terminal too: refused, nothing asked.
    runner = os.path.join(root, "changed.sh")
    with open(runner, "w") as f:
        f.write("#!/bin/sh\n%s --known-hosts %s %s\n" % (sh_quote(os.path.join(bin_dir, "zdhproxy")),
                                                         sh_quote(known), sshd.url()))
    os.chmod(runner, 0o755)
    with in_tmux(runner, sshd, "sshchanged", env={"ZDH_SPEAKER": "off"}) as s:
        assert s.wait_exit() == 6
        s.wait_text("refused")
        screen = "\n".join(s.screen())
        assert "yes/no" not in screen and "password" not in screen, screen
    assert open(known).read() == before
    print("ok changed host key: refused with the file and line")


def case_terminal(bin_dir, sshd, root, password):
    """A player at tmux: accepts the key, types the password, plays, runs the input phase.
    His umask is 000: the .ssh folder and known_hosts the gateway makes are his alone all the
    same."""
    home = os.path.join(root, "home")
    os.makedirs(home)
    runner = os.path.join(root, "gateway.sh")
    with open(runner, "w") as f:
        f.write("#!/bin/sh\numask 000\nexec %s %s\n" % (sh_quote(os.path.join(bin_dir, "zdhproxy")), sshd.url()))
    os.chmod(runner, 0o755)
    with in_tmux(runner, sshd, "sshgateway",
                 env={"HOME": home, "ZDH_SPEAKER": "off", "SSH_AUTH_SOCK": None}) as s:
        rows = s.wait_text("(yes/no)?")
        assert "key fingerprint is " + fingerprint(sshd.hostkey + ".pub") in "\n".join(rows), "\n".join(rows)
        s.keys("yes", "Enter")
        s.wait_text(PLAYER + "@127.0.0.1's password:")
        s.keys("not-" + password, "Enter")  # a wrong one first: asked again
        s.wait_text("wrong password, please try again.")
        s.wait_for(lambda rows: sum(PLAYER + "@127.0.0.1's password:" in r for r in rows) == 2, "a second prompt")
        s.keys(password, "Enter")
        rows = s.wait_text("Enter your name:")
        screen = "\n".join(rows)
        assert password not in screen, screen
        assert any(r.startswith("\u2554\u2550\u2550\u2550") for r in rows), screen
        assert any(r.startswith("\u2551  Starport") and r.rstrip().endswith("\u2551") for r in rows), screen
        s.keys("Bob", "Enter")
        s.wait_text("Password:")
        s.keys("bbs-word", "Enter")   # the BBS's own logon, shown as stars
        s.wait_text("Welcome aboard, Bob.")
        s.wait_text("Command:")
        s.keys("d", "Enter")
        s.wait_text("Hit ENTER to begin.")
        s.keys("C-]")
        s.wait_text("q hang up and quit:")
        s.keys("i")
        s.wait_text("Press any key to continue.")
        s.keys("Space")
        s.wait_text("insure a clean termination of Zephran Dominion.")  # no bugle with the speaker off
        s.wait_text("[zdhproxy] zdhinout input ended (status 0).")
        s.wait_text("[zdhproxy] Back at the BBS.")
        assert os.path.getsize(os.path.join(sshd.game, "DATABASE.ZDH")) > 0
        assert password not in "\n".join(s.screen())
        s.keys("Enter")                     # the BBS's menu: goodbye, and the BBS hangs up
        s.wait_text("Command:")
        s.keys("g", "Enter")
        s.wait_text("[zdhproxy] The BBS hung up.")
        status = s.wait_exit()
        assert status == 4, (status, "\n".join(s.screen()))
    with open(sshd.log) as f:
        assert "Accepted password for " + PLAYER in f.read(), "not by password"
    known = os.path.join(home, ".ssh", "known_hosts")
    with open(known) as f:
        assert sshd.known_line().split()[2] in f.read(), "the accepted key is not in " + known
    for path, mode in ((os.path.dirname(known), 0o700), (known, 0o600)):
        got = os.stat(path).st_mode & 0o7777
        assert got == mode, "%s is made %o under umask 000, not %o" % (path, got, mode)
    print("ok terminal mode over ssh: key accepted, password asked without echo, input phase run")


def case_window(bin_dir, sshd, root, password_file):
    runner = os.path.join(root, "window.run")
    known = os.path.join(root, "known_hosts")
    with open(runner, "w") as f:
        f.write("#!/bin/sh\nexec %s --known-hosts %s --password-command %s %s\n" % (
            sh_quote(os.path.join(bin_dir, "zdhproxy")), sh_quote(known),
            sh_quote("cat " + sh_quote(password_file)), sshd.url(WINDOW)))
    os.chmod(runner, 0o755)
    with in_tmux(runner, sshd, "sshwindow", width=90, height=28,
                 env={"ZDH_SPEAKER": "off", "HOME": os.path.join(root, "nohome"), "SSH_AUTH_SOCK": None}) as s:
        s.wait_text("term=ansi size=28 90")
        s.tmux("resize-window", "-t", "t", "-x", "100", "-y", "30")
        s.wait_text("resized=30 100")
        s.keys("C-]")
        s.wait_text("q hang up and quit:")
        s.keys("q")
        assert s.wait_exit() == 0
    print("ok the pty: terminal type ansi, the window's size, resizes followed")


def read_until(sock, text, seen):
    deadline = time.monotonic() + WAIT
    while text.encode() not in seen[0]:
        if time.monotonic() > deadline:
            raise AssertionError("no %r; got %r" % (text, seen[0][-300:]))
        sock.settimeout(max(0.1, deadline - time.monotonic()))
        chunk = sock.recv(4096)
        if not chunk:
            raise AssertionError("closed before %r; got %r" % (text, seen[0][-300:]))
        seen[0] += chunk


def case_relay(bin_dir, sshd, root, password_file):
    """Relay mode over SSH, the password from the player's command, nobody at a terminal."""
    known = os.path.join(root, "known_hosts")
    proc = subprocess.Popen(["setsid", "-w", os.path.join(bin_dir, "zdhproxy"), "--listen", "0",
                             "--known-hosts", known, "--password-command", "cat " + sh_quote(password_file),
                             sshd.url()], cwd=sshd.game, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=open(os.path.join(sshd.game, "relay.log"), "w"), text=True,
                            env=player_env(root))
    try:
        port = None
        for line in proc.stdout:
            if "point your BBS client at" in line:
                port = int(line.split("port ")[1].split()[0])
                break
        assert port, "no relay port"
        with socket.create_connection(("127.0.0.1", port), 30) as c:
            seen = [b""]
            read_until(c, "Enter your name:", seen)
            assert b"\xc9\xcd\xcd" in seen[0]  # the BBS's box, in its own CP437 bytes
            c.sendall(b"Carol\r")
            read_until(c, "Password:", seen)
            c.sendall(b"x\r")
            read_until(c, "Command:", seen)
            c.sendall(b"G\r")
            read_until(c, "Goodbye, Carol.", seen)
        assert proc.wait(60) == 4, "the BBS hung up: status 4"
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
    print("ok relay mode over ssh with --password-command")


def case_wrong_password(bin_dir, sshd, root):
    known = os.path.join(root, "known_hosts")
    r = unattended(bin_dir, ["--known-hosts", known, "--password-command", "echo not-the-password",
                             sshd.url()], sshd.game)
    assert r.returncode == 7, (r.returncode, r.stderr)
    assert "wrong" in r.stderr, r.stderr
    r = unattended(bin_dir, ["--known-hosts", known, sshd.url()], sshd.game)
    assert r.returncode == 7, (r.returncode, r.stderr)
    assert "no terminal" in r.stderr and "--password-command" in r.stderr, r.stderr
    print("ok a wrong password or none: the login refused, status 7")


def in_session_then_stopped(bin_dir, sshd, args, env):
    """zdhproxy unattended as WINDOW: the session starts, SIGTERM ends the call (status 5)."""
    proc = subprocess.Popen(["setsid", "-w", os.path.join(bin_dir, "zdhproxy")] + args + [sshd.url(WINDOW)],
                            cwd=sshd.game, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True, env=env)
    try:
        for line in proc.stdout:
            if "term=ansi" in line:
                break
        else:
            raise AssertionError("no session: " + proc.stderr.read())
        proc.terminate()
        assert proc.wait(60) == 5, "stopped by a signal: status 5"
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()


def case_keys(bin_dir, sshd, root):
    """The player's own key in $HOME/.ssh, then the same key from an agent: no password asked."""
    home = os.path.join(root, "keyhome")
    os.makedirs(os.path.join(home, ".ssh"))
    key = os.path.join(home, ".ssh", "id_ed25519")
    subprocess.run(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", key], check=True)
    with open(os.path.join(root, "authorized_keys"), "w") as f:
        f.write(open(key + ".pub").read())
    with open(os.path.join(home, ".ssh", "known_hosts"), "w") as f:
        f.write(sshd.known_line())
    in_session_then_stopped(bin_dir, sshd, [], player_env(root, HOME=home))
    # The agent: the key is gone from the files, the agent has it.
    agent_home = os.path.join(root, "agenthome")
    os.makedirs(os.path.join(agent_home, ".ssh"))
    shutil.copy(os.path.join(home, ".ssh", "known_hosts"), os.path.join(agent_home, ".ssh"))
    sock = os.path.join(root, "agent.sock")
    agent = subprocess.Popen(["ssh-agent", "-D", "-a", sock], stdout=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + WAIT
        while not os.path.exists(sock) and time.monotonic() < deadline:
            time.sleep(0.05)
        subprocess.run(["ssh-add", "-q", key], env=dict(os.environ, SSH_AUTH_SOCK=sock), check=True,
                       stderr=subprocess.DEVNULL)
        os.unlink(key)
        in_session_then_stopped(bin_dir, sshd, [], player_env(root, HOME=agent_home, SSH_AUTH_SOCK=sock))
    finally:
        agent.terminate()
        agent.wait()
    with open(sshd.log) as f:
        assert f.read().count("Accepted publickey for " + WINDOW) == 2, "not by the key twice"
    print("ok the player's own key, then the agent's: in without a password")


def case_keyboard_interactive(bin_dir, root, password, password_file):
    """PAM's questions: the password answers the hidden one; a wrong one is refused."""
    sshd = Sshd(root, bin_dir, password, pam=True)
    try:
        known = os.path.join(root, "pam_known_hosts")
        with open(known, "w") as f:
            f.write(sshd.known_line())
        r = unattended(bin_dir, ["--known-hosts", known, "--password-command", "echo not-the-password",
                                 sshd.url(WINDOW)], sshd.game)
        assert r.returncode == 7 and "wrong" in r.stderr, (r.returncode, r.stderr)
        in_session_then_stopped(bin_dir, sshd, ["--known-hosts", known, "--password-command",
                                                "cat " + sh_quote(password_file)], player_env(root))
    finally:
        sshd.stop()
    with open(sshd.log) as f:
        assert "Accepted keyboard-interactive/pam for " + WINDOW in f.read(), "not by keyboard-interactive"
    print("ok keyboard-interactive: the password answers, a wrong one is refused")


def case_whole_turn(bin_dir, turn_tool, sshd, root, password, password_file):
    """A turn with nobody at the keyboard: the input phase by a call script, the plan written
    into the database, the output phase by a call script. The password from the player's
    command logs in to the SSH server and answers the BBS's own logon (its password line)."""
    game = sshd.game
    for name in ("INPUT.ZDH", "DATABASE.ZDH", "REPORT.ZDH"):
        if os.path.exists(os.path.join(game, name)):
            os.unlink(os.path.join(game, name))
    for phase in ("input", "output"):
        with open(os.path.join(game, phase + ".zdc"), "w") as f:
            f.write(subprocess.run([turn_tool, "script", phase], cwd=game, stdout=subprocess.PIPE, text=True,
                                   check=True).stdout)
    call = ["--known-hosts", os.path.join(root, "known_hosts"),
            "--password-command", "cat " + sh_quote(password_file), "--log"]
    with open(sshd.log) as f:
        logins = f.read().count("Accepted password for " + PLAYER)

    started = time.monotonic()
    r = unattended(bin_dir, ["--call", "input.zdc"] + call + ["input.log", sshd.url()], game, timeout=400)
    log = open(os.path.join(game, "input.log"), errors="replace").read()
    assert r.returncode == 0, (r.returncode, r.stdout, r.stderr, log)
    for line in ("Welcome aboard, Bob.", "[zdhproxy] Running the input phase with nobody at the keyboard.",
                 "[zdhproxy] The input phase ended (status 0).", "[zdhproxy] The call script ran to its end."):
        assert line in log, (line, log)
    assert "Hit ENTER to begin." not in r.stdout, "the BBS goes to the log only"
    assert os.path.getsize(os.path.join(game, "DATABASE.ZDH")) > 0, "no fresh database"
    planned = subprocess.run([turn_tool, "plan"], cwd=game, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             text=True)
    assert planned.returncode == 0, planned.stderr
    plan = planned.stdout.split()

    r = unattended(bin_dir, ["--call", "output.zdc"] + call + ["output.log", sshd.url()], game, timeout=400)
    log = open(os.path.join(game, "output.log"), errors="replace").read()
    assert r.returncode == 0, (r.returncode, r.stdout, r.stderr, log)
    for line in ("Nobody is at the keyboard: no special commands this time.",
                 "[zdhproxy] The output phase ended (status 0).", "[zdhproxy] The call script ran to its end."):
        assert line in log, (line, log)
    checked = subprocess.run([turn_tool, "check"] + plan, cwd=game, stderr=subprocess.PIPE, text=True)
    assert checked.returncode == 0, checked.stderr + subprocess.run(
        [os.path.join(bin_dir, "zdsim"), "dump", os.path.join(game, "game.zds")], stdout=subprocess.PIPE,
        text=True).stdout

    with open(sshd.log) as f:
        assert f.read().count("Accepted password for " + PLAYER) == logins + 2, "not by the password, twice"
    # The BBS's transcript stars its logon's password: the last call's name, stars, the door.
    typed = subprocess.run([os.path.join(bin_dir, "zdsim"), "transcript", os.path.join(game, "bbs.transcript")],
                           stdout=subprocess.PIPE, check=True).stdout
    assert typed.startswith(b"Bob\r" + b"*" * len(password) + b"\rD\r"), typed[:80]
    for path in [os.path.join(game, name) for name in os.listdir(game)]:
        if os.path.isfile(path):
            with open(path, "rb") as f:
                assert password.encode() not in f.read(), "the password is in " + path
    print("ok a whole turn over ssh with nobody at the keyboard (%.0f s), every order in the game"
          % (time.monotonic() - started))


def case_another_year(bin_dir, sshd, root, password_file):
    """Orders planned for last year (the database of the turn before the game's maintenance):
    the output phase types nothing, and the call ends with the phase's status of its own."""
    game = sshd.game
    zdsim = os.path.join(bin_dir, "zdsim")
    subprocess.run([zdsim, "advance", os.path.join(game, "game.zds")], check=True, stdout=subprocess.DEVNULL)
    database = open(os.path.join(game, "DATABASE.ZDH"), "rb").read()
    state = subprocess.run([zdsim, "dump", os.path.join(game, "game.zds")], stdout=subprocess.PIPE, check=True).stdout
    call = ["--known-hosts", os.path.join(root, "known_hosts"),
            "--password-command", "cat " + sh_quote(password_file), "--log", "year.log"]
    r = unattended(bin_dir, ["--call", "output.zdc"] + call + [sshd.url()], game, timeout=400)
    log = open(os.path.join(game, "year.log"), errors="replace").read()
    assert r.returncode == 10, (r.returncode, r.stderr, log)
    for line in ("these orders were planned for 3012. Run zdhin first. Send them anyway? Y/N N",
                 "No orders were sent; DATABASE.ZDH is as it was.",
                 "The orders are for another year: run the input phase first.",
                 "(phase output): the output phase ended with status 10"):
        assert line in log, (line, log)
    assert open(os.path.join(game, "DATABASE.ZDH"), "rb").read() == database
    after = subprocess.run([zdsim, "dump", os.path.join(game, "game.zds")], stdout=subprocess.PIPE, check=True).stdout
    assert after == state, "the game took something"
    print("ok orders for another year over ssh: nothing typed, status 10")


def password_nowhere(root, password, allowed):
    needle = password.encode()
    for top, _, files in os.walk(root):
        for name in files:
            path = os.path.join(top, name)
            if path in allowed or os.path.islink(path):
                continue
            with open(path, "rb") as f:
                assert needle not in f.read(), "the password is in " + path
    print("ok the password is in no file")


def main():
    global PLAYER, WINDOW
    PLAYER, WINDOW = unused_user_name("zdplayer"), unused_user_name("zdwindow")
    bin_dir = os.path.abspath(sys.argv[1])
    turn_tool = os.path.abspath(sys.argv[2])
    for program in (SSHD, shutil.which("unshare"), shutil.which("tmux"), shutil.which("ssh-keygen")):
        if not program or not os.path.exists(program):
            skip("%s is missing" % program)
    if os.geteuid() != 0:
        skip("an sshd with accounts of its own needs root")
    if subprocess.run(["unshare", "--mount", "true"], stderr=subprocess.DEVNULL).returncode != 0:
        skip("this machine gives no mount namespace for the sshd's own accounts")
    root = tempfile.mkdtemp(prefix="zdh-ssh-")
    os.chmod(root, 0o755)
    password = "pw-" + secrets.token_hex(8)
    secret_dir = os.path.join(root, "secret")
    os.makedirs(secret_dir, 0o700)
    password_file = os.path.join(secret_dir, "bbs-password")
    with open(os.open(password_file, os.O_WRONLY | os.O_CREAT, 0o600), "w") as f:
        f.write(password + "\n")
    sshd = None
    try:
        sshd = Sshd(root, bin_dir, password)
        subprocess.run([os.path.join(bin_dir, "zdsim"), "new", os.path.join(sshd.game, "game.zds"),
                        "--seed", "5"], check=True)
        with open(os.path.join(sshd.game, "CONFIG.ZDH"), "w") as f:
            f.write("1 2 0 3000 0 3000")
        case_unknown_host_unattended(bin_dir, sshd, root)
        case_changed_host_key(bin_dir, sshd, root, password_file)
        case_terminal(bin_dir, sshd, root, password)
        with open(os.path.join(root, "known_hosts"), "w") as f:
            f.write(sshd.known_line())
        case_window(bin_dir, sshd, root, password_file)
        case_relay(bin_dir, sshd, root, password_file)
        case_wrong_password(bin_dir, sshd, root)
        case_keys(bin_dir, sshd, root)
        case_whole_turn(bin_dir, turn_tool, sshd, root, password, password_file)
        case_another_year(bin_dir, sshd, root, password_file)
        sshd.stop()
        sshd = None
        case_keyboard_interactive(bin_dir, root, password, password_file)
        password_nowhere(root, password, {password_file})
    finally:
        if sshd:
            sshd.stop()
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
