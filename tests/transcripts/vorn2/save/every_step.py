#!/usr/bin/env python3
"""A vorn2 game that walks, takes, makes objects with `new`, keeps declared variables and globals
made during play, runs a life object, acts through code links with arguments, switches to another
game file with the forget flag and adds one without it, is saved after every step. A fresh run of
narvel then loads each save: the load shows the screen that step showed, and the state (asked
through a host query, which changes nothing) is the one the step left. Saving a loaded game again
gives the same lines. Then the game's texts change and the last save still loads.

Usage: every_step.py --narvel PATH. Exit 0 on success, 1 on a failure.
"""
import argparse
import os
import shutil
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "harness"))
from transcript import converse, last  # noqa: E402

PROBE = r'''
-- the state as one text, for the host query "state"
function narvel.state()
	local inv = {}
	for _, o in opairs(me().obj) do inv[#inv + 1] = tostring(o.nam) .. (o._v and ("=" .. o._v) or "") end
	local lifes = {}
	for _, o in opairs(game.lifes) do lifes[#lifes + 1] = tostring(o.nam) end
	return table.concat({
		"room " .. tostring(here().nam), "inv " .. table.concat(inv, ","), "time " .. tostring(game._time),
		"score " .. tostring(rawget(_G, "score")), "_found " .. tostring(rawget(_G, "_found")),
		"ticks " .. tostring(rawget(_G, "ticker") and ticker._ticks),
		"lifes " .. table.concat(lifes, ","), "visits " .. tostring(visits(here())),
		"extra " .. tostring(rawget(_G, "bonus") ~= nil),
	}, "; ")
end
'''

MAIN = PROBE + r'''
narvel_version "1.6.3"
require "xact"
global { score = 0 }
main = room { nam = "Hall", dsc = "A hall. {xwalk(garden)|To the garden}.", way = { "garden" },
	obj = { "apple", xact("count", code [[score = score + tonumber(arg1); p("Score " .. score .. ".")]]),
		xact("play", code [[gamefile("lesson.lua", true)]]) },
	xdsc = "Count {count(2)|two}." }
garden = room { nam = "Garden", dsc = "A garden.", way = { "main" }, obj = { "ticker",
	obj { nam = "stone", dsc = "A {stone}.", tak = "You take the stone." } } }
apple = obj { nam = "apple", dsc = "An {apple}.", tak = "Taken.", var { bites = 0 } }
ticker = obj { nam = "ticker", dsc = "A {ticker}.", _ticks = 0,
	act = function(s) lifeon(s) return "It starts." end,
	life = function(s) s._ticks = s._ticks + 1 return "Tick " .. s._ticks .. "." end }
maker = xact("maker", function(s, v)
	local coin = new("obj{nam='coin', dsc='A {coin}.'}")
	coin._v = tonumber(v)
	take(coin)
	_found = (_found or 0) + 1
	return "A coin of " .. v .. "."
end)
'''

LESSON = PROBE + r'''
main = room { nam = "Lesson", dsc = "Lesson one. {more|More}.", obj = { "ball",
	xact("more", code [[gamefile("extra.lua"); p "Extra."]]) } }
ball = obj { nam = "ball", dsc = "A {ball}.", _kicks = 0,
	act = function(s) s._kicks = s._kicks + 1 return "Kick " .. s._kicks .. "." end }
'''

EXTRA = r'''
bonus = obj { nam = "bonus", dsc = "A {bonus}.", act = "Bonus!" }
main.obj:add(bonus)
'''

STEPS = ["act count,3", "act apple", "act xwalk,garden", "act ticker", "act stone", "act maker,5",
         "go main", "act maker,7", "act count,1", "act play", "act ball", "act more", "act ball", "act bonus"]


def run(narvel, game, saves, commands):
    groups, stderr, _ = converse(narvel, game, saves, commands, cwd=game, timeout=120)
    return [last(g) for g in groups[:-1]], stderr


def write(game, name, text):
    with open(os.path.join(game, name), "w", encoding="utf-8") as f:
        f.write(text)


def result(answer):
    r = answer.get("result") or [None]
    return r[0]


def lines(path):
    with open(path, encoding="utf-8") as f:
        return sorted(x for x in f.read().split("\n") if not x.startswith(('game["_music', 'game["_sound')))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--narvel", required=True)
    opts = parser.parse_args()
    narvel = os.path.abspath(opts.narvel)
    root = tempfile.mkdtemp(prefix="narvel-v2-steps-")
    failures = []
    try:
        game, saves = os.path.join(root, "game"), os.path.join(root, "saves")
        os.makedirs(game)
        os.makedirs(saves)
        write(game, "main.lua", MAIN)
        write(game, "lesson.lua", LESSON)
        write(game, "extra.lua", EXTRA)
        requests = []
        for i, step in enumerate(STEPS):
            requests += [step, '{"query": "state"}', "save " + os.path.join(saves, "s%d" % i)]
        answers, stderr = run(narvel, game, saves, requests)
        screens, states = [], []
        for i, step in enumerate(STEPS):
            a, q, s = answers[1 + 3 * i: 4 + 3 * i]
            for what, ans in (("step", a), ("state", q), ("save", s)):
                if ans.get("error"):
                    failures.append("%s %r: error %r" % (what, step, ans["error"]))
            screens.append(a.get("text"))
            states.append(result(q))

        requests = []
        for i in range(len(STEPS)):
            requests += ["load " + os.path.join(saves, "s%d" % i), '{"query": "state"}',
                         "save " + os.path.join(saves, "again%d" % i)]
        answers, _ = run(narvel, game, saves, requests)
        for i, step in enumerate(STEPS):
            load, q, _ = answers[1 + 3 * i: 4 + 3 * i]
            if load.get("error"):
                failures.append("load after %r: error %r" % (step, load["error"]))
            if load.get("text") != screens[i]:
                failures.append("load after %r: screen %r, the step showed %r" % (step, load.get("text"), screens[i]))
            if result(q) != states[i]:
                failures.append("load after %r: state %r, the step left %r" % (step, result(q), states[i]))
            if lines(os.path.join(saves, "again%d" % i)) != lines(os.path.join(saves, "s%d" % i)):
                failures.append("save after loading the step %r differs" % step)

        # the game's texts change; the saves still load, and the state is the saved one
        write(game, "lesson.lua", LESSON.replace("Lesson one.", "Lesson one, revised."))
        write(game, "main.lua", MAIN.replace("A hall.", "A bright hall."))
        last_save, mid_save = os.path.join(saves, "s%d" % (len(STEPS) - 1)), os.path.join(saves, "s6")
        answers, _ = run(narvel, game, saves, ["load " + last_save, '{"query": "state"}', "look",
                                               "load " + mid_save, '{"query": "state"}', "look"])
        if result(answers[2]) != states[-1] or "revised" not in (answers[3].get("text") or ""):
            failures.append("changed texts, last save: %r / %r" % (result(answers[2]), answers[3].get("text")))
        if result(answers[5]) != states[6] or "A bright hall." not in (answers[6].get("text") or ""):
            failures.append("changed texts, save in the hall: %r / %r" % (result(answers[5]), answers[6].get("text")))
    finally:
        shutil.rmtree(root, ignore_errors=True)
    for f in failures:
        print("FAIL " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
