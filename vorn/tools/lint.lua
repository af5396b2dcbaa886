-- The checks of "narvel lint", run by the host in the state of a game it has
-- just started (in its sandbox, as for playing). It is called with one table:
--   generation     "vorn3" or "vorn2"
--   files          the game's Lua files: { { path = "main3.lua", text = "..." }, ... }
--   runtime_words  the text of the runtime's own files, to tell the handler
--                  names it calls
--   started        false when the game's start raised an error
-- and answers a list of findings { file =, line =, severity =, message = },
-- severity "error" (the game will fail there) or "warning" (most likely a
-- mistake). Nothing here changes the game's world.
local args = ...

local compile = rawget(_G, "narvel_compile") or rawget(_G, "loadstring") or load
local findings = {}

local function report(file, line, severity, message)
	findings[#findings + 1] = { file = file, line = line or 0, severity = severity, message = message }
end

local function is_word(s)
	return type(s) == "string" and s:find("^[%a_][%w_]*$") ~= nil
end

------------------------------------------------------------------------
-- Where a text stands in the game's files

-- The main file first: a place found in it is the likeliest one.
local main_file = args.generation == "vorn3" and "main3.lua" or "main.lua"
table.sort(args.files, function(a, b)
	if (a.path == main_file) ~= (b.path == main_file) then return a.path == main_file end
	return a.path < b.path
end)

local function line_at(text, pos)
	local n = 1
	for _ in text:sub(1, pos - 1):gmatch("\n") do n = n + 1 end
	return n
end

-- The first place in the game's files where `needle` stands as it is.
local function find_in_files(needle)
	for _, f in ipairs(args.files) do
		local at = f.text:find(needle, 1, true)
		if at then return f.path, line_at(f.text, at) end
	end
end

-- How often `name` stands in the game's files as a field, a method or a text
-- (`.name`, `:name`, "name"), not counting its definitions (`name =`).
local function uses_in_files(name)
	local n = 0
	for _, f in ipairs(args.files) do
		local text = f.text
		for _, p in ipairs { "[%.:]" .. name .. "%f[^%w_]", "[\"']" .. name .. "[\"']" } do
			for _ in text:gmatch(p) do n = n + 1 end
		end
	end
	return n
end

------------------------------------------------------------------------
-- Syntax: every file compiles

local compiles = {}
for _, f in ipairs(args.files) do
	local text = f.text:gsub("^\239\187\191", ""):gsub("^#[^\n]*", "")
	local chunk, e = compile(text, "@" .. f.path)
	if chunk then
		compiles[f.path] = true
	else
		local line, message = tostring(e):match(":(%d+): (.*)$")
		report(f.path, tonumber(line), "error", "syntax error: " .. (message or tostring(e)))
	end
end

------------------------------------------------------------------------
-- The names a file reads or writes as globals: a small scanner of the
-- language's tokens that keeps the scopes of locals, parameters and loop
-- variables. Fields (`a.b`, `a:b`, `{ b = 1 }`) and labels are no names.

local KEYWORDS = {}
for w in ([[and break do else elseif end false for function goto if in local nil not or
	repeat return then true until while]]):gmatch("%a+") do KEYWORDS[w] = true end

local function long_bracket(text, i)
	local eq = text:match("^%[(=*)%[", i)
	if not eq then return nil end
	local close = "]" .. eq .. "]"
	local _, e = text:find(close, i + #eq + 2, true)
	return (e or #text) + 1
end

-- Tokens: { kind = "name" | "op" | "value", text =, line = }.
local function tokens(text)
	local out, i, line, n = {}, 1, 1, #text
	local function add(kind, t) out[#out + 1] = { kind = kind, text = t, line = line } end
	while i <= n do
		local c = text:sub(i, i)
		if c == "\n" then
			line, i = line + 1, i + 1
		elseif c:find("%s") then
			i = i + 1
		elseif text:sub(i, i + 1) == "--" then
			local stop = long_bracket(text, i + 2)
			if not stop then stop = (text:find("\n", i, true) or n + 1) end
			for _ in text:sub(i, stop - 1):gmatch("\n") do line = line + 1 end
			i = stop
		elseif c == "[" and long_bracket(text, i) then
			local stop = long_bracket(text, i)
			add("value", "")
			for _ in text:sub(i, stop - 1):gmatch("\n") do line = line + 1 end
			i = stop
		elseif c == '"' or c == "'" then
			local j = i + 1
			while j <= n do
				local d = text:sub(j, j)
				if d == "\\" then
					if text:sub(j + 1, j + 1) == "\n" then line = line + 1 end
					j = j + 2
				elseif d == c or d == "\n" then
					break
				else
					j = j + 1
				end
			end
			add("value", "")
			i = j + 1
		elseif c:find("[%a_]") then
			local w = text:match("^[%w_]+", i)
			add(KEYWORDS[w] and "op" or "name", w)
			i = i + #w
		elseif c:find("%d") or (c == "." and text:sub(i + 1, i + 1):find("%d")) then
			local num = text:match("^0[xX][%x%.]*[pP]?[%+%-]?%x*", i) or text:match("^[%d%.]+[eE][%+%-]?%d+", i)
				or text:match("^[%d%.]+", i)
			add("value", num)
			i = i + #num
		else
			local op = text:match("^%.%.%.", i) or text:match("^[=~<>]=", i) or text:match("^%.%.", i)
				or text:match("^::", i) or text:match("^//", i) or text:match("^<<", i) or text:match("^>>", i) or c
			add("op", op)
			i = i + #op
		end
	end
	return out
end

-- Calls found(name, line) for each name used as a global.
local function free_names(text, found)
	local t = tokens(text)
	local scopes = { { [0] = 0 } }
	local pending = {}      -- names that the next block opener brings into scope
	local brackets = {}     -- "(", "{", "["
	local function declared(name)
		for i = #scopes, 1, -1 do
			if scopes[i][name] then return true end
		end
		return false
	end
	-- A block stands in the bracket stack too, so that inside a function in
	-- a table constructor `x = 1` is a statement, not a key.
	local function open()
		local s = { [0] = #brackets }
		for _, name in ipairs(pending) do s[name] = true end
		pending = {}
		scopes[#scopes + 1] = s
		brackets[#brackets + 1] = "block"
	end
	local function close()
		if #scopes > 1 then
			local depth = scopes[#scopes][0]
			for k = #brackets, depth + 1, -1 do brackets[k] = nil end
			scopes[#scopes] = nil
		end
	end
	local i = 1
	while i <= #t do
		local tok, prev, nxt = t[i], t[i - 1], t[i + 1]
		local w = tok.text
		if tok.kind == "op" then
			if w == "function" then
				-- function a.b:c(x, y): the name, then the parameters
				local j = i + 1
				local method = false
				if t[j] and t[j].kind == "name" then
					if not (prev and prev.text == "local") and not declared(t[j].text) then
						found(t[j].text, t[j].line)
					end
					j = j + 1
					while t[j] and (t[j].text == "." or t[j].text == ":") do
						if t[j].text == ":" then method = true end
						j = j + 2
					end
				end
				if method then pending[#pending + 1] = "self" end
				if t[j] and t[j].text == "(" then
					j = j + 1
					while t[j] and t[j].text ~= ")" do
						if t[j].kind == "name" then pending[#pending + 1] = t[j].text end
						j = j + 1
					end
				end
				open()
				i = j + 1
			elseif w == "local" then
				if nxt and nxt.text == "function" then
					if t[i + 2] then scopes[#scopes][t[i + 2].text] = true end
					i = i + 1
				else
					-- in scope from here on: `local x = x` reading a global x
					-- is not told apart, which costs little
					local j = i + 1
					while t[j] and (t[j].kind == "name" or t[j].text == "," or t[j].text == "<" or t[j].text == ">") do
						if t[j].kind == "name" and t[j - 1].text ~= "<" then scopes[#scopes][t[j].text] = true end
						j = j + 1
					end
					i = j
				end
			elseif w == "for" then
				local j = i + 1
				while t[j] and t[j].text ~= "=" and t[j].text ~= "in" do
					if t[j].kind == "name" then pending[#pending + 1] = t[j].text end
					j = j + 1
				end
				-- the loop's values are read outside its scope
				local held = pending
				pending = {}
				local k = j + 1
				while t[k] and t[k].text ~= "do" do
					local v = t[k]
					if v.kind == "name" and not declared(v.text)
						and not (t[k - 1].text == "." or t[k - 1].text == ":") then
						found(v.text, v.line)
					end
					k = k + 1
				end
				pending = held
				open()
				i = k + 1
			elseif w == "do" or w == "then" or w == "repeat" then
				open()
				i = i + 1
			elseif w == "else" or w == "elseif" then
				close()
				if w == "else" then open() end
				i = i + 1
			elseif w == "end" or w == "until" then
				close()
				i = i + 1
			elseif w == "goto" then
				i = i + 2
			elseif w == "::" then
				i = i + 3
			elseif w == "(" or w == "{" or w == "[" then
				brackets[#brackets + 1] = w
				i = i + 1
			elseif w == ")" or w == "}" or w == "]" then
				brackets[#brackets] = nil
				i = i + 1
			else
				i = i + 1
			end
		elseif tok.kind == "name" then
			local field = prev and (prev.text == "." or prev.text == ":")
			local key = brackets[#brackets] == "{" and nxt and nxt.text == "="
				and prev and (prev.text == "{" or prev.text == "," or prev.text == ";")
			if not field and not key and not declared(w) then
				found(w, tok.line)
			end
			i = i + 1
		else
			i = i + 1
		end
	end
end

------------------------------------------------------------------------
-- vorn3: globals used but never declared

local function vorn3_globals()
	local std = rawget(_G, "vorn")
	local decl = std and std.ref and std.ref("@declare")
	local declared = decl and type(decl.declarations) == "function" and decl.declarations() or {}
	-- names the game's files give a value at their top level declare themselves
	for _, f in ipairs(args.files) do
		if compiles[f.path] then
			local told = {}
			free_names(f.text, function(name, line)
				if rawget(_G, name) ~= nil or declared[name] or told[name] then return end
				told[name] = true
				report(f.path, line, "error", "the global " .. name .. " is used but never declared"
					.. " (declare it with global, declare or const)")
			end)
		end
	end
end

------------------------------------------------------------------------
-- The world: references in texts, ways, objects nobody holds, handlers

-- Words that stand in the runtime's files: the names it can call.
local runtime_words = {}
for w in (args.runtime_words or ""):gmatch("[%a_][%w_]*") do runtime_words[w] = true end

local function handler_typo(where, name)
	if runtime_words[name] or uses_in_files(name) > 0 then return end
	local file, line = find_in_files(name .. " =")
	if not file then file, line = find_in_files(name .. "=") end
	report(file or where.file, line or where.line, "warning", "the handler " .. name .. " of " .. where.name
		.. " is never called by the runtime nor by the game (a misspelt name?)")
end

local function text_reference(where, field, ref, exists)
	if exists(ref) then return end
	local file, line = find_in_files("{" .. ref)
	report(file or where.file, line or where.line, "error", "the text " .. field .. " of " .. where.name
		.. " refers to " .. ref .. ", which is no object")
end

-- The targets of the references in a text: "{target|text}" and
-- "{target(args)|text}"; "{text}" alone names the object itself.
local function references(text, delimiter)
	local out = {}
	for inside in text:gmatch("{([^{}]*)}") do
		local at = inside:find(delimiter, 1, true)
		if at then
			local target = inside:sub(1, at - 1):gsub("^%s+", ""):gsub("%s+$", "")
			target = target:gsub("%(.*$", "")
			if target ~= "" and not target:find("^%$") then out[#out + 1] = target end
		end
	end
	return out
end

local function vorn3_world()
	local std = rawget(_G, "vorn")
	if type(std) ~= "table" or type(std.objects) ~= "table" then return end
	local function where_of(o, name)
		local at = std.declared_at and std.declared_at(o)
		local file, line = (at or ""):match("^(.-):(%d+)$")
		return { file = file or "main3.lua", line = tonumber(line) or 0, name = name }
	end
	local function exists(ref)
		local first = ref:match("^(%S+)")
		if first:find("^@") or first:find("^#") and std.ref(first) then return std.ref(first) ~= nil end
		if tonumber(first) then return std.ref(tonumber(first)) ~= nil end
		return std.ref(first) ~= nil
	end
	local held = {}
	local function hold(list, seen)
		if type(list) ~= "table" then return end
		for _, v in ipairs(list) do
			local o = std.ref(v) or v
			if type(o) == "table" and not seen[o] then
				seen[o] = true
				held[o] = true
				hold(rawget(o, "obj") or (rawget(o, "__ro") or {}).obj, seen)
			end
		end
	end
	local names = {}
	for k, o in pairs(std.objects) do
		if type(o) == "table" then names[#names + 1] = k end
	end
	table.sort(names, function(a, b) return tostring(a) < tostring(b) end)
	for _, k in ipairs(names) do
		local o = std.objects[k]
		if std.is_obj(o, "room") or std.is_obj(o, "player") then
			held[o] = true
			hold(o.obj, {})
		end
	end
	-- a live object lives in the world's list of them
	local game = std.objects.game
	if type(game) == "table" and type(game.lifes) == "table" then hold(game.lifes, {}) end
	for _, k in ipairs(names) do
		local o = std.objects[k]
		local system = type(k) == "string" and (k:find("^[@$]") or k:find("^#"))
		local name = tostring(k)
		if not system and std.is_obj(o) then
			local where = where_of(o, name)
			local ro = rawget(o, "__ro") or {}
			local fields = {}
			for f, v in pairs(ro) do fields[f] = v end
			for f, v in pairs(o) do if type(f) == "string" and not f:find("^__") then fields[f] = v end end
			for f, v in pairs(fields) do
				if type(f) == "string" then
					if type(v) == "string" and v:find("{", 1, true) then
						for _, ref in ipairs(references(v, "|")) do text_reference(where, f, ref, exists) end
					elseif type(v) == "function" and is_word(f) then
						handler_typo(where, f)
					end
				end
			end
			if std.is_obj(o, "room") then
				local ways = ro.way or rawget(o, "way")
				if type(ways) == "table" then
					for _, w in ipairs(ways) do
						if (type(w) == "string" or type(w) == "number") and std.ref(w) == nil then
							local file, line = find_in_files("'" .. tostring(w) .. "'")
							if not file then file, line = find_in_files('"' .. tostring(w) .. '"') end
							report(file or where.file, line or where.line, "error", "a way of " .. name
								.. " leads to " .. tostring(w) .. ", which is no room")
						end
					end
				end
			elseif not held[o] and not std.is_obj(o, "player") and not std.is_obj(o, "world")
				and not std.is_obj(o, "dlg") and not std.is_obj(o, "phrase") and k ~= "game" then
				report(where.file, where.line, "warning", "the object " .. name
					.. " is held by no room, object or player")
			end
		end
	end
end

------------------------------------------------------------------------
-- vorn2: the objects are the globals that hold them

local function vorn2_world()
	local vorn = rawget(_G, "vorn")
	if type(vorn) ~= "table" then return end
	local function is_object(v) return type(v) == "table" and rawget(v, "object_type") ~= nil or type(v) == "table" and v.object_type end
	local objects, names = {}, {}
	for k, v in pairs(_G) do
		if type(k) == "string" and is_object(v) and not v.system_type then
			objects[k] = v
			names[#names + 1] = k
		end
	end
	table.sort(names)
	local by_nam = {}
	for _, k in ipairs(names) do
		local n = rawget(objects[k], "nam")
		if type(n) == "string" then by_nam[n] = true end
	end
	local function ref(v)
		if type(v) == "table" then return v end
		if type(v) == "string" then
			local g = rawget(_G, v)
			if is_object(g) then return g end
			local ok, o = pcall(vorn.ref, v)
			if ok and is_object(o) then return o end
		end
	end
	local function exists(target)
		return ref(target) ~= nil or by_nam[target] == true
	end
	-- objects without a global of their own (code links in a room's list)
	-- are found by their names
	local function names_in(list, seen)
		if type(list) ~= "table" then return end
		for _, v in ipairs(list) do
			local o = ref(v)
			if o and not seen[o] then
				seen[o] = true
				if type(rawget(o, "nam")) == "string" then by_nam[rawget(o, "nam")] = true end
				names_in(rawget(o, "obj"), seen)
			end
		end
	end
	for _, k in ipairs(names) do names_in(rawget(objects[k], "obj"), {}) end
	local function where_of(k)
		local file, line = find_in_files(k .. " =")
		if not file then file, line = find_in_files(k .. "=") end
		return { file = file or "main.lua", line = line or 0, name = k }
	end
	local delimiter = (vorn.api_atleast and not vorn.api_atleast(1, 2, 2)) and ":" or "|"
	local held = {}
	local function hold(list, seen)
		if type(list) ~= "table" then return end
		for _, v in ipairs(list) do
			local o = ref(v)
			if o and not seen[o] then
				seen[o] = true
				held[o] = true
				hold(rawget(o, "obj"), seen)
			end
		end
	end
	for _, k in ipairs(names) do
		local o = objects[k]
		if o.location_type or o.player_type or rawget(o, "way") then
			held[o] = true
			hold(rawget(o, "obj"), {})
			hold(rawget(o, "inv"), {})
		end
	end
	local game = rawget(_G, "game")
	if type(game) == "table" and type(game.lifes) == "table" then hold(game.lifes, {}) end
	for _, k in ipairs(names) do
		local o = objects[k]
		local where = where_of(k)
		local room = o.location_type or rawget(o, "way") ~= nil
		for f, v in pairs(o) do
			if type(f) == "string" then
				if type(v) == "string" and v:find("{", 1, true) then
					for _, target in ipairs(references(v, delimiter)) do text_reference(where, f, target, exists) end
				elseif type(v) == "function" and is_word(f) then
					handler_typo(where, f)
				end
			end
		end
		if room and type(rawget(o, "way")) == "table" then
			for _, w in ipairs(rawget(o, "way")) do
				if not ref(w) then
					local file, line = find_in_files('"' .. tostring(w) .. '"')
					report(file or where.file, line or where.line, "error", "a way of " .. k .. " leads to "
						.. tostring(w) .. ", which is no room")
				end
			end
		end
		if not room and not held[o] and not o.player_type and not o.dialog_type and not o.phrase_type
			and k ~= "game" and not o.xaction_type and not rawget(o, "inv") then
			report(where.file, where.line, "warning", "the object " .. k .. " is held by no room, object or player")
		end
	end
end

if args.generation == "vorn3" then
	vorn3_globals()
	vorn3_world()
else
	vorn2_world()
end

return findings
