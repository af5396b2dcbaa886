-- Switches on the paragraph indents of the module "format".
require "format"
format.para = true
return format
