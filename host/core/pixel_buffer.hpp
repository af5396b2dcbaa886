// An RGBA picture in memory: the pixels behind sprites and the pixel buffers
// that games draw into point by point.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace narvel {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

// "#rgb", "#rrggbb", "#rrggbbaa" or a basic colour name; nullopt otherwise.
std::optional<Rgba> parse_colour(const std::string& text);

class PixelBuffer {
public:
    PixelBuffer(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // Outside the picture, get answers a transparent pixel and set does nothing.
    Rgba get(int x, int y) const;
    void set(int x, int y, Rgba c);
    // A blend of `c` over the pixel, by the colour's alpha.
    void blend(int x, int y, Rgba c);

    // The rectangle clipped to the picture; w or h below 0 means "to the edge".
    void fill(int x, int y, int w, int h, Rgba c);
    void line(int x0, int y0, int x1, int y1, Rgba c);

    // Copies (or, with blend, draws over) the rectangle (fx, fy, fw, fh) of
    // this picture to `to` at (x, y); alpha scales the drawn pixels.
    void copy_to(PixelBuffer& to, int fx, int fy, int fw, int fh, int x, int y,
                 bool blend = false, int alpha = 255) const;

    PixelBuffer scaled(double xs, double ys) const;
    PixelBuffer rotated(double degrees) const;

private:
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    int width_;
    int height_;
    std::vector<Rgba> pixels_;
};

} // namespace narvel
