-- Publishes `@timer` as the global `timer`.
local std = vorn

rawset(_G, 'timer', std.ref '@timer')

return std.ref '@timer'
