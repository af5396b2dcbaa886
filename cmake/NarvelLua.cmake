# Defines the imported target narvel::lua for the Lua chosen with NARVEL_LUA.
find_package(PkgConfig REQUIRED)

if(NARVEL_LUA STREQUAL "luajit")
    pkg_check_modules(NARVEL_LUA_PC REQUIRED IMPORTED_TARGET luajit)
elseif(NARVEL_LUA STREQUAL "lua54")
    pkg_check_modules(NARVEL_LUA_PC REQUIRED IMPORTED_TARGET lua5.4)
elseif(NARVEL_LUA STREQUAL "lua51")
    pkg_check_modules(NARVEL_LUA_PC REQUIRED IMPORTED_TARGET lua5.1)
else()
    message(FATAL_ERROR "NARVEL_LUA must be luajit, lua54 or lua51, not '${NARVEL_LUA}'")
endif()

add_library(narvel::lua ALIAS PkgConfig::NARVEL_LUA_PC)
message(STATUS "narvel: embedding ${NARVEL_LUA} ${NARVEL_LUA_PC_VERSION}")
