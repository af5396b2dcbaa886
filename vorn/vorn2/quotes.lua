-- Switches on the typographic quotes of the module "format".
require "format"
format.quotes = true
return format
