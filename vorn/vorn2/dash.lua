-- Switches on the typographic dashes of the module "format".
require "format"
format.dash = true
return format
