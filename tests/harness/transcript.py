#!/usr/bin/env python3
"""Runs transcript tests: a fixture game, the requests sent to `narvel --json`, the expected answers.

The file format is described in docs/internals.md. Exit status: 0 when every file passes, 1 when one
fails, 77 when every file given is marked pending.

The scripted tests beside the transcripts import it for `converse`, the same way of talking to narvel.
"""
import argparse
import json
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

PENDING = 77
# A query of a name no game defines; its answer marks the end of the answers to one request,
# since an input event or a tick may run no command and so answer no line at all.
SYNC = '{"query": "__transcript_sync__"}'
TIMEOUT = 120
REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


class Transcript:
    def __init__(self, path):
        self.path = path
        self.files = {}
        self.options = []
        self.steps = []
        self.stderr = []
        self.pending = None
        self.copies = []
        self._parse()

    def _parse(self):
        section, lines = None, []
        with open(self.path, encoding="utf-8") as f:
            for line in f.read().split("\n"):
                if line.startswith("=== "):
                    self._close(section, lines)
                    section, lines = line[4:].strip(), []
                elif section is not None:
                    lines.append(line)
        self._close(section, lines)

    def _close(self, section, lines):
        if section is None:
            return
        name = section.split(" ", 1)[0]
        if name == "pending":
            self.pending = section[len("pending"):].strip() or "pending"
        elif name == "copy":
            self.copies.append(section[len("copy"):].strip())
        elif name == "options":
            self.options += shlex.split(" ".join(lines))
        elif name == "transcript":
            self.steps += parse_steps(lines)
        elif name == "stderr":
            self.stderr += [l for l in lines if l.strip()]
        else:
            while lines and lines[-1] == "":
                lines.pop()
            self.files[section] = "\n".join(lines) + "\n"


def parse_steps(lines):
    steps = []
    for line in lines:
        if line.startswith(">? ") or line == ">?":
            steps.append({"send": line[3:], "check_text": False, "text": [], "fields": []})
        elif line.startswith("> ") or line == ">":
            steps.append({"send": line[2:], "check_text": True, "text": [], "fields": []})
        elif not steps:
            continue
        elif line.startswith(":: "):
            steps[-1]["fields"].append(parse_field(line[3:]))
        else:
            steps[-1]["text"].append(line)
    return steps


def parse_field(check):
    for op in (" !~ ", " ~ ", " = "):
        if op in check:
            name, value = check.split(op, 1)
            return name.strip(), op.strip(), value.strip()
    raise ValueError("bad field check: " + check)


def substitute(text, places):
    for key, value in places.items():
        text = text.replace(key, value)
    return text


def as_text(value):
    if isinstance(value, str):
        return value
    return json.dumps(value, ensure_ascii=False)


class Run:
    def __init__(self, narvel, transcript):
        self.narvel = narvel
        self.t = transcript
        self.failures = []

    def execute(self):
        root = os.path.realpath(tempfile.mkdtemp(prefix="narvel-tr-"))
        try:
            return self._execute_in(root)
        finally:
            shutil.rmtree(root, ignore_errors=True)

    def _execute_in(self, root):
        game, saves = os.path.join(root, "game"), os.path.join(root, "saves")
        os.makedirs(game)
        os.makedirs(saves)
        places = {"$GAME": game, "$SAVES": saves}
        for folder in self.t.copies:
            shutil.copytree(os.path.join(REPO, folder), game, dirs_exist_ok=True)
        for name, content in self.t.files.items():
            path = os.path.join(game, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(substitute(content, places))
        steps = list(self.t.steps)
        first_is_look = bool(steps) and steps[0]["send"].strip() == "look"
        requests = [substitute(s["send"], places) for s in (steps[1:] if first_is_look else steps)]
        groups, stderr, status = converse(self.narvel, game, saves, requests,
                                          [substitute(o, places) for o in self.t.options], cwd=root)
        if not first_is_look:
            groups = groups[1:]
        for index, step in enumerate(steps):
            answer = groups[index] if index < len(groups) else None
            self._check(step, answer, places)
        for line in self.t.stderr:
            if substitute(line, places) not in stderr:
                self.failures.append("stderr lacks: %r\n--- stderr ---\n%s" % (line, stderr))
        if len(groups) < len(steps):
            self.failures.append("narvel answered %d of %d requests (exit %d)\n--- stderr ---\n%s"
                                 % (len(groups), len(steps), status, stderr[-3000:]))
        return not self.failures

    def _check(self, step, answer, places):
        if answer is None:
            return
        got = last(answer)
        where = "> " + step["send"]
        if step["check_text"]:
            want = substitute("\n".join(step["text"]), places).rstrip("\n")
            have = got.get("text")
            have = "" if have is None else as_text(have).rstrip("\n")
            if have != want:
                self.failures.append("%s\n--- expected text ---\n%s\n--- got ---\n%s\n--- answer ---\n%s"
                                     % (where, want, have, json.dumps(got, ensure_ascii=False)))
        for name, op, value in step["fields"]:
            self._check_field(where, got, name, op, substitute(value, places))

    def _check_field(self, where, got, name, op, value):
        have = got.get(name)
        if op == "=":
            want = json.loads(value)
            ok = have == want
        else:
            ok = (value in ("" if have is None else as_text(have))) == (op == "~")
        if not ok:
            self.failures.append("%s\n--- field %s %s %s ---\ngot: %s\n--- answer ---\n%s"
                                 % (where, name, op, value, json.dumps(have, ensure_ascii=False),
                                    json.dumps(got, ensure_ascii=False)))


def converse(narvel, game, saves, requests, options=(), cwd=None, timeout=TIMEOUT):
    """Runs `narvel --json` once on the game with the requests; answers the answers to each
    request, those to the automatic first "look" first, the standard error and the exit status.
    The last answer is what came after the last sync: empty unless narvel stopped short."""
    # The first sync closes the answer to the automatic first "look".
    stdin = SYNC + "\n" + "".join(r + "\n" + SYNC + "\n" for r in requests)
    args = [narvel, "--json", "--seed", "1", "--savedir", saves] + list(options) + [game]
    with tempfile.TemporaryFile() as err:
        proc = subprocess.run(args, input=stdin.encode("utf-8"), stdout=subprocess.PIPE,
                              stderr=err, timeout=timeout, cwd=cwd)
        err.seek(0)
        stderr = err.read().decode("utf-8", "replace")
    return group_answers(proc.stdout.decode("utf-8", "replace")), stderr, proc.returncode


def last(answer):
    """The line that closes one request's answer (the command's own), or {} for none."""
    return answer[-1] if answer else {}


def group_answers(stdout):
    """Splits the protocol lines into the answers to each request, at the sync answers."""
    groups, current = [], []
    for line in stdout.split("\n"):
        if not line.strip():
            continue
        try:
            obj = json.loads(line)
        except ValueError:
            obj = {"text": None, "error": "not a protocol line: " + line}
        if isinstance(obj, dict) and obj.get("query") == "__transcript_sync__":
            groups.append(current)
            current = []
        else:
            current.append(obj)
    groups.append(current)
    return groups


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--narvel", required=True, help="the narvel executable")
    parser.add_argument("files", nargs="+", help="transcript files")
    opts = parser.parse_args()
    passed = failed = pending = 0
    for path in opts.files:
        t = Transcript(path)
        if t.pending:
            pending += 1
            print("PENDING %s: %s" % (path, t.pending))
            continue
        run = Run(os.path.abspath(opts.narvel), t)
        try:
            ok = run.execute()
        except subprocess.TimeoutExpired:
            ok, run.failures = False, ["narvel did not finish within %d s" % TIMEOUT]
        if ok:
            passed += 1
        else:
            failed += 1
            print("FAIL %s" % path)
            for failure in run.failures:
                print(failure)
                print()
    print("%d passed, %d failed, %d skipped" % (passed, failed, pending))
    if failed:
        return 1
    return PENDING if pending and not passed else 0


if __name__ == "__main__":
    sys.exit(main())
