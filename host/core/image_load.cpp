/*
 * Chooses a picture's source by the start of its name: blank and box pictures are made in memory,
 * other names go to the file decoder.
 */
#include "core/image_load.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace narvel {

namespace {

// "box:WxH[,COLOUR[,ALPHA]]": filled with the colour (black when none is
// given or it is not understood).
std::optional<PixelBuffer> load_box(const std::string& name)
{
    int w = 0, h = 0;
    if (std::sscanf(name.c_str(), "box:%dx%d", &w, &h) != 2)
        return std::nullopt;
    Rgba fill{0, 0, 0, 255};
    size_t comma = name.find(',');
    if (comma != std::string::npos) {
        // For "box:4x2,red,300" this is "red,300": the colour ends at the second comma, and the
        // alpha after it is clamped to 255.
        std::string rest = name.substr(comma + 1);
        size_t second = rest.find(',');
        if (auto c = parse_colour(rest.substr(0, second)))
            fill = *c;
        if (second != std::string::npos)
            fill.a = static_cast<uint8_t>(std::clamp(std::atoi(rest.c_str() + second + 1), 0, 255));
    }
    PixelBuffer box(w, h);
    box.fill(0, 0, -1, -1, fill);
    return box;
}

} // namespace

DecodedImage load_picture(const std::string& name)
{
    DecodedImage out;
    int w = 0, h = 0;
    // A blank name without both sizes does not match and is tried as a file name, while a box
    // without them is an error.
    if (std::sscanf(name.c_str(), "blank:%dx%d", &w, &h) == 2) {
        out.picture = PixelBuffer(w, h);
        return out;
    }
    if (name.rfind("box:", 0) == 0) {
        out.picture = load_box(name);
        if (!out.picture)
            out.error = name + ": a box needs a size, as in box:10x20";
        return out;
    }
    return decode_image_file(name);
}

} // namespace narvel
