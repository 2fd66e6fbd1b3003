#!/usr/bin/env python3
"""zdhproxy in relay mode in a real terminal of 80 x 25, as a player sees its console: the
command for the helper's line stands whole on a row of its own, to be copied; when the BBS
hangs up, the console says so once.

Usage: tmux_relay_console.py BIN_DIR
"""
import os
import shutil
import stat
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "planner"))
from tmux_e2e import Session, sh_quote  # noqa: E402


def main():
    bin_dir = os.path.abspath(sys.argv[1])
    workdir = tempfile.mkdtemp(prefix="zdh-relay-")
    sim = None
    try:
        subprocess.run([os.path.join(bin_dir, "zdsim"), "new", "game.zds"], cwd=workdir, check=True)
        sim = subprocess.Popen([os.path.join(bin_dir, "zdsim"), "serve", "game.zds", "--tcp", "0",
                                "--telnet"], cwd=workdir,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        address = sim.stdout.readline().decode().strip()
        assert address.startswith("tcp:"), address
        # The pane stays after the gateway, for its last words to be read.
        runner = os.path.join(workdir, "gateway.sh")
        with open(runner, "w") as f:
            f.write("#!/bin/sh\n%s --listen 0 %s\necho \"gateway status $?\"\nread answer\n"
                    % (sh_quote(os.path.join(bin_dir, "zdhproxy")), sh_quote(address[4:])))
        os.chmod(runner, 0o755)

        with Session(runner, workdir, "relay", env={"LC_ALL": "C.UTF-8"}) as s:
            rows = s.wait_text("Ctrl-C hangs up.")
            commands = [r.rstrip() for r in rows if r.startswith("export ZDH_COM2=")]
            assert len(commands) == 1, "\n".join(rows)
            path = commands[0][len("export ZDH_COM2=unix:"):]
            assert stat.S_ISSOCK(os.stat(path).st_mode), "\n".join(rows)

            sim.kill()  # the BBS hangs up
            sim.wait()
            sim = None
            rows = s.wait_text("gateway status 4")
            said = [r for r in rows if "hung up" in r.lower()]
            assert said == ["zdhproxy: the BBS hung up."], "\n".join(rows)
            s.keys("Enter")
            assert s.wait_exit() == 0
    finally:
        if sim is not None:
            sim.kill()
            sim.wait()
        shutil.rmtree(workdir, ignore_errors=True)
    print("ok relay console in a terminal")


if __name__ == "__main__":
    main()
