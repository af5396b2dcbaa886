// Which font file a game's font name means: a font file the game ships
// (taken from the working folder, the game's), else one of the default fonts,
// chosen by the words "serif" and "mono" in the name.
#pragma once

#include "core/font_face.hpp"

#include <memory>
#include <string>

namespace narvel {

// The default font for a family name ("sans", "serif", "mono"; anything else
// is "sans").
std::string default_font_file(const std::string& family);

// The font for `name` at `pixels`; nullptr and the reason in `error` when the
// file the name points to is no font.
std::shared_ptr<FontFace> open_font(const std::string& name, int pixels, std::string& error);

} // namespace narvel
