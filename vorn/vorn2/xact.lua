-- The "xact" module: links bound to code, and links to any object from any
-- text. A link is {TARGET|TEXT} or {TARGET(A1,A2)|TEXT}; {TEXT} alone links
-- to the object whose description holds it. Below interface level 1.2.2 the
-- delimiter is ":" in place of "|".
--
-- Members defined here: xact, xdsc, xroom (globals), the global code link
-- `xwalk` (from 1.6.3), vorn.xlinks(text, holder) (the link resolution).
-- Every object made after this module loads resolves links in its own
-- descriptions (its `xref`), and the scene formatting `vorn.fmt` resolves
-- those of every other text.
local vorn = vorn
local type, tostring, ipairs, select = type, tostring, ipairs, select
local sub, find, gmatch, concat = string.sub, string.find, string.gmatch, table.concat
local getinfo = vorn.getinfo

-- The runtime's folder: frames of its files are not the game's.
local RUNTIME = (getinfo(1, "S").source:match("^@(.*)[/\\][^/\\]*$"))

local function game_on_stack()
	local level = 3
	while true do
		local info = getinfo(level, "S")
		if not info then
			return false
		end
		local src = info.source or ""
		if info.what ~= "C" and info.what ~= "tail" and src ~= "=(tail call)" and sub(src, 1, 6) ~= "=boot/"
			and not (sub(src, 1, 1) == "@" and ((RUNTIME and sub(src, 2, #RUNTIME + 2) == RUNTIME .. "/")
				or find(src, "host[/\\]boot[/\\]"))) then
			return true
		end
		level = level + 1
	end
end

-- Raised at the game's line that caused the formatting; when the runtime
-- formats on its own (the screen after a command), no line of its own is
-- named, which would only mislead the author.
local function err(msg)
	if game_on_stack() then
		vorn.err(msg)
	end
	error(msg, 0)
end

local function delim()
	if vorn.api_atleast(1, 2, 2) then
		return vorn.delim
	end
	return ":"
end

-- The target of a link by name: what the current room holds, then any
-- reference (a global name or expression), no function being called.
local function lookup(name)
	local r = vorn.here()
	local found
	if isObject(r) then
		if vorn.api_atleast(1, 6, 3) then
			found = r:srch(name)
		elseif isList(r.obj) then
			found = r.obj:srch(name)
		end
	end
	if found == nil then
		found = vorn.ref(name, true)
	end
	return found
end

-- The inner text of a link split at every unescaped delimiter; an escaped
-- one is the delimiter itself, an unescaped "{" is dropped.
local function split(inner, d)
	local pieces, cur = {}, {}
	local p, n, dn = 1, #inner, #d
	while p <= n do
		local c = sub(inner, p, p)
		if c == "\\" and sub(inner, p + 1, p + dn) == d then
			cur[#cur + 1] = d
			p = p + 1 + dn
		elseif c == "\\" then
			cur[#cur + 1] = sub(inner, p, p + 1)
			p = p + 2
		elseif sub(inner, p, p + dn - 1) == d then
			pieces[#pieces + 1] = concat(cur)
			cur = {}
			p = p + dn
		elseif c == "{" then
			p = p + 1
		else
			cur[#cur + 1] = c
			p = p + 1
		end
	end
	pieces[#pieces + 1] = concat(cur)
	return pieces
end

local function link(inner, holder)
	local d = delim()
	local pieces = split(inner, d)
	local target, text
	local args = {}
	if #pieces > 1 then
		local o = pieces[1]
		text = concat(pieces, d, 2)
		local open = find(o, "(", 1, true)
		if open then
			for a in gmatch(sub(o, open + 1), "[^,()]+") do
				args[#args + 1] = a
			end
			o = sub(o, 1, open - 1)
		end
		if o == "" then
			if holder == nil then
				err("Empty link: " .. inner)
			end
			target = holder
		else
			target = lookup(o)
		end
	else
		if holder == nil then
			err("Wrong link: " .. inner)
		end
		target = holder
		text = pieces[1]
	end
	target = vorn.ref(target, true)
	return vorn.xref(text, target, vorn.unpack(args, 1, #args)) or text
end

-- The closing brace of the link opened at i: the next one not escaped.
local function closing(s, i)
	while true do
		local m = find(s, "[\\}]", i)
		if not m then
			return nil
		end
		if sub(s, m, m) == "}" then
			return m
		end
		i = m + 2
	end
end

-- Every link of the text replaced by its rendered form. Escaped braces are
-- left for the formatting to unescape; unmatched braces stay as they are.
local function xlinks(s, holder)
	if type(s) ~= "string" then
		return nil
	end
	if not find(s, "{", 1, true) then
		return s
	end
	local out, i, n = {}, 1, #s
	while i <= n do
		local j = find(s, "[\\{]", i)
		if not j then
			out[#out + 1] = sub(s, i)
			break
		end
		out[#out + 1] = sub(s, i, j - 1)
		if sub(s, j, j) == "\\" then
			out[#out + 1] = sub(s, j, j + 1)
			i = j + 2
		else
			local close = closing(s, j + 1)
			if not close then
				out[#out + 1] = sub(s, j)
				break
			end
			out[#out + 1] = link(sub(s, j + 1, close - 1), holder)
			i = close + 1
		end
	end
	return concat(out)
end
vorn.xlinks = xlinks

local function object_xref(self, s)
	if type(s) ~= "string" then
		return nil
	end
	if not isObject(self) then
		return s
	end
	return xlinks(s, self)
end

vorn.obj = vorn.hook(vorn.obj, function(f, v, ...)
	local o = f(v, ...)
	if type(o) == "table" then
		o.xref = object_xref
	end
	return o
end)

vorn.fmt = vorn.hook(vorn.fmt, function(f, ...)
	local parts = {}
	for i = 1, select("#", ...) do
		local v = select(i, ...)
		if type(v) == "string" then
			parts[#parts + 1] = xlinks(v, nil)
		end
	end
	if #parts == 0 then
		return f(nil)
	end
	local s = concat(parts):gsub("\\([{}])", "%1")
	return f(s)
end)

-- code links

local function xact_save(self, n, h, need)
	if need then
		local a = vorn.tostring(self.act)
		if a == nil then
			error("Can not save xact: " .. tostring(n), 0)
		end
		h:write(n .. " = xact(" .. vorn.tostring(tostring(self.nam)) .. ", " .. a .. ");\n")
	end
	vorn.save_state_members(h, self, n)
end

function xact(n, f)
	if type(n) == "table" and f == nil then
		n, f = n[1], n[2]
	end
	if type(n) ~= "string" then
		err("Wrong parameter to xact.")
	end
	local v = { nam = n, xaction_type = true, act = f, save = xact_save }
	if vorn.api_atleast(1, 6, 3) then
		v.disp = false
	end
	return vorn.obj(v)
end

local function xdsc_save(self, n, h, need)
	if need then
		h:write(n .. " = xdsc(" .. vorn.tostring(tostring(self.disp)) .. ");\n")
	end
	vorn.save_state_members(h, self, n)
end

function xdsc(n)
	if n ~= nil and type(n) ~= "string" then
		err("Wrong parameter to xdsc.")
	end
	return vorn.obj {
		nam = true,
		disp = n or "xdsc",
		dsc = function(self)
			return vorn.call(vorn.here(), self.disp)
		end,
		save = xdsc_save,
	}
end

function xroom(t)
	local r = vorn.room(t)
	local look = r.look
	r.look = function(self, ...)
		local a = vorn.call(self, "xdsc")
		local b = look(self, ...)
		if type(a) ~= "string" then
			return b
		end
		if type(b) ~= "string" then
			return a
		end
		return a .. " " .. b
	end
	return r
end

if vorn.api_atleast(1, 6, 3) then
	xwalk = xact("xwalk", vorn.code "vorn.walk(arg1)")
	xwalk.system_type = true
end
