-- Counts of what the player tried: every act, use, inventory use and walk
-- is counted on the game and on the object it is about (for a walk, the
-- room walked to), whatever came of it. The counts are members named
-- __act_nr, __use_nr, __inv_nr and __walk_nr, saved with the game.
-- Readers: act_count, use_count, inv_count, walk_count:
--   act_count()          the game's count
--   act_count(5)         the game's count, then set to 5
--   act_count(o [, n])   the count of o (an object or its name), then set to n
local vorn = vorn
local type, select, tonumber = type, select, tonumber
local common = require "input_common"

if not vorn.api_atleast(1, 6, 3) then
	vorn.err("Counters module can not run with api version < 1.6.3")
end

local function member(kind)
	return "__" .. kind .. "_nr"
end

local function bump(o, kind)
	if type(o) == "table" then
		local m = member(kind)
		o[m] = (tonumber(o[m]) or 0) + 1
	end
end

local EVENTS = { act = "onact", use = "onuse", inv = "oninv", walk = "onwalk" }

for kind, event in pairs(EVENTS) do
	common.keep_wrapped(event, function(previous, self, what, ...)
		bump(game, kind)
		bump(vorn.ref(what) or what, kind)
		return previous(self, what, ...)
	end)

	_G[kind .. "_count"] = function(...)
		local m = member(kind)
		local n = select("#", ...)
		local first, value = ...
		local o
		if n == 0 then
			return game[m] or 0
		end
		if n == 1 and type(first) == "number" then
			local old = game[m] or 0
			game[m] = first
			return old
		end
		o = vorn.ref(first)
		if type(o) ~= "table" then
			return nil
		end
		local old = o[m] or 0
		if type(value) == "number" then
			o[m] = value
		end
		return old
	end
end
