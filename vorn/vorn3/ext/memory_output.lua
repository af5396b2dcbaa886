-- An output for the save writers (`save` of the namespace, an object's save
-- operation) that keeps the text in memory: it is made whole before it goes
-- anywhere, so a value that cannot be written leaves nothing half done.
return function()
	local parts = {}
	local out = {}
	function out.write(_, ...)
		for i = 1, select('#', ...) do
			parts[#parts + 1] = tostring((select(i, ...)))
		end
		return out
	end
	function out.flush() return out end
	function out.close() return true end
	function out.text() return table.concat(parts) end
	return out
end
