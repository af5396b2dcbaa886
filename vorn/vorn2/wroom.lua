-- Ways that rename themselves: wroom(old name, new name, target) is a
-- virtual room, so a way to it leads on to the target (a room, its name, or
-- a handler that gives one). It is called by the old name until the player
-- has once walked through it, then by the new name; wroom(name, target)
-- keeps its name. The switch is `_toggle`, saved with the game.
local vorn = vorn
local type, select, tostring = type, select, tostring

local function name_of(self)
	if self._toggle and self.newname ~= nil then
		return vorn.call(self, "newname")
	end
	return vorn.call(self, "oldname")
end

local function enter(self)
	local target = self.where
	if type(target) ~= "table" then
		target = vorn.call(self, "where")
	end
	local a, s = walk(target)
	local to = vorn.ref(target)
	if to ~= nil and vorn.here() == to then
		self._toggle = true
	end
	return a, s
end

local function save(self, n, h, need)
	if need then
		local values = { self.oldname, self.newname, self.where }
		local literals = {}
		for i = 1, 3 do
			local l = vorn.tostring(values[i])
			if l == nil then
				error("Can not save wroom " .. tostring(n) .. "\nFunctions can not be saved, use code [[ ]]", 0)
			end
			literals[i] = l
		end
		h:write(n .. " = wroom(" .. table.concat(literals, ", ") .. ");\n")
	end
	vorn.savemembers(h, self, n, false)
end

function wroom(...)
	local old, new, target
	if select("#", ...) == 2 then
		old, target = ...
	else
		old, new, target = ...
	end
	return room {
		vroom_type = true,
		nam = name_of,
		oldname = old,
		newname = new,
		where = target,
		_toggle = false,
		enter = enter,
		save = save,
	}
end
