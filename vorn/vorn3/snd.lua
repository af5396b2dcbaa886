-- Publishes `@snd` as the global `snd`.
local std = vorn

rawset(_G, 'snd', std.ref '@snd')

return std.ref '@snd'
