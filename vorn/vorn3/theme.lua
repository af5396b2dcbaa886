-- Publishes `@theme` as the global `theme`.
local std = vorn

rawset(_G, 'theme', std.ref '@theme')

return std.ref '@theme'
