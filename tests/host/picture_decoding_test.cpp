// Picture files become sprites with their true pixels: PNG of every channel
// layout, JPEG within its loss, the first frame of a GIF. The files are made
// here, then loaded by a game through the runtime.
#include "picture_support.hpp"

#include <stb_image_write.h>

#include <fstream>
#include <vector>

namespace narvel::test {

namespace {

void write_bytes(const std::string& file, const std::vector<unsigned char>& bytes)
{
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A GIF of frames of palette indexes (0..3 into `palette`). The LZW codes
// are 8 bits wide and the table is cleared before it grows, so each code
// is one byte: plain to write, and any decoder reads it.
std::vector<unsigned char> gif(int w, int h, const std::vector<Rgba>& palette,
                               const std::vector<std::vector<unsigned char>>& frames)
{
    std::vector<unsigned char> b = {'G', 'I', 'F', '8', '9', 'a'};
    auto le16 = [&](int v) {
        b.push_back(static_cast<unsigned char>(v & 0xFF));
        b.push_back(static_cast<unsigned char>(v >> 8));
    };
    le16(w);
    le16(h);
    b.insert(b.end(), {0xF6, 0, 0}); // a global table of 128 colours
    for (int i = 0; i < 128; ++i) {
        Rgba c = i < int(palette.size()) ? palette[i] : Rgba{};
        b.insert(b.end(), {c.r, c.g, c.b});
    }
    for (const auto& frame : frames) {
        b.insert(b.end(), {0x21, 0xF9, 4, 0, 10, 0, 0, 0}); // a delay between frames
        b.push_back(0x2C);
        le16(0);
        le16(0);
        le16(w);
        le16(h);
        b.push_back(0);
        b.push_back(7); // codes of 8 bits: clear is 128, end is 129
        std::vector<unsigned char> codes;
        for (size_t i = 0; i < frame.size(); ++i) {
            if (i % 100 == 0)
                codes.push_back(128);
            codes.push_back(frame[i]);
        }
        codes.push_back(129);
        for (size_t i = 0; i < codes.size(); i += 255) {
            size_t n = std::min<size_t>(255, codes.size() - i);
            b.push_back(static_cast<unsigned char>(n));
            b.insert(b.end(), codes.begin() + i, codes.begin() + i + n);
        }
        b.push_back(0);
    }
    b.push_back(0x3B);
    return b;
}

PixelBuffer with_channels(const PixelBuffer& p, int channels)
{
    // What a file of fewer channels holds, seen as RGBA: grey is the red
    // channel, no alpha is opaque.
    PixelBuffer out(p.width(), p.height());
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            Rgba c = p.get(x, y);
            if (channels <= 2)
                c.g = c.b = c.r;
            if (channels == 1 || channels == 3)
                c.a = 255;
            out.set(x, y, c);
        }
    return out;
}

std::vector<unsigned char> packed(const PixelBuffer& p, int channels)
{
    std::vector<unsigned char> out;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            Rgba c = p.get(x, y);
            unsigned char all[4] = {c.r, c.g, c.b, c.a};
            if (channels == 1)
                out.push_back(c.r);
            else if (channels == 2)
                out.insert(out.end(), {c.r, c.a});
            else
                out.insert(out.end(), all, all + channels);
        }
    return out;
}

} // namespace

TEST(PictureDecoding, PngOfEveryChannelLayoutKeepsItsPixels)
{
    PictureGame game;
    PixelBuffer source = test_pattern(24, 16);
    for (int channels : {1, 2, 3, 4}) {
        SCOPED_TRACE("channels " + std::to_string(channels));
        std::string name = "pattern" + std::to_string(channels) + ".png";
        std::vector<unsigned char> bytes = packed(source, channels);
        ASSERT_TRUE(
            stbi_write_png((game.game_dir() + "/" + name).c_str(), 24, 16, channels, bytes.data(), 24 * channels));
        PixelBuffer got = game.picture("keep(sprite.new('" + name + "'))");
        EXPECT_EQ(max_difference(got, with_channels(source, channels)), 0);
    }
}

TEST(PictureDecoding, JpegIsItsPictureWithinTheLoss)
{
    PictureGame game;
    PixelBuffer source = with_channels(test_pattern(32, 32), 3);
    std::vector<unsigned char> bytes = packed(source, 3);
    ASSERT_TRUE(stbi_write_jpg((game.game_dir() + "/pattern.jpg").c_str(), 32, 32, 3, bytes.data(), 100));
    PixelBuffer got = game.picture("keep(sprite.new('pattern.jpg'))");
    ASSERT_EQ(got.width(), 32);
    ASSERT_EQ(got.height(), 32);
    int diff = max_difference(got, source);
    EXPECT_GE(diff, 0);
    EXPECT_LE(diff, 24); // colour subsampling at the ramps' edges
    EXPECT_EQ(got.get(31, 31).a, 255);
}

TEST(PictureDecoding, GifGivesItsFirstFrame)
{
    PictureGame game;
    std::vector<Rgba> palette = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    const int w = 12, h = 10;
    std::vector<unsigned char> first, second(w * h, 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            first.push_back(static_cast<unsigned char>((x / 3 + y / 5) % 3));
    write_bytes(game.game_dir() + "/frames.gif", gif(w, h, palette, {first, second}));
    PixelBuffer got = game.picture("keep(sprite.new('frames.gif'))");
    PixelBuffer expected(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            expected.set(x, y, palette[first[y * w + x]]);
    EXPECT_EQ(max_difference(got, expected), 0);
}

TEST(PictureDecoding, DecodedPictureMatchesGolden)
{
    // The golden picture is the pattern itself: a check that what the tests
    // compare against is read as it was written.
    PictureGame game;
    write_png(game.game_dir() + "/pattern.png", test_pattern(24, 16));
    EXPECT_TRUE(matches_golden(game.picture("keep(sprite.new('pattern.png'))"), "decoded_pattern", 0));
}

} // namespace narvel::test
