#!/usr/bin/env python3
"""The bytes a game received against the steps of `zdhinout preview --json`, step by step.

Usage: previewmatch.py PREVIEW.json RECEIVED

Each step's "dialogue" is its pattern: strings typed as they stand, the number the game gave a
new fleet ({"number": K}, the same wherever it stands), a speed within the game's maximum
({"speed": N}: " S\\r", S from 1 to N) and the game's questions ({"question": ...}: one of their
answers, again while an answer says so); a step with "leftOut" may be missing, one with "givenAgain" come twice. Every way through the questions is followed. Prints
where each step began, or the first step the bytes leave, and exits 1 then.
"""
import json
import re
import sys

DIGITS = re.compile(rb"[0-9]+")


class Received:
    def __init__(self, data):
        self.data = data

    def parts(self, parts, at, env):
        """The (end, numbers) pairs `parts` can reach from `at`."""
        ways = {(at, env)}
        for part in parts:
            ways = {w for pos, e in ways for w in self.part(part, pos, e)}
            if not ways:
                break
        return ways

    def part(self, part, pos, env):
        data = self.data
        if isinstance(part, str):
            b = part.encode("latin-1")
            return [(pos + len(b), env)] if data.startswith(b, pos) else []
        if "number" in part:
            known = dict(env).get(part["number"])
            if known is not None:
                return [(pos + len(known), env)] if data.startswith(known, pos) else []
            m = DIGITS.match(data, pos)
            if not m:
                return []
            return [(m.end(), tuple(sorted(env + ((part["number"], m.group()),))))]
        if "speed" in part:
            return [(pos + len(b), env) for s in range(1, part["speed"] + 1)
                    for b in [f" {s}\r".encode()] if data.startswith(b, pos)]
        if "question" in part:
            most = part.get("most", 1)
            ends, seen = set(), set()
            frontier = [(pos, env, 0)]
            while frontier:
                q, e, times = frontier.pop()
                if (q, e, times) in seen:
                    continue
                seen.add((q, e, times))
                for a in part["answers"]:
                    for r, e2 in self.parts(a["then"], q, e):
                        if not a["again"]:
                            ends.add((r, e2))
                        elif r > q and (most == 0 or times < most):
                            frontier.append((r, e2, times + 1))
            return list(ends)
        raise ValueError(f"unknown part {part!r}")


def match(preview, data):
    """(True, starts) when the bytes are the steps' from first to last, starts[i] where step i
    began on one way; else (False, (step index, farthest offset reached))."""
    received = Received(data)
    ways = {(0, ()): []}
    for i, step in enumerate(preview["orders"]):
        nxt = {}
        for (pos, env), starts in ways.items():
            once = received.parts(step["dialogue"], pos, env)
            if "givenAgain" in step:
                once |= {w for p, e in once for w in received.parts(step["dialogue"], p, e)}
            for w in once:
                nxt.setdefault(w, starts + [pos])
            if "leftOut" in step:
                nxt.setdefault((pos, env), starts + [pos])
        if not nxt:
            return False, (i, max(p for p, _ in ways))
        ways = nxt
    for (pos, _), starts in ways.items():
        if pos == len(data):
            return True, starts + [pos]
    return False, (len(preview["orders"]), max(p for p, _ in ways))


def main():
    preview = json.load(open(sys.argv[1]))
    data = open(sys.argv[2], "rb").read()
    ok, where = match(preview, data)
    if ok:
        print("the game received the preview's steps:",
              " ".join(str(s) for s in where))
        return 0
    i, far = where
    if i < len(preview["orders"]):
        step = preview["orders"][i]
        print(f"step {i} ({step['kind']}: {step['words']}) said {step['keys']!r}; the game "
              f"received {data[far:far + 60]!r} at byte {far}", file=sys.stderr)
    else:
        print(f"the game received {len(data) - far} bytes after the last step: "
              f"{data[far:far + 60]!r}", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
