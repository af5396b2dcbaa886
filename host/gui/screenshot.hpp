// What the window shows, written as a PNG file: for authors who check a
// game's look, and for the tests.
#pragma once

#include "core/pixel_buffer.hpp"

#include <string>

namespace narvel::gui {

bool write_png(const std::string& file, const PixelBuffer& picture);

} // namespace narvel::gui
