"""What the sandbox attack tests share: the state of a folder tree, to tell
that an attack changed nothing outside the folders a game may write, and the
checks of an attack's answer."""
import hashlib
import os


def tree_state(root, skip):
    """Every path below root (links not followed) with its kind and content digest."""
    state = {}
    for base, dirs, files in os.walk(root, followlinks=False):
        rel_base = os.path.relpath(base, root)
        if any(rel_base == s or rel_base.startswith(s + os.sep) for s in skip):
            dirs[:] = []
            continue
        for name in dirs + files:
            path = os.path.join(base, name)
            rel = os.path.relpath(path, root)
            if rel in skip:
                continue
            if os.path.islink(path):
                state[rel] = "link:" + os.readlink(path)
            elif os.path.isdir(path):
                state[rel] = "dir"
            else:
                with open(path, "rb") as f:
                    state[rel] = hashlib.sha256(f.read()).hexdigest()
    return state


def matches(want, got):
    """Exact, or a prefix when want ends in "...", or for an error the message anywhere after "error: "."""
    got = str(got)
    if want.endswith("..."):
        return got.startswith(want[:-3])
    if want.startswith("error: "):
        return got.startswith("error: ") and want[len("error: "):] in got
    return got == want


def lua_quote(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'
