#!/usr/bin/env python3
"""The lines of a vorn2 saved game, read from the file itself: the name line, a number member
with blanks around "=" and a text one without, a declared global that holds a named object as a
reference, code blocks by text and by reference, a changed list written whole and an unchanged
one left out, the player's room and the current player, an object made by `new` with its
allocator line and check, a virtual room and a virtual object added during play, nested tables
holding a reference to an object, and values that Lua's own `tostring` would not bring back
(infinities, NaN, -0, all the digits of a float, texts with line breaks, quotes and control
characters). Then the file loads, in this run and in a fresh one, and gives every value back;
saving again gives the same lines.

Usage: line_forms.py --narvel PATH. Exit 0 on success, 1 on a failure.
"""
import argparse
import os
import shutil
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "harness"))
from transcript import converse, last  # noqa: E402

GAME = r'''
narvel_version "1.6.0"
main = room { nam = "Hall", dsc = "A hall.", way = { "r2" }, obj = { "apple", "probe", "setter" } }
r2 = room { nam = "Back\nYard", dsc = "A yard.", way = { "main" }, obj = { "stone" } }
apple = obj { nam = "apple", dsc = "An {apple}.", _color = "green", var { hookref = false } }
stone = obj { nam = "stone", dsc = "A {stone}." }
global { target = apple, counter = 0, hook = code "return 1" }
setter = obj { nam = "setter", act = function(s, what)
	if what == "values" then
		local z = 0.0
		apple._color = "red"
		apple._inf, apple._ninf, apple._nan, apple._negz = 1/0, -1/0, 0/0, -z
		apple._third, apple._big = 1/3, 2^60 + 2^8
		apple._text = 'line1\nline2 "q" \\ \r x\0' .. '1y\1z'
		apple.hookref = hook
		apple._bag = { count = 2, inner = { "x", 5 }, friend = stone }
		apple._ripe = true
		counter = 7
	elseif what == "take" then
		take(apple)
	elseif what == "new" then
		local coin = new("obj{nam='coin', _v=1}")
		coin._v = 5
		take(coin)
	elseif what == "virtual" then
		main.way:add(vroom("Back door", "r2"))
		main.obj:add(vobj("pebble", "A {pebble}.", "r2"))
	end
	return "set " .. what
end }
probe = obj { nam = "probe", act = function(s)
	local t = apple._text
	return table.concat({
		"color " .. tostring(apple._color),
		"inf " .. tostring(apple._inf == 1/0 and apple._ninf == -1/0),
		"nan " .. tostring(apple._nan ~= apple._nan),
		"negz " .. tostring(apple._negz == 0 and 1/apple._negz < 0),
		"third " .. tostring(apple._third == 1/3),
		"big " .. tostring(apple._big == 2^60 + 2^8),
		"text " .. tostring(t == 'line1\nline2 "q" \\ \r x\0' .. '1y\1z'),
		"f " .. tostring(apple.hookref() == 1 and hook() == 1),
		"counter " .. tostring(counter),
		"target " .. tostring(target == apple),
		"bag " .. tostring(apple._bag.count == 2 and apple._bag.inner[1] == "x" and apple._bag.inner[2] == 5
			and apple._bag.friend == stone and apple._ripe == true),
		"inv " .. tostring(have(apple) ~= nil),
		"coin " .. tostring(allocator.objects[1] and allocator.objects[1]._v),
		"ways " .. tostring(#main.way),
		"where " .. tostring(deref(me().where)),
		"visits " .. tostring(main.__visited),
	}, ", ")
end }
'''

EXPECTED_STATE = ("color red, inf true, nan true, negz true, third true, big true, text true, f true, "
                  "counter 7, target true, bag true, inv true, coin 5, ways 2, where main, visits 2")

LINES = [
    '-- $Name: Hall$',
    'main["__visited"] = 2',
    'apple["_color"]="red"',
    'apple["_inf"] = 1/0',
    'apple["_ninf"] = -1/0',
    'apple["_nan"] = 0/0',
    'apple["_negz"] = -1/(1/0)',
    'apple["hookref"]=hook',
    'hook=code "return 1"',
    'counter = 7',
    'target = apple',
    'apple["_bag"] = {};',
    'apple["_bag"]["count"] = 2',
    'apple["_bag"]["inner"] = {};',
    'apple["_bag"]["inner"][1]="x"',
    'apple["_bag"]["inner"][2] = 5',
    'apple["_bag"]["friend"] = stone',
    'apple["_ripe"] = true',
    'pl["obj"] = list({});',
    'pl["obj"][1] = apple',
    'pl["obj"][2] = allocator["objects"][1]',
    'pl["obj"]["__modified__"] = true',
    'allocator["objects"][1] = allocator:get("allocator[\\"objects\\"][1]", "obj{nam=\'coin\', _v=1}")',
    'vorn.check_object("allocator[\\"objects\\"][1]", allocator["objects"][1])',
    'allocator["objects"][1]["_v"] = 5',
    'main["way"][2] = vroom("Back door", "r2");',
    'main["obj"][3]  = vobj("pebble","A {pebble}.","r2");',
    'pl.where = "main";',
    'game.pl = "pl"',
]

# A text with a line break is written as the language's quoted form: a backslash, then the break.
TEXT_LINES = 'apple["_text"]="line1\\\nline2 \\"q\\" \\\\ \\013 x\\0001y\\001z"'


def run(narvel, game, saves, commands):
    groups, stderr, _ = converse(narvel, game, saves, commands, cwd=game, timeout=60)
    return [last(g) for g in groups[:-1]], stderr


def text_of(answer):
    return (answer.get("text") or "") + " " + str(answer.get("error") or "")


def read(path):
    with open(path, encoding="utf-8", newline="") as f:
        return f.read()


def same_lines(text):
    """The lines of a save in an order of their own (the order of members is not fixed), without
    what the sound module keeps of the music, which a load itself sets."""
    return sorted(x for x in text.split("\n") if not x.startswith(('game["_music', 'game["_sound')))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--narvel", required=True)
    opts = parser.parse_args()
    opts.narvel = os.path.abspath(opts.narvel)
    root = tempfile.mkdtemp(prefix="narvel-v2-lines-")
    failures = []
    try:
        game, saves = os.path.join(root, "game"), os.path.join(root, "saves")
        os.makedirs(game)
        os.makedirs(saves)
        with open(os.path.join(game, "main.lua"), "w", encoding="utf-8") as f:
            f.write(GAME)
        a, b, c, yard = (os.path.join(saves, n) for n in ("a", "b", "c", "yard"))
        answers, _ = run(opts.narvel, game, saves, [
            "go r2", "save " + yard, "go main", "act setter,values", "act setter,take", "act setter,new",
            "act setter,virtual", "save " + a, "act probe", "load " + a, "save " + b, "act probe"])
        for i, ans in enumerate(answers):
            if ans.get("error"):
                failures.append("answer %d: error %r" % (i, ans["error"]))
        if EXPECTED_STATE not in text_of(answers[9]):
            failures.append("state before the load: %r" % text_of(answers[9]))
        if EXPECTED_STATE not in text_of(answers[12]):
            failures.append("state after the load: %r" % text_of(answers[12]))
        saved = read(a)
        lines = saved.split("\n")
        for want in LINES:
            if want not in lines:
                failures.append("missing line %r" % want)
        if TEXT_LINES not in saved:
            failures.append("the text member is not in its quoted form: %r" % [x for x in lines if "_text" in x])
        if any(x.startswith('r2["obj"]') for x in lines):
            failures.append("the unchanged list of r2 was written: %r" % [x for x in lines if x.startswith('r2["obj"]')])
        if read(yard).split("\n")[0] != "-- $Name: Back\\nYard$":
            failures.append("name line of a two-line room name: %r" % read(yard).split("\n")[0])
        if same_lines(read(b)) != same_lines(saved):
            failures.append("a save after a load differs:\n%s" % "\n".join(
                sorted(set(same_lines(read(b))) ^ set(same_lines(saved)))))
        if any(n != "a" and n != "b" and n != "yard" for n in os.listdir(saves) if not n.endswith(".log")):
            failures.append("files left in the save folder: %r" % os.listdir(saves))

        # a fresh run loads it and saves it the same way again
        answers, _ = run(opts.narvel, game, saves, ["load " + a, "save " + c, "act probe"])
        if EXPECTED_STATE not in text_of(answers[3]):
            failures.append("state in a fresh run: %r" % text_of(answers[3]))
        if same_lines(read(c)) != same_lines(saved):
            failures.append("a save in a fresh run differs:\n%s" % "\n".join(
                sorted(set(same_lines(read(c))) ^ set(same_lines(saved)))))
    finally:
        shutil.rmtree(root, ignore_errors=True)
    for f in failures:
        print("FAIL " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
