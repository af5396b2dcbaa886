// What a picture name stands for: "blank:WxH" an empty picture,
// "box:WxH[,COLOUR[,ALPHA]]" a filled one, anything else a picture file.
#pragma once

#include "core/image_decode.hpp"

#include <string>

namespace narvel {

// A file name is taken from the working folder (the game's folder).
DecodedImage load_picture(const std::string& name);

} // namespace narvel
