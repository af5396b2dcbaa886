#!/usr/bin/env python3
"""Each behaviour that switches at an interface level, checked with the same
fixture game just below the level and at it: the modules the directive loads,
lists of names or of objects, the virtual objects' arguments, the allocator's
check, the empty answer, the old global names (installed once), the game's events, and use
with a `used` that says true.

Usage: level_switches.py --narvel PATH. Exit 0 on success, 1 on a failure.
"""
import argparse
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "harness"))
from transcript import converse, last  # noqa: E402

GAME = r'''
narvel_version "%s"
vorn.module_cmd(function(word, args)
	if word == "check" then
		return checks[args[1]](), true
	end
end)
local function try(f, ...)
	local ok, e = pcall(f, ...)
	if ok then return "ok" end
	return (tostring(e):gsub("^[^:]*:%%d+: ", ""))
end
main = room { nam = "main", dsc = "A room.", obj = { "apple", "mute", "knife", "plate" } }
garden = room { nam = "garden", dsc = "A garden." }
apple = obj { nam = "apple", dsc = "An apple.", act = "Crunch." }
mute = obj { nam = "mute", dsc = "A mute.", act = function() end }
knife = obj { nam = "knife", use = function() end }
plate = obj { nam = "plate", used = function() return true end }
game.use = "Nothing happens."
game.onact = function(g, o)
	if o == apple then return "Event." end
end
checks = {}
function checks.modules() return tostring(vorn.object_module == true) .. " " .. vorn.delim end
function checks.members() return type(main.obj[1]) end
function checks.vobj()
	return try(function() assert(vobj("v", "A v.").nam == "v") end)
end
function checks.allocator()
	local o = new [[obj { nam = "made", obj = { "apple" } }]]
	return type(o.obj[1]) .. " " .. tostring(allocator:get(o.key_name, "obj { nam = 'other' }") == o)
end
function checks.compat145() return tostring(rawget(_G, "cctx") == vorn.cctx) .. " " .. tostring(rawget(_G, "clearargs") ~= nil) end
-- Below 1.4.5 the runtime's links go through whatever the global xref holds.
function checks.xref145()
	local old = xref
	xref = function(s) return "X" .. s end
	local r = vorn.xref("a", apple)
	xref = old
	return tostring(r == "Xa")
end
function checks.compat160() return try(goin, garden) end
function checks.compat171()
	return tostring(rawget(_G, "get_savepath") == narvel_savepath) .. " " .. tostring(rawget(_G, "goin") ~= nil)
		.. " " .. tostring(rawget(_G, "call") == vorn.call) .. " " .. tostring(rawget(_G, "readdir") == narvel_readdir)
end
-- The old names are installed once: a second initialisation leaves them alone.
function checks.once()
	call = nil
	game:ini()
	return tostring(rawget(_G, "call"))
end
-- `goto` is an old name only where this Lua lets it name a variable; from 1.7.1 never.
function checks.goto_name()
	local compile = rawget(_G, "loadstring") or load
	local present = rawget(_G, "goto") ~= nil
	if vorn.api_atleast(1, 7, 1) then
		return tostring(not present)
	end
	return tostring(present == (compile("local goto = 1") ~= nil))
end
'''

# (what to send, level just below, level of the switch, text below, text at the level);
# a text of None means the answer's text is null, flag gives the expected flag too.
CASES = [
    ("check modules", "1.1.9", "1.2.0", "false ,", "true |"),
    ("check members", "1.1.9", "1.2.0", "string", "table"),
    ("check vobj", "1.1.9", "1.2.0", "vobj key must be number!", "ok"),
    ("check allocator", "1.2.9", "1.3.0", "string false", "table true"),
    ("act mute", "1.3.4", "1.3.5", ("screen", True), (None, False)),
    ("check compat145", "1.4.4", "1.4.5", "true true", "false false"),
    ("check xref145", "1.4.4", "1.4.5", "true", "false"),
    ("check compat160", "1.5.9", "1.6.0", "ok", "Please, use 'walkin' instead of 'goin'."),
    ("act apple", "1.6.2", "1.6.3", "Crunch.", "Event. Crunch."),
    ("check compat171", "1.7.0", "1.7.1", "true true true true", "false false false false"),
    ("use knife, plate", "1.7.0", "1.7.1", "Nothing happens.", ("screen", True)),
    ("check goto_name", "1.1.6", "1.7.1", "true", "true"),
    ("check once", "1.1.6", "1.7.0", "nil", "nil"),
]


def plain(text):
    """The answer's text without the host's markup, on one line."""
    import re
    if text is None:
        return None
    return re.sub(r"<[^>]*>", "", text).strip()


def matches(answer, want):
    text, flag = answer.get("text"), answer.get("flag")
    if isinstance(want, tuple):
        kind, want_flag = want
        if flag != want_flag:
            return False
        if kind is None:
            return text is None
        return isinstance(text, str)
    return plain(text) is not None and plain(text).split("\n")[0] == want


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--narvel", required=True)
    narvel = parser.parse_args().narvel
    failures = 0
    levels = sorted({c[1] for c in CASES} | {c[2] for c in CASES})
    with tempfile.TemporaryDirectory(prefix="narvel-levels-") as folder:
        results = {}
        for level in levels:
            game = os.path.join(folder, "game-" + level)
            os.makedirs(game)
            with open(os.path.join(game, "main.lua"), "w") as f:
                f.write(GAME % level)
            requests = [c[0] for c in CASES if level in (c[1], c[2])]
            answers, stderr, _ = converse(narvel, game, os.path.join(folder, "saves-" + level), requests)
            for request, answer in zip(requests, answers[1:]):
                results[(level, request)] = last(answer)
        for request, below, at, want_below, want_at in CASES:
            for level, want in ((below, want_below), (at, want_at)):
                got = results.get((level, request), {})
                if matches(got, want):
                    print("ok   %s at %s" % (request, level))
                else:
                    failures += 1
                    print("FAIL %s at %s: wanted %r, got %r" % (request, level, want, got))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
