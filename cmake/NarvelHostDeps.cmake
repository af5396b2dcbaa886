# The packages the host library (host/) links against; a project includes this
# before it adds host/ as a subdirectory.
find_package(nlohmann_json 3 REQUIRED)
find_package(CLI11 REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBEDIT REQUIRED IMPORTED_TARGET libedit)
# Pictures: stb's image decoder (PNG, JPEG, GIF, ...), FreeType for fonts, and
# libchafa to show pictures in the terminal.
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(CHAFA REQUIRED IMPORTED_TARGET chafa)
# The default fonts, from Debian's fonts-dejavu-core.
set(NARVEL_FONT_DIR "/usr/share/fonts/truetype/dejavu" CACHE PATH "Folder of the default fonts (DejaVu)")
if(NOT EXISTS "${NARVEL_FONT_DIR}/DejaVuSans.ttf")
    message(FATAL_ERROR "No DejaVuSans.ttf in ${NARVEL_FONT_DIR}: install fonts-dejavu-core or set NARVEL_FONT_DIR")
endif()
# The window player (host/gui): SDL2 for the window and input, SDL2_mixer for
# sound and music. Without them narvel is built without it.
pkg_check_modules(SDL2 IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER IMPORTED_TARGET SDL2_mixer)
if(SDL2_FOUND AND SDL2_MIXER_FOUND)
    set(NARVEL_GUI ON)
else()
    set(NARVEL_GUI OFF)
    message(WARNING "SDL2 or SDL2_mixer missing (libsdl2-dev, libsdl2-mixer-dev): narvel is built without --gui")
endif()
