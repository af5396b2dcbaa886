/*
 * Keeps a picture as clamped sides and one flat array of pixels, row after row, and draws on it,
 * copies it, scales it and turns it. Drawing goes point by point through set or blend, which drop
 * points outside the picture, so shapes may hang over the edges. Colours are not premultiplied, so
 * code that mixes pixels weights colours by alpha and divides by the summed alpha at the end.
 * Scaling and turning leave the source alone and fill a new buffer, reading the old picture for
 * each new pixel except in right-angle turns, which move the old pixels one by one.
 */
#include "core/pixel_buffer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace narvel {

namespace {

constexpr int max_side = max_picture_side;

int clamp_side(int v) { return std::clamp(v, 0, max_side); }

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // tolower is undefined for a negative char, so the byte goes in as unsigned.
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
    // Reads two digits from d[i] without a check, so it may be called only once the size is known.
    auto byte = [&](size_t i) { return static_cast<uint8_t>(d[i] * 16 + d[i + 1]); };
    // A short digit stands for itself doubled: a is 10, and 10 * 17 = 170, which is aa.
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
        {"black", {0, 0, 0, 255}},      {"white", {255, 255, 255, 255}}, {"red", {255, 0, 0, 255}},
        {"green", {0, 128, 0, 255}},    {"blue", {0, 0, 255, 255}},      {"yellow", {255, 255, 0, 255}},
        {"cyan", {0, 255, 255, 255}},   {"magenta", {255, 0, 255, 255}}, {"gray", {128, 128, 128, 255}},
        {"grey", {128, 128, 128, 255}}, {"transparent", {0, 0, 0, 0}},
    };
    if (!text.empty() && text[0] == '#')
        return parse_hex(text.substr(1));
    // Names match only as written, in lower case, while hex digits may be of either case. An empty
    // text finds no name.
    auto it = names.find(text);
    if (it == names.end())
        return std::nullopt;
    return it->second;
}

// The pixel count is taken from the clamped members, so width_ and height_ must stay declared
// before pixels_. A negative side becomes 0, and new pixels start as transparent black.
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
    // Both sides are fully transparent, and the divisions below would be by zero.
    if (out == 0) {
        d = Rgba{};
        return;
    }
    // Red at alpha 128 over opaque blue: under = 255 * 127 = 32385 and out = 32640 + 32385 =
    // 65025, so red becomes 128, blue 127 and alpha 255. The sums stay below 17 million, well
    // within an int.
    auto mix = [&](int src, int dst) { return static_cast<uint8_t>((src * a * 255 + dst * under) / out); };
    d = Rgba{mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), static_cast<uint8_t>(out / 255)};
}

void PixelBuffer::fill(int x, int y, int w, int h, Rgba c)
{
    // Worked out before clipping: x = -5 with w = -1 on a picture 10 wide gives w = 15, which
    // still ends at the right edge.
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
bool clip_segment(double& x0, double& y0, double& x1, double& y1, double lo_x, double lo_y, double hi_x, double hi_y)
{
    // Points are start + t * (dx, dy), and t0 to t1 is the stretch still inside. From x = -100000
    // to 100000 with edges -1 and 100, t0 becomes 0.499995 and t1 0.5005, so the ends land on -1
    // and 100.
    double dx = x1 - x0, dy = y1 - y0, t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - lo_x, hi_x - x0, y0 - lo_y, hi_y - y0};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge: there is no crossing to divide for, and the segment lies wholly
        // on one side of it.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        double t = q[i] / p[i];
        // A negative p means the segment enters across this edge, a positive one that it leaves.
        // Once entry comes after exit, nothing is left.
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // The start is kept aside because x0 and y0 are overwritten before the far end is worked out
    // from them.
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
        // The box reaches one pixel beyond the picture on each side, so an end that is brought in
        // stops just outside the visible pixels.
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
    // dy is held negative, so one error value serves both axes. From (0, 0) to (3, 1) err starts
    // at 2 and the points are (0, 0), (1, 0), (2, 1) and (3, 1).
    int err = dx + dy;
    // Each step moves one pixel along the longer axis. An end lies at most 2 * 8192 outside and
    // the picture is at most 8192 across, so the limit of 32768 can only cut off points past the
    // picture.
    for (int steps = 0; steps <= 4 * max_side; ++steps) {
        blend(x0, y0, c);
        if (x0 == x1 && y0 == y1)
            break;
        // Both tests use the error from before this step, so x and y can move together on a
        // diagonal.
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

void PixelBuffer::copy_to(PixelBuffer& to, int fx, int fy, int fw, int fh, int x, int y, bool blend_pixels,
                          int alpha) const
{
    // Onto itself: read from a copy, or the pixels already moved are read again.
    if (&to == this) {
        // The temporary is a different object from `to`, so this call goes straight on to the loop
        // and does not come back here.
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
            // Skipped, not read as transparent: a plain copy would otherwise wipe target pixels
            // for which the source has none.
            if (!inside(fx + xx, fy + yy))
                continue;
            Rgba c = get(fx + xx, fy + yy);
            // A plain copy takes the alpha bytes over as they are; the alpha argument counts only
            // when blending.
            if (!blend_pixels) {
                to.set(x + xx, y + yy, c);
                continue;
            }
            // The pixel's own alpha is scaled: 200 at alpha 128 gives 200 * 128 / 255 = 100.
            c.a = static_cast<uint8_t>(c.a * std::clamp(alpha, 0, 255) / 255);
            to.blend(x + xx, y + yy, c);
        }
}

void PixelBuffer::line_aa(int x0, int y0, int x1, int y1, Rgba c)
{
    // As for line: an end far outside is first brought to the edge, so the
    // walk stays bounded.
    auto far = [this](int x, int y) {
        return x < -2 * max_side || y < -2 * max_side || x > width_ + 2 * max_side || y > height_ + 2 * max_side;
    };
    double ax = x0, ay = y0, bx = x1, by = y1;
    if (far(x0, y0) || far(x1, y1))
        if (!clip_segment(ax, ay, bx, by, -1, -1, width_, height_))
            return;
    auto plot = [&](int x, int y, double coverage) {
        Rgba p = c;
        p.a = static_cast<uint8_t>(std::lround(c.a * std::clamp(coverage, 0.0, 1.0)));
        if (p.a > 0)
            blend(x, y, p);
    };
    // Xiaolin Wu's walk along the longer axis: each step lights the two
    // pixels the line passes between, by its distance to each.
    bool steep = std::fabs(by - ay) > std::fabs(bx - ax);
    // The walk below goes along x from left to right, so a steep line has its axes exchanged here
    // and put changes them back when plotting.
    if (steep) {
        std::swap(ax, ay);
        std::swap(bx, by);
    }
    if (ax > bx) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    double dx = bx - ax, dy = by - ay;
    // After the swaps dx is the longer extent, so it is 0 only for a line without length; 1.0 just
    // avoids the division.
    double gradient = dx == 0 ? 1.0 : dy / dx;
    auto put = [&](int major, int minor, double coverage) {
        if (steep)
            plot(minor, major, coverage);
        else
            plot(major, minor, coverage);
    };
    int from = static_cast<int>(std::lround(ax)), to = static_cast<int>(std::lround(bx));
    for (int x = from; x <= to; ++x) {
        double y = ay + gradient * (x - ax);
        // From (0, 0) to (4, 2), y is 0.5 at x = 1 and rows 0 and 1 get half each; at x = 2 row 1
        // gets it all. floor also rounds down for a negative y, where a cast would not.
        int base = static_cast<int>(std::floor(y));
        double f = y - base;
        put(x, base, 1.0 - f);
        if (f > 0)
            put(x, base + 1, f);
    }
}

// Only alpha is cleared; the colour bytes stay in the pixel. The match is exact, with no
// tolerance.
void PixelBuffer::colour_key(Rgba key)
{
    for (Rgba& p : pixels_)
        if (p.r == key.r && p.g == key.g && p.b == key.b)
            p.a = 0;
}

Rgba PixelBuffer::sample(double sx, double sy, bool clamp) const
{
    // Shifted by half so that whole numbers fall on pixel centres: sx = 2.5 gives pixel 2 alone,
    // sx = 3.0 gives pixels 2 and 3 in equal parts.
    double u = sx - 0.5, v = sy - 0.5;
    double fu = std::floor(u), fv = std::floor(v);
    int x0 = static_cast<int>(fu), y0 = static_cast<int>(fv);
    double tx = u - fu, ty = v - fv;
    auto at = [&](int x, int y) {
        // Clamping needs a picture with at least one pixel, since the upper bound would otherwise
        // be -1; scaled returns early for an empty one.
        if (clamp) {
            x = std::clamp(x, 0, width_ - 1);
            y = std::clamp(y, 0, height_ - 1);
        }
        return get(x, y);
    };
    const Rgba q[4] = {at(x0, y0), at(x0 + 1, y0), at(x0, y0 + 1), at(x0 + 1, y0 + 1)};
    const double w[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
    // Colours are mixed by their alpha: a transparent neighbour adds no colour.
    double r = 0, g = 0, b = 0, a = 0;
    for (int i = 0; i < 4; ++i) {
        double wa = w[i] * q[i].a;
        r += q[i].r * wa;
        g += q[i].g * wa;
        b += q[i].b * wa;
        a += wa;
    }
    if (a <= 0)
        return Rgba{};
    auto byte = [](double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
    // Opaque red beside a transparent pixel, half each: a = 127.5, and r / a is still 255, so the
    // result is full red at alpha 128.
    return Rgba{byte(r / a), byte(g / a), byte(b / a), byte(a)};
}

PixelBuffer PixelBuffer::scaled(double xs, double ys, bool smooth) const
{
    // The sign is dropped, so -2 scales like 2 and does not mirror. A factor that is not finite
    // gives an empty picture.
    double fx = std::fabs(xs), fy = std::fabs(ys);
    if (!std::isfinite(fx) || !std::isfinite(fy))
        return PixelBuffer(0, 0);
    // Capped while still a double, so a huge factor cannot overflow the conversion to int.
    int w = static_cast<int>(std::lround(std::min(width_ * fx, double(max_side))));
    int h = static_cast<int>(std::lround(std::min(height_ * fy, double(max_side))));
    PixelBuffer out(w, h);
    if (width_ == 0 || height_ == 0)
        return out;
    // Each new pixel's centre, carried back into the old picture.
    double kx = double(width_) / out.width_, ky = double(height_) / out.height_;
    // Four neighbours would miss old pixels when a step is longer than one, so shrinking on either
    // axis goes to shrink_from for both.
    if (smooth && (kx > 1 || ky > 1)) {
        out.shrink_from(*this, kx, ky);
        return out;
    }
    for (int y = 0; y < out.height_; ++y) {
        Rgba* row = out.pixels_.data() + static_cast<size_t>(y) * out.width_;
        for (int x = 0; x < out.width_; ++x) {
            // Unsmoothed, 3 pixels doubled have kx = 0.5 and read columns 0, 0, 1, 1, 2, 2. The
            // min keeps a product rounded up within the last column.
            if (smooth)
                row[x] = sample((x + 0.5) * kx, (y + 0.5) * ky, true);
            else
                row[x] = get(std::min(static_cast<int>(x * kx), width_ - 1),
                             std::min(static_cast<int>(y * ky), height_ - 1));
        }
    }
    return out;
}

void PixelBuffer::shrink_from(const PixelBuffer& from, double kx, double ky)
{
    // Each new pixel is the mean of the old ones its area covers, parts of
    // pixels at its edges counted by how much of them it covers, and colours
    // weighted by alpha as in sample.
    for (int y = 0; y < height_; ++y) {
        // With ky = 2.5, new row 1 covers 2.5 to 5: half of old row 2 and all of rows 3 and 4. The
        // min stops rounding from reaching past the last row.
        double y0 = y * ky, y1 = std::min((y + 1) * ky, double(from.height_));
        for (int x = 0; x < width_; ++x) {
            double x0 = x * kx, x1 = std::min((x + 1) * kx, double(from.width_));
            double r = 0, g = 0, b = 0, a = 0, area = 0;
            for (int sy = static_cast<int>(y0); sy < y1; ++sy) {
                double wy = std::min(y1, sy + 1.0) - std::max(y0, double(sy));
                const Rgba* row = from.pixels_.data() + static_cast<size_t>(sy) * from.width_;
                for (int sx = static_cast<int>(x0); sx < x1; ++sx) {
                    double w = wy * (std::min(x1, sx + 1.0) - std::max(x0, double(sx)));
                    const Rgba& p = row[sx];
                    double wa = w * p.a;
                    r += p.r * wa;
                    g += p.g * wa;
                    b += p.b * wa;
                    a += wa;
                    area += w;
                }
            }
            // Nothing visible is covered, so the pixel keeps the transparent value it was made
            // with; this relies on a freshly made buffer.
            if (a <= 0 || area <= 0)
                continue;
            auto byte = [](double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
            pixels_[static_cast<size_t>(y) * width_ + x] = Rgba{byte(r / a), byte(g / a), byte(b / a), byte(a / area)};
        }
    }
}

PixelBuffer PixelBuffer::turned(int quarter_turns) const
{
    // Brings negative turns into 0 to 3: -1 becomes 3. Odd turns exchange the sides.
    int q = ((quarter_turns % 4) + 4) % 4;
    PixelBuffer out(q % 2 ? height_ : width_, q % 2 ? width_ : height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            Rgba p = pixels_[static_cast<size_t>(y) * width_ + x];
            // The same sense as any other angle: a quarter turn takes the
            // top left corner to the top right.
            switch (q) {
            case 0: out.set(x, y, p); break;
            case 1: out.set(height_ - 1 - y, x, p); break;
            case 2: out.set(width_ - 1 - x, height_ - 1 - y, p); break;
            case 3: out.set(y, width_ - 1 - x, p); break;
            }
        }
    return out;
}

PixelBuffer PixelBuffer::rotated(double degrees, bool smooth) const
{
    if (!std::isfinite(degrees))
        return PixelBuffer(*this);
    double turns = degrees / 90.0;
    // Whole quarter turns skip the resampling: 450 degrees is 5 turns, and fmod leaves 1. The
    // remainder keeps its sign, which turned allows for.
    if (turns == std::floor(turns) && std::fabs(turns) < 1e9)
        return turned(static_cast<int>(std::fmod(turns, 4.0)));
    double rad = degrees * M_PI / 180.0;
    double c = std::cos(rad), s = std::sin(rad);
    // A hair above a whole number is that number.
    auto side = [](double v) { return static_cast<int>(std::ceil(v - 1e-9)); };
    int w = side(std::fabs(width_ * c) + std::fabs(height_ * s));
    int h = side(std::fabs(width_ * s) + std::fabs(height_ * c));
    PixelBuffer out(w, h);
    // The centre uses the sides of `out`, which the constructor may have clamped, so an oversized
    // result keeps its middle part.
    double cx = width_ / 2.0, cy = height_ / 2.0, ox = out.width_ / 2.0, oy = out.height_ / 2.0;
    for (int y = 0; y < out.height_; ++y)
        for (int x = 0; x < out.width_; ++x) {
            double dx = x + 0.5 - ox, dy = y + 0.5 - oy;
            // The turn is undone here, from the new pixel back to the old place, so no new pixel
            // is left out as a hole.
            double sx = dx * c + dy * s + cx, sy = -dx * s + dy * c + cy;
            // The test for 0 comes before the cast, which would turn -0.5 into 0 and smear the
            // first row and column; past the far edges get answers transparent.
            if (smooth)
                out.set(x, y, sample(sx, sy, false));
            else if (sx >= 0 && sy >= 0)
                out.set(x, y, get(static_cast<int>(sx), static_cast<int>(sy)));
        }
    return out;
}

} // namespace narvel
