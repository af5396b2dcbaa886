// The size of a picture file, read from its header (PNG, GIF, JPEG).
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace narvel {

std::optional<std::pair<int, int>> image_size(const std::string& file);

} // namespace narvel
