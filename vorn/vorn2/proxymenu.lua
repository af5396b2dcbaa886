-- Menus of verbs in the inventory panel of a vorn2 game. The player's own
-- list holds verb entries (Examine, Take, Use ...); the things the player
-- carries move to a list of their own, `inventory` of the player (the
-- global `inv`, and the list that take, drop and have work on). Clicking an
-- object verb opens it: under it stand proxies of the things it applies to
-- (carried, in the room, its ways); clicking a proxy, or using one proxy on
-- another, performs the verb by calling handlers named after it:
-- before_VERB of the game, VERB of the thing, after_VERB of the game, and
-- VERB of the game when nothing answered. One verb is open at a time.
--
--   obj_menu(name, verb, scene, inventory, ways)
--   use_menu(name, verb, used verb, single-use verb, scene, inventory, only if carrying)
--   act_menu(name, verb)                 calls VERB of the game
--   vorn.obj_proxy(o, verb, use mode, used verb, single-use verb)
--   vorn.proxy_fill_objs(entry, list, verb, use mode, used verb, single-use verb)
--   vorn.menu_prefix                     put before every proxy's name
local vorn = vorn
local type, tostring, rawget, tonumber = type, tostring, rawget, tonumber
local call = vorn.call

vorn.menu_prefix = "\194\160\194\160\194\160"

local function is_proxy(o)
	return type(o) == "table" and o.proxy_type == true
end

local function enabled(o)
	return type(o) == "table" and not isDisabled(o)
end

------------------------------------------------------------------------
-- The carried objects

local function inventory_of(p)
	if type(p) ~= "table" then
		return nil
	end
	if not isList(p.inventory) then
		p.inventory = vorn.list {}
	end
	return p.inventory
end

vorn.inventory = function()
	return inventory_of(vorn.me())
end

function inv()
	return vorn.inventory()
end

local function carried(o)
	local l = vorn.inventory()
	return l ~= nil and l:look(o) ~= nil
end

------------------------------------------------------------------------
-- The handler chain

local function answered(a, s)
	return a == true or type(a) == "string" or s == true
end

local function refused(a, s)
	return a == false or s == false
end

local function join(acc, a)
	if type(a) ~= "string" then
		return acc
	end
	if acc == nil then
		return a
	end
	return acc .. " " .. a
end

-- A click on a proxy: the verb on its object alone.
local function proxy_click(self)
	local verb = self.pact
	if self.use_mode then
		verb = self.useit_act
	end
	if type(verb) ~= "string" then
		return
	end
	local o = self.pobj
	local any = false
	local a, s = call(game, "before_" .. verb, o)
	if refused(a, s) then
		return type(a) == "string" and a or nil
	end
	local text = join(nil, a)
	any = any or answered(a, s)
	a, s = call(o, verb)
	text = join(text, a)
	if refused(a, s) then
		return text, any or nil
	end
	if answered(a, s) then
		any = true
		a, s = call(game, "after_" .. verb, o)
		text = join(text, a)
		any = any or answered(a, s)
	end
	if text == nil and not any then
		a, s = call(game, verb, o)
		return a, answered(a, s) or nil
	end
	return text, any or nil
end

-- Proxy self used on proxy w: the verb on both objects. The status is
-- always false, so that w's own `used` is not asked after it.
local function proxy_use(self, w)
	if not is_proxy(w) then
		return nil, false
	end
	local verb = self.pact
	local o, on = self.pobj, w.pobj
	local a, s = call(game, "before_" .. verb, o, on)
	if refused(a, s) then
		return type(a) == "string" and a or nil, false
	end
	local text = join(nil, a)
	local any = answered(a, s)
	a, s = call(o, verb, on)
	text = join(text, a)
	if refused(a, s) then
		return text, false
	end
	local acted = answered(a, s)
	if not acted and a == nil and type(self.used_act) == "string" then
		a, s = call(on, self.used_act, o)
		text = join(text, a)
		if refused(a, s) then
			return text, false
		end
		acted = answered(a, s)
	end
	if acted then
		any = true
		a, s = call(game, "after_" .. verb, o, on)
		text = join(text, a)
		if refused(a, s) then
			return text, false
		end
	end
	if text == nil and not any then
		return (call(game, verb, o, on)), false
	end
	return text, false
end

local function proxy_save(self, n, h, need)
	if need then
		local l = vorn.tostring
		h:write(n .. " = vorn.obj_proxy(" .. (l(self.pobj) or "nil") .. ", " .. (l(self.pact) or "nil") .. ", "
			.. (l(self.use_mode) or "nil") .. ", " .. (l(self.used_act) or "nil") .. ", "
			.. (l(self.useit_act) or "nil") .. ");\n")
	end
	vorn.savemembers(h, self, n, false)
end

vorn.obj_proxy = vorn.both(function(o, act, use_mode, used_act, useit_act)
	local real = vorn.ref(o) or o
	local name = vorn.dispof(real)
	if name == nil then
		name = true
	else
		name = tostring(name)
		if carried(real) then
			name = txtem(name) or name
		end
		name = vorn.menu_prefix .. name
	end
	local v = {
		nam = name,
		proxy_type = true,
		pobj = real,
		pact = act,
		use_mode = use_mode,
		used_act = used_act,
		useit_act = useit_act,
		inv = proxy_click,
		save = proxy_save,
	}
	if use_mode then
		v.use = proxy_use
		return obj(v)
	end
	return menu(v)
end)

-- Proxies for the enabled objects of the list and, below each one that is
-- no room, for what it holds; never for phrases, proxies, status objects or
-- the entry itself.
local function fill(entry, l, act, use_mode, used_act, useit_act)
	if not isList(l) then
		return false
	end
	local added = false
	for _, v in vorn.opairs(l) do
		local o = vorn.member_of(v)
		if isObject(o) and enabled(o) and o ~= entry and not isPhrase(o) and not is_proxy(o)
			and not isStatus(o) then
			entry.obj:add(vorn.obj_proxy(o, act, use_mode, used_act, useit_act))
			added = true
			if not isRoom(o) then
				if fill(entry, o.obj, act, use_mode, used_act, useit_act) then
					added = true
				end
			end
		end
	end
	return added
end

vorn.proxy_fill_objs = vorn.both(fill)

------------------------------------------------------------------------
-- Verb entries

local function renumber()
	local p = vorn.me()
	if type(p) == "table" then
		vorn.obj_tag(p, tonumber(rawget(_G, "MENU_TAG_ID")) or 0)
	end
end

-- Closing a verb empties it, so a verb that another one closed shows no
-- proxies of its own any more.
local function close(entry)
	entry._state = false
	entry.obj:zap()
end

local function gen(self)
	self.obj:zap()
	local act, use_mode = self.pact, self.use_mode
	local added = false
	if self.fill_inv then
		added = fill(self, vorn.inventory(), act, use_mode, self.used_act, self.useit_act)
	end
	local room = vorn.here()
	if not (self.fill_ifhave and not added) and self.fill_scene and type(room) == "table" then
		fill(self, room.obj, act, use_mode, self.used_act, self.useit_act)
	end
	if self.fill_way and type(room) == "table" then
		fill(self, room.way, act, use_mode, self.used_act, self.useit_act)
	end
	local p = vorn.me()
	if type(p) == "table" then
		for _, v in vorn.opairs(p.obj) do
			local o = vorn.member_of(v)
			if o ~= self and type(o) == "table" and o.action_type and o._state then
				close(o)
			end
		end
	end
	renumber()
end

local function toggle(self)
	if self._state then
		close(self)
		renumber()
	else
		self._state = true
		self:gen()
	end
	return nil, true
end

local function verb_name(self)
	local n = txtnb(tostring(self.nam)) or tostring(self.nam)
	if self._state then
		return txtu(n) or n
	end
	return n
end

local function check_verb(v)
	if v == nil then
		return
	end
	local null = rawget(_G, "null")
	if type(null) == "table" and null[v] ~= nil then
		vorn.err(vorn.quote(tostring(v)) .. "is a reserved handler. Do not use it.")
	end
end

local function object_verb(name, act, fields)
	if type(act) ~= "string" then
		vorn.err("Wrong parameter to proxy_menu.")
	end
	check_verb(act)
	check_verb(fields.used_act)
	check_verb(fields.useit_act)
	fields.nam = name
	fields.action_type = true
	fields.pact = act
	fields._state = false
	fields.disp = verb_name
	fields.gen = gen
	fields.inv = toggle
	fields.act = toggle
	return menu(fields)
end

function obj_menu(name, act, scene, inventory, ways)
	return object_verb(name, act, {
		fill_scene = scene, fill_inv = inventory, fill_way = ways,
	})
end

function use_menu(name, act, used_act, useit_act, scene, inventory, ifhave)
	return object_verb(name, act, {
		use_mode = true, used_act = used_act, useit_act = useit_act,
		fill_scene = scene, fill_inv = inventory, fill_ifhave = ifhave,
	})
end

function act_menu(name, act)
	return menu {
		nam = name,
		action_type = true,
		pact = act,
		disp = function(self) return txtnb(tostring(self.nam)) or tostring(self.nam) end,
		menu = function(self) return call(game, self.pact) end,
	}
end

------------------------------------------------------------------------
-- The player and the game

-- Before the inventory panel, open verbs follow the room as it is now.
local function player_inv(previous, self, ...)
	for _, v in vorn.opairs(self.obj) do
		local o = vorn.member_of(v)
		if type(o) == "table" and o.action_type and o._state and type(o.gen) == "function" then
			o:gen()
		end
	end
	return previous(self, ...)
end

local function with_menus(p)
	inventory_of(p)
	p.inv = vorn.hook(p.inv, player_inv)
	return p
end

local make_player = vorn.player
vorn.player = function(v)
	return with_menus(make_player(v))
end

local make_pl = vorn.objects.pl
vorn.objects.pl = function()
	return with_menus(make_pl())
end
-- The standard player of this init, made before the module was loaded.
if isPlayer(rawget(_G, "pl")) and not isList(pl.inventory) then
	with_menus(pl)
end

-- A proxy used on a thing that is none, or the other way round, does
-- nothing; two real things are for the usual handlers.
game.onuse = vorn.hook(game.onuse, function(previous, self, a, b, ...)
	if is_proxy(a) ~= is_proxy(b) then
		return false
	end
	return previous(self, a, b, ...)
end)
