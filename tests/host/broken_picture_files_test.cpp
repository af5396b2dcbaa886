// Broken picture and font files give no handle and say why; the game goes
// on. Each file is made here: cut short, garbage under a picture's name,
// empty, a header that claims a huge picture.
#include "picture_support.hpp"

#include <stb_image_write.h>

#include "core/font_files.hpp"

#include <fstream>
#include <iterator>
#include <vector>

namespace narvel::test {

namespace {

std::string png_bytes(const PixelBuffer& p)
{
    std::string out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
        &out, p.width(), p.height(), 4, p.data(), p.width() * 4);
    return out;
}

std::string jpeg_bytes(const PixelBuffer& p)
{
    std::string out;
    stbi_write_jpg_to_func(
        [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
        &out, p.width(), p.height(), 4, p.data(), 90);
    return out;
}

// A PNG header and chunk of a picture of that size, with no pixels.
std::string png_claiming(unsigned w, unsigned h)
{
    std::string png = png_bytes(PixelBuffer(1, 1));
    auto put32 = [&](size_t at, unsigned v) {
        for (int i = 0; i < 4; ++i)
            png[at + i] = static_cast<char>(v >> (24 - 8 * i) & 0xFF);
    };
    put32(16, w);
    put32(20, h);
    return png;
}

struct BrokenFile {
    const char* name;
    std::string bytes;
    const char* reason; // a part of the message
};

} // namespace

TEST(BrokenPictureFiles, NoHandleAndAClearMessage)
{
    PictureGame game;
    std::string png = png_bytes(test_pattern(64, 48));
    std::string jpeg = jpeg_bytes(test_pattern(64, 48));
    const BrokenFile files[] = {
        {"cut.png", png.substr(0, png.size() / 2), "damaged"},
        {"header_only.png", png.substr(0, 40), "damaged"},
        {"garbage.png", "this is no picture at all, only words\n", "not a picture"},
        {"empty.png", "", "empty"},
        {"cut.jpg", jpeg.substr(0, 200), "damaged"},
        {"huge.png", png_claiming(9000, 100), "larger than 8192"},
    };
    for (const BrokenFile& f : files) {
        SCOPED_TRACE(f.name);
        game.dir().write(std::string("game/") + f.name, f.bytes);
        json r = game.eval(std::string("narvel_sprite_load('") + f.name + "')");
        ASSERT_EQ(r.size(), 2u) << r;
        EXPECT_TRUE(r[0].is_null()) << r;
        std::string message = r[1].get<std::string>();
        EXPECT_NE(message.find(f.name), std::string::npos) << message;
        EXPECT_NE(message.find(f.reason), std::string::npos) << message;
        // Through the runtime it is the runtime's error, and the game goes on.
        json e = game.eval(std::string("select(2, pcall(sprite.new, '") + f.name + "'))");
        EXPECT_NE(e.dump().find(std::string("Can not load sprite: ") + f.name), std::string::npos) << e;
    }
    game.dir().mkdir("game/folder.png");
    EXPECT_TRUE(game.eval("narvel_sprite_load('folder.png')")[0].is_null());
    EXPECT_EQ(game.eval("select(2, narvel_sprite_size(narvel_sprite_load('blank:2x3')))"), json{3});
}

TEST(BrokenPictureFiles, EveryCutOfAPictureIsSafe)
{
    // A file cut anywhere, or with a byte spoilt anywhere, gives a sprite or
    // a message, never a crash.
    PictureGame game;
    const std::pair<const char*, std::string> files[] = {{"png", png_bytes(test_pattern(20, 12))},
                                                         {"jpg", jpeg_bytes(test_pattern(20, 12))}};
    int loaded = 0, refused = 0;
    for (const auto& [ext, bytes] : files)
        for (size_t at = 0; at < bytes.size(); at += 3) {
            std::string cut = bytes.substr(0, at), spoilt = bytes;
            spoilt[at] = static_cast<char>(spoilt[at] ^ 0x5A);
            for (const std::string& b : {cut, spoilt}) {
                game.dir().write(std::string("game/f.") + ext, b);
                json r = game.eval(std::string("narvel_sprite_load('f.") + ext + "')");
                ASSERT_TRUE(r.is_array()) << r;
                if (r[0].is_string()) {
                    ++loaded;
                    game.eval("narvel_sprite_free('" + r[0].get<std::string>() + "')");
                } else {
                    ++refused;
                    ASSERT_TRUE(r[1].is_string()) << r;
                }
            }
        }
    EXPECT_GT(refused, 100);
    EXPECT_GT(loaded, 0);
}

TEST(BrokenPictureFiles, BrokenFontsGiveNoHandle)
{
    PictureGame game;
    game.dir().write("game/empty.ttf", "");
    game.dir().write("game/words.ttf", std::string(5000, 'x'));
    game.dir().write("game/cut.ttf", "\x00\x01\x00\x00\x00\x10\x00\x80\x00\x03\x00\x70" + std::string(20, '\0'));
    const std::pair<const char*, const char*> fonts[] = {
        {"empty.ttf", "empty"}, {"words.ttf", "not a font"}, {"cut.ttf", "not a font"}};
    for (auto [name, reason] : fonts) {
        SCOPED_TRACE(name);
        json r = game.eval(std::string("narvel_font_load('") + name + "', 12)");
        ASSERT_EQ(r.size(), 2u) << r;
        EXPECT_TRUE(r[0].is_null());
        EXPECT_NE(r[1].get<std::string>().find(reason), std::string::npos) << r;
        json e = game.eval(std::string("select(2, pcall(sprite.fnt, '") + name + "', 12))");
        EXPECT_NE(e.dump().find(std::string("Can not load font: ") + name), std::string::npos) << e;
    }
    // A font the game does not have is drawn in the default font.
    EXPECT_EQ(game.eval("type(narvel_font_load('missing.ttf', 12))"), json{"string"});
}

TEST(BrokenPictureFiles, EveryCutOfAFontIsSafe)
{
    // A font cut short anywhere is refused, or loads and draws text (its
    // glyphs past the cut missing); it never crashes.
    PictureGame game;
    std::ifstream in(default_font_file("sans"), std::ios::binary);
    std::string font((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(font.size(), 10000u);
    for (int part = 1; part < 32; ++part) {
        SCOPED_TRACE(part);
        game.dir().write("game/cut.ttf", font.substr(0, font.size() * part / 32));
        json r = game.eval("(function() local f, e = narvel_font_load('cut.ttf', 14); if not f then return e end;"
                           " local s = narvel_sprite_text(f, 'Hello, Жук!', 'black', 'bold italic underline');"
                           " return (narvel_sprite_size(s)) end)()");
        ASSERT_TRUE(r.is_array() && r.size() == 1) << r;
        EXPECT_TRUE(r[0].is_string() || r[0].is_number()) << r;
    }
}

} // namespace narvel::test
