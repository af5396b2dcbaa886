/*
 * Encodes a pixel buffer as a four-channel PNG with tightly packed rows; false means failure.
 */
#include "gui/screenshot.hpp"

#include <stb_image_write.h>

namespace narvel::gui {

bool write_png(const std::string& file, const PixelBuffer& picture)
{
    return stbi_write_png(file.c_str(), picture.width(), picture.height(), 4, picture.data(), picture.width() * 4) != 0;
}

} // namespace narvel::gui
