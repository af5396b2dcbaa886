-- Publishes `@sprite` and `@pixels` as the globals `sprite` and `pixels`.
local std = vorn

rawset(_G, 'sprite', std.ref '@sprite')
rawset(_G, 'pixels', std.ref '@pixels')

return std.ref '@sprite'
