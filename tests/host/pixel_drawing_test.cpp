// Drawing into pixel buffers as a game does through the runtime: lines,
// smoothed lines, polygons, fills and blending with alpha, against golden
// pictures; and buffers and sprites sharing their pixels.
#include "picture_support.hpp"

namespace narvel::test {

namespace {

struct Case {
    const char* golden;
    const char* expression;
};

const Case cases[] = {
    {"draw_lines",
     "(function() local p = pixels.new(32, 24); p:fill(255, 255, 255, 255);"
     " p:line(1, 1, 30, 22, 255, 0, 0, 255); p:line(30, 1, 1, 22, 0, 0, 255, 255);"
     " p:line(0, 12, 31, 12, 0, 128, 0, 128); p:line(16, -5, 16, 40, 0, 0, 0, 255); return keep(p) end)()"},
    {"draw_lines_aa", "(function() local p = pixels.new(32, 24); p:fill(255, 255, 255, 255);"
                      " p:lineAA(1, 1, 30, 22, 255, 0, 0, 255); p:lineAA(30, 2, 2, 9, 0, 0, 255, 255);"
                      " p:lineAA(4, 23, 9, 0, 0, 0, 0, 255); return keep(p) end)()"},
    {"draw_poly", "(function() local p = pixels.new(32, 24); p:poly({ 2, 2, 29, 5, 20, 21, 4, 15 }, 255, 255, 0, 255);"
                  " return keep(p) end)()"},
    {"draw_poly_aa", "(function() local p = pixels.new(32, 24); p:fill(0, 0, 0, 255);"
                     " p:polyAA({ 16, 1, 30, 22, 2, 22 }, 255, 255, 255, 255); return keep(p) end)()"},
    {"draw_fill",
     "(function() local p = pixels.new(16, 12); p:fill(0, 0, 64, 255); p:fill(2, 2, 6, 4, 255, 128, 0, 255);"
     " p:fill(10, 6, 20, 20, 0, 255, 0, 128); p:clear(0, 0, 0, 0, 0, 0, 0, 0); return keep(p) end)()"},
    {"draw_blend_alpha", "(function() local a = pixels.new(12, 12); a:fill(255, 0, 0, 128);"
                         " local b = pixels.new(20, 16); b:fill(0, 0, 255, 255); b:fill(10, 0, 10, 16, 0, 0, 0, 0);"
                         " a:blend(b, 4, 2); return keep(b) end)()"},
    {"draw_compose_sprite",
     "(function() local s = sprite.new('box:20x16,#00ff00,96'); local p = pixels.new(24, 20);"
     " p:fill(200, 200, 200, 255); local t = p:sprite(); s:compose(t, 2, 2); s:draw(t, 8, 6, 128);"
     " return keep(p) end)()"},
};

} // namespace

TEST(PixelDrawing, EachMatchesItsGolden)
{
    PictureGame game;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        EXPECT_TRUE(matches_golden(game.picture(c.expression), c.golden));
    }
}

TEST(PixelDrawing, SmoothLineCoversBetweenTwoPixels)
{
    // A line with a slope of one half: where it runs between two rows, both
    // are lit in part, and their shares add up to the whole colour.
    PictureGame game;
    PixelBuffer p = game.picture("(function() local p = pixels.new(9, 6); p:lineAA(0, 0, 8, 4, 0, 0, 0, 255);"
                                 " return keep(p) end)()");
    EXPECT_EQ(p.get(0, 0).a, 255);
    EXPECT_EQ(p.get(8, 4).a, 255);
    int a = p.get(1, 0).a, b = p.get(1, 1).a;
    EXPECT_GT(a, 60);
    EXPECT_GT(b, 60);
    EXPECT_NEAR(a + b, 255, 2);
}

TEST(PixelDrawing, BufferAndSpriteShareTheirPixels)
{
    PictureGame game;
    write_png(game.game_dir() + "/pattern.png", test_pattern(8, 8));
    // Drawn into the buffer of a sprite, seen in the sprite; drawn into the
    // sprite of a buffer, seen in the buffer.
    EXPECT_EQ(game.eval("(function() local s = sprite.new('pattern.png'); local p = pixels.new(s);"
                        " p:val(5, 5, 1, 2, 3, 4); return { s:pixel(5, 5) } end)()"),
              (json{{1, 2, 3, 4}}));
    EXPECT_EQ(game.eval("(function() local p = pixels.new(4, 4); local s = p:sprite(); s:fill('#0a0b0c');"
                        " return { p:val(3, 3) } end)()"),
              (json{{10, 11, 12, 255}}));
    // The buffer outlives the freed sprite it was made from.
    EXPECT_EQ(game.eval("(function() local s = narvel_sprite_load('box:3x3,red'); local p = narvel_sprite_pixels(s);"
                        " narvel_sprite_free(s); collectgarbage(); return { p:val(1, 1) } end)()"),
              (json{{255, 0, 0, 255}}));
}

} // namespace narvel::test
