// Pictures read from files: PNG, JPEG, GIF (its first frame), BMP, TGA and
// the other formats of the stb image decoder, as RGBA pixels.
#pragma once

#include "core/pixel_buffer.hpp"

#include <optional>
#include <string>

namespace narvel {

struct DecodedImage {
    std::optional<PixelBuffer> picture; // empty when it could not be read
    std::string error;                  // why, when it could not
};

DecodedImage decode_image_file(const std::string& file);
DecodedImage decode_image_memory(const unsigned char* bytes, size_t size);

} // namespace narvel
