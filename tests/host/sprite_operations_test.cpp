// Every sprite operation on the pixels of a real picture file, as a game asks
// for it through the runtime, against golden pictures.
#include "picture_support.hpp"

namespace narvel::test {

namespace {

struct Case {
    const char* golden;
    const char* expression; // `src` is the test pattern's sprite
};

// Each case keeps one picture; its golden picture is tests/host/golden/NAME.png.
const Case cases[] = {
    {"op_alpha", "keep(src:alpha(100))"},
    {"op_colorkey", "keep(sprite.new('key.png'):colorkey('#ff00ff'))"},
    {"op_dup", "keep(src:dup())"},
    {"op_scale_smooth", "keep(src:scale(2.5, 1.5))"},
    {"op_scale_nearest", "keep(src:scale(2.5, 1.5, false))"},
    {"op_scale_down", "keep(src:scale(0.5))"},
    {"op_rotate_smooth", "keep(src:rotate(30))"},
    {"op_rotate_nearest", "keep(src:rotate(30, false))"},
    {"op_rotate_quarter", "keep(src:rotate(90))"},
    {"op_draw_alpha", "(function() local t = sprite.new('box:40x30,#336699'); src:draw(4, 4, 20, 12, t, 10, 8, 160); "
                      "return keep(t) end)()"},
    {"op_draw_whole",
     "(function() local t = sprite.new('box:40x30,#ffffff'); src:draw(t, 3, 5); return keep(t) end)()"},
    {"op_copy",
     "(function() local t = sprite.new('box:40x30,#ffffff'); src:copy(0, 0, 24, 16, t, 8, 7); return keep(t) end)()"},
    {"op_compose",
     "(function() local t = sprite.new('box:40x30,#ffffff,128'); src:compose(t, 8, 7); return keep(t) end)()"},
    {"op_fill", "(function() local t = src:dup(); t:fill(2, 3, 10, 5, '#ff000080'); t:fill(20, 10, -1, -1, 'green'); "
                "return keep(t) end)()"},
    {"op_pixel", "(function() local t = sprite.new(6, 4); for i = 0, 5 do t:pixel(i, i % 4, '#00ff00', 200) end; "
                 "return keep(t) end)()"},
};

} // namespace

class SpriteOperations : public ::testing::Test {
protected:
    void SetUp() override
    {
        write_png(game.game_dir() + "/pattern.png", test_pattern(24, 16));
        PixelBuffer key = test_pattern(8, 8);
        key.fill(2, 2, 4, 4, Rgba{255, 0, 255, 255});
        write_png(game.game_dir() + "/key.png", key);
        ASSERT_EQ(game.eval("(function() G.src = sprite.new('pattern.png'); return true end)()"), json{true});
    }

    PictureGame game;
};

TEST_F(SpriteOperations, EachMatchesItsGolden)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        EXPECT_TRUE(matches_golden(game.picture(c.expression), c.golden));
    }
}

TEST_F(SpriteOperations, PixelReadsTheDecodedColour)
{
    // The pattern at (23, 0): red full, green none, blue none, opaque; in the
    // transparent corner alpha 0; in the band half alpha.
    EXPECT_EQ(game.eval("{ src:pixel(23, 0) }"), (json{{255, 0, 0, 255}}));
    EXPECT_EQ(game.eval("select(4, src:pixel(1, 1))"), json{0});
    EXPECT_EQ(game.eval("select(4, src:pixel(12, 9))"), json{128});
}

TEST_F(SpriteOperations, QuarterTurnsMoveEveryPixelExactly)
{
    PixelBuffer source = test_pattern(24, 16);
    for (int angle : {90, 180, 270, -90, 450}) {
        SCOPED_TRACE(angle);
        PixelBuffer got = game.picture("keep(src:rotate(" + std::to_string(angle) + "))");
        PixelBuffer back = got;
        int turns = ((angle / 90) % 4 + 4) % 4;
        for (int i = 0; i < (4 - turns) % 4; ++i)
            back = back.rotated(90, false);
        EXPECT_EQ(max_difference(back, source), 0);
    }
    // A quarter turn takes the top left corner to the top right.
    PixelBuffer got = game.picture("keep(sprite.new('box:3x2,red'):pixel(0, 0, '#00ff00'):rotate(90))");
    EXPECT_EQ(got.get(1, 0), (Rgba{0, 255, 0, 255}));
}

TEST_F(SpriteOperations, SmoothScalingKeepsTransparentEdgesClean)
{
    // A white opaque square on transparent black: blending by alpha keeps
    // the grown edge white, never grey.
    PixelBuffer got = game.picture("keep(sprite.new('blank:4x4'):fill(1, 1, 2, 2, '#ffffff'):scale(4, 4))");
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x) {
            Rgba c = got.get(x, y);
            if (c.a > 0)
                EXPECT_EQ(c.r, 255) << x << "," << y;
        }
}

TEST_F(SpriteOperations, SmoothShrinkingAveragesEveryPixel)
{
    // One white column in four: a quarter of the size is a quarter white
    // everywhere, not the columns that happen to fall under a sample.
    PixelBuffer got = game.picture(
        "(function() local s = sprite.new('box:32x8,#000000'); for x = 0, 31, 4 do s:fill(x, 0, 1, 8, '#ffffff') end;"
        " return keep(s:scale(0.25)) end)()");
    ASSERT_EQ(got.width(), 8);
    for (int x = 0; x < 8; ++x)
        EXPECT_NEAR(got.get(x, 1).r, 64, 1) << x;
    PixelBuffer nearest = game.picture(
        "(function() local s = sprite.new('box:32x8,#000000'); for x = 0, 31, 4 do s:fill(x, 0, 1, 8, '#ffffff') end;"
        " return keep(s:scale(0.25, 0.25, false)) end)()");
    EXPECT_EQ(nearest.get(3, 1).r, 255);
}

} // namespace narvel::test
