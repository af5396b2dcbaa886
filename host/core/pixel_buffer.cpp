/*
 * Parses colours and draws on an in-memory RGBA picture stored row by row, with pixel (x, y) at y
 * * width + x. Drawing ends in set or blend, which ignore points outside the picture, so shapes
 * and copies may run past its edges. line and a blending copy_to mix by alpha, while fill and
 * plain copies overwrite. scaled and rotated build a new picture by working out, from the target
 * pixel, which source pixel lands there.
 */
#include "core/pixel_buffer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace narvel {

namespace {

// Pictures larger than this in either direction are clipped: a typo in a
// game must not ask for gigabytes.
constexpr int max_side = 8192;

int clamp_side(int v) { return std::clamp(v, 0, max_side); }

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::optional<Rgba> parse_hex(const std::string& h)
{
    std::vector<int> d;
    for (char c : h) {
        int v = hex_digit(c);
        if (v < 0)
            return std::nullopt;
        d.push_back(v);
    }
    // Reads two digits, so it may be called only once the length is known. The three-digit form
    // doubles its digit instead: 0xf * 17 = 255.
    auto byte = [&](size_t i) { return static_cast<uint8_t>(d[i] * 16 + d[i + 1]); };
    if (d.size() == 3)
        return Rgba{uint8_t(d[0] * 17), uint8_t(d[1] * 17), uint8_t(d[2] * 17), 255};
    if (d.size() == 6)
        return Rgba{byte(0), byte(2), byte(4), 255};
    if (d.size() == 8)
        return Rgba{byte(0), byte(2), byte(4), byte(6)};
    return std::nullopt;
}

} // namespace

std::optional<Rgba> parse_colour(const std::string& text)
{
    static const std::map<std::string, Rgba> names = {
        {"black", {0, 0, 0, 255}},        {"white", {255, 255, 255, 255}},
        {"red", {255, 0, 0, 255}},        {"green", {0, 128, 0, 255}},
        {"blue", {0, 0, 255, 255}},       {"yellow", {255, 255, 0, 255}},
        {"cyan", {0, 255, 255, 255}},     {"magenta", {255, 0, 255, 255}},
        {"gray", {128, 128, 128, 255}},   {"grey", {128, 128, 128, 255}},
        {"transparent", {0, 0, 0, 0}},
    };
    if (!text.empty() && text[0] == '#')
        return parse_hex(text.substr(1));
    auto it = names.find(text);
    if (it == names.end())
        return std::nullopt;
    return it->second;
}

PixelBuffer::PixelBuffer(int width, int height)
    : width_(clamp_side(width))
    , height_(clamp_side(height))
    , pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_))
{
}

Rgba PixelBuffer::get(int x, int y) const
{
    return inside(x, y) ? pixels_[static_cast<size_t>(y) * width_ + x] : Rgba{};
}

void PixelBuffer::set(int x, int y, Rgba c)
{
    if (inside(x, y))
        pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

void PixelBuffer::blend(int x, int y, Rgba c)
{
    if (!inside(x, y))
        return;
    Rgba& d = pixels_[static_cast<size_t>(y) * width_ + x];
    // Colours are not premultiplied: each side counts by its own alpha, so a
    // see-through colour over a see-through pixel is not darkened.
    int a = c.a;
    int under = d.a * (255 - a); // the destination's share, times 255
    int out = a * 255 + under;   // the new alpha, times 255
    if (out == 0) {
        d = Rgba{};
        return;
    }
    // Dividing once, at the end, keeps the rounding small, and the sums fit an int. Red 255 at
    // alpha 128 over opaque black: under = 32385, out = 65025, red = 8323200 / 65025 = 128, alpha
    // = 255.
    auto mix = [&](int src, int dst) { return static_cast<uint8_t>((src * a * 255 + dst * under) / out); };
    d = Rgba{mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), static_cast<uint8_t>(out / 255)};
}

void PixelBuffer::fill(int x, int y, int w, int h, Rgba c)
{
    // Worked out from the unclipped x, so x + w lands on the right edge even when x is negative.
    if (w < 0)
        w = width_ - x;
    if (h < 0)
        h = height_ - y;
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx)
            set(xx, yy, c);
}

namespace {

// The part of the segment inside the box (Liang-Barsky); false when none is.
bool clip_segment(double& x0, double& y0, double& x1, double& y1, double lo_x, double lo_y, double hi_x,
                  double hi_y)
{
    double dx = x1 - x0, dy = y1 - y0, t0 = 0, t1 = 1;
    // For each border, p tells how fast the segment moves towards it and q how far the start is
    // from it, negative when the start lies outside. From x0 = -9 with dx = 20 and lo_x = -1, t =
    // -8 / -20 = 0.4, which is x = -1.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - lo_x, hi_x - x0, y0 - lo_y, hi_y - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        double t = q[i] / p[i];
        // A negative p crosses the border inwards and can only raise the entry t0; a positive p
        // crosses outwards and can only lower the exit t1. Once t0 passes t1, no part is inside.
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    double sx = x0, sy = y0;
    x0 = sx + t0 * dx;
    y0 = sy + t0 * dy;
    x1 = sx + t1 * dx;
    y1 = sy + t1 * dy;
    return true;
}

} // namespace

void PixelBuffer::line(int x0, int y0, int x1, int y1, Rgba c)
{
    // The walk below takes a bounded number of steps and its sums must fit an
    // int, so an end far outside is first brought in to the picture's edge.
    auto far = [this](int x, int y) {
        return x < -2 * max_side || y < -2 * max_side || x > width_ + 2 * max_side || y > height_ + 2 * max_side;
    };
    if (far(x0, y0) || far(x1, y1)) {
        double ax = x0, ay = y0, bx = x1, by = y1;
        if (!clip_segment(ax, ay, bx, by, -1, -1, width_, height_))
            return;
        x0 = static_cast<int>(std::lround(ax));
        y0 = static_cast<int>(std::lround(ay));
        x1 = static_cast<int>(std::lround(bx));
        y1 = static_cast<int>(std::lround(by));
    }
    // Bresenham, clipped point by point.
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    // Ends that were not clipped can lie 5 * 8192 = 40960 apart, more than this cap. The walk
    // still crosses the picture before it stops: from x = -16384 it gets to 16384, past the widest
    // edge.
    for (int steps = 0; steps <= 4 * max_side; ++steps) {
        blend(x0, y0, c);
        if (x0 == x1 && y0 == y1)
            break;
        // dy is negative here. Both tests use the same e2, taken before err changes, so one pass
        // can step in x and in y, a diagonal move.
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void PixelBuffer::copy_to(PixelBuffer& to, int fx, int fy, int fw, int fh, int x, int y,
                          bool blend_pixels, int alpha) const
{
    // Onto itself: read from a copy, or the pixels already moved are read again.
    if (&to == this) {
        // The temporary has another address than `to`, so the call repeats only once.
        PixelBuffer(*this).copy_to(to, fx, fy, fw, fh, x, y, blend_pixels, alpha);
        return;
    }
    if (fw < 0)
        fw = width_ - fx;
    if (fh < 0)
        fh = height_ - fy;
    fw = std::min(fw, max_side);
    fh = std::min(fh, max_side);
    for (int yy = 0; yy < fh; ++yy)
        for (int xx = 0; xx < fw; ++xx) {
            // get answers transparent outside the source, and a plain copy would write that over
            // the target; skipping leaves the target as it was.
            if (!inside(fx + xx, fy + yy))
                continue;
            Rgba c = get(fx + xx, fy + yy);
            if (!blend_pixels) {
                to.set(x + xx, y + yy, c);
                continue;
            }
            c.a = static_cast<uint8_t>(c.a * std::clamp(alpha, 0, 255) / 255);
            to.blend(x + xx, y + yy, c);
        }
}

PixelBuffer PixelBuffer::scaled(double xs, double ys) const
{
    // The sign of a factor is dropped, so a negative one does not mirror. A factor of 0 gives an
    // empty picture, and the loops then never reach the division by it.
    int w = static_cast<int>(std::lround(width_ * std::fabs(xs)));
    int h = static_cast<int>(std::lround(height_ * std::fabs(ys)));
    PixelBuffer out(w, h);
    for (int y = 0; y < out.height_; ++y)
        for (int x = 0; x < out.width_; ++x)
            out.set(x, y, get(static_cast<int>(x / std::fabs(xs)), static_cast<int>(y / std::fabs(ys))));
    return out;
}

PixelBuffer PixelBuffer::rotated(double degrees) const
{
    double rad = degrees * M_PI / 180.0;
    double c = std::cos(rad), s = std::sin(rad);
    // cos 90 degrees is not quite 0: a hair above a whole number is that number.
    auto side = [](double v) { return static_cast<int>(std::ceil(v - 1e-9)); };
    int w = side(std::fabs(width_ * c) + std::fabs(height_ * s));
    int h = side(std::fabs(width_ * s) + std::fabs(height_ * c));
    PixelBuffer out(w, h);
    double cx = width_ / 2.0, cy = height_ / 2.0, ox = out.width_ / 2.0, oy = out.height_ / 2.0;
    for (int y = 0; y < out.height_; ++y)
        for (int x = 0; x < out.width_; ++x) {
            double dx = x + 0.5 - ox, dy = y + 0.5 - oy;
            // Turns the centre of the target pixel back by the angle to find its source. A 4x2
            // picture at 90 degrees becomes 2x4, and target (0, 0) gives (0.5, 1.5), source pixel
            // (0, 1).
            double sx = dx * c + dy * s + cx, sy = -dx * s + dy * c + cy;
            // The cast cuts towards 0, so -0.4 would pass for column 0; the upper bounds are left
            // to get.
            if (sx >= 0 && sy >= 0)
                out.set(x, y, get(static_cast<int>(sx), static_cast<int>(sy)));
        }
    return out;
}

} // namespace narvel
