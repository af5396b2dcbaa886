#include "core/font_files.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#ifndef NARVEL_FONT_DIR
#define NARVEL_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace narvel {

namespace {

bool is_file(const std::string& path)
{
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

std::string default_font_file(const std::string& family)
{
    std::string f = family;
    std::transform(f.begin(), f.end(), f.begin(), [](unsigned char c) { return std::tolower(c); });
    const char* file = "DejaVuSans.ttf";
    if (f.find("mono") != std::string::npos || f.find("courier") != std::string::npos)
        file = "DejaVuSansMono.ttf";
    else if (f.find("serif") != std::string::npos && f.find("sans") == std::string::npos)
        file = "DejaVuSerif.ttf";
    return std::string(NARVEL_FONT_DIR) + "/" + file;
}

std::shared_ptr<FontFace> open_font(const std::string& name, int pixels, std::string& error)
{
    // A file that is there but holds no font is an error of the game's; a
    // name that is no file (a family, or a font the game lacks) draws in the
    // default font, so its text is still seen.
    std::string file = is_file(name) ? name : default_font_file(name);
    std::shared_ptr<FontFace> face = FontFace::open(file, pixels, error);
    if (!face && file != name)
        error = "the default font " + error;
    return face;
}

} // namespace narvel
