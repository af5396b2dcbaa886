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
// Pixels lie in memory as r, g, b, a bytes, row after row, so a buffer can be
// handed to libraries that take RGBA pictures.
static_assert(sizeof(Rgba) == 4);

// The longest side a picture may have: larger requests are clipped, so a
// typo in a game cannot ask for gigabytes.
constexpr int max_picture_side = 8192;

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
    // A line with smoothed edges: each pixel it touches is blended by how
    // much of it the line covers.
    void line_aa(int x0, int y0, int x1, int y1, Rgba c);
    // Pixels of the key's colour (its alpha not counted) become transparent.
    void colour_key(Rgba key);

    // Copies (or, with blend, draws over) the rectangle (fx, fy, fw, fh) of
    // this picture to `to` at (x, y); alpha scales the drawn pixels.
    void copy_to(PixelBuffer& to, int fx, int fy, int fw, int fh, int x, int y, bool blend = false,
                 int alpha = 255) const;

    // Smooth: each new pixel mixes the four nearest old ones, or when the
    // picture shrinks all the old ones it covers (weighted by their alpha, so
    // transparent neighbours do not darken the edge); otherwise it is the
    // nearest old one. Turns by right angles move the pixels exactly either
    // way.
    PixelBuffer scaled(double xs, double ys, bool smooth = false) const;
    PixelBuffer rotated(double degrees, bool smooth = false) const;

    // The pixels as RGBA bytes, width * 4 per row.
    const Rgba* data() const { return pixels_.data(); }
    Rgba* data() { return pixels_.data(); }

private:
    // The picture seen as a smooth surface at (sx, sy), pixel centres being
    // at half-whole positions; outside it is transparent, or with
    // `clamp` the nearest edge pixel.
    Rgba sample(double sx, double sy, bool clamp) const;
    PixelBuffer turned(int quarter_turns) const;
    // This picture made from `from`, each pixel the mean of the kx by ky
    // pixels of `from` it stands for (smooth shrinking).
    void shrink_from(const PixelBuffer& from, double kx, double ky);

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    int width_;
    int height_;
    std::vector<Rgba> pixels_;
};

} // namespace narvel
