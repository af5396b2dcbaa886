// Fonts draw text: the default font and a font file the game ships, in the
// styles, with accented Latin and Cyrillic letters; what is drawn is what
// sprite_text_size measures.
#include "picture_support.hpp"

#include "core/font_files.hpp"

#include <filesystem>

namespace narvel::test {

namespace {

struct Case {
    const char* golden;
    const char* expression; // `f` is the default font at 16 pixels
};

const Case cases[] = {
    {"text_plain", "keep(f:text('Hello, world', '#000000'))"},
    {"text_bold", "keep(f:text('Bold type', '#202080', 'bold'))"},
    {"text_italic", "keep(f:text('Leaning', 'red', 'italic'))"},
    {"text_underline", "keep(f:text('Under it', '#008000', 'underline'))"},
    {"text_styles_bits", "keep(f:text('All three', 'blue', 7))"},
    {"text_accented", "keep(f:text('Çà et là, où ñ ß ø', 'black'))"},
    {"text_cyrillic", "keep(f:text('Съешь же ещё этих булок', 'black'))"},
    {"text_game_font", "keep(sprite.fnt('fonts/serif.ttf', 20):text('Serif from the game', 'black'))"},
};

} // namespace

class TextRendering : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A font file the game ships: a copy of a default font in its folder.
        game.dir().mkdir("game/fonts");
        std::filesystem::copy_file(default_font_file("serif"), game.game_dir() + "/fonts/serif.ttf");
        ASSERT_EQ(game.eval("(function() G.f = sprite.fnt('sans', 16); return true end)()"), json{true});
    }

    PictureGame game;
};

TEST_F(TextRendering, EachMatchesItsGolden)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        EXPECT_TRUE(matches_golden(game.picture(c.expression), c.golden, 8));
    }
}

TEST_F(TextRendering, TheSizeIsThePictureDrawn)
{
    const char* texts[] = {"Hello", "Съешь", "Çà où", "W", "a  b", ""};
    for (const char* style : {"nil", "'bold'", "'italic'", "'underline'", "7"})
        for (const char* text : texts) {
            std::string t = std::string("'") + text + "'";
            SCOPED_TRACE(t + " " + style);
            json r =
                game.eval("(function() local s = narvel_sprite_text(f.handle, " + t + ", 'black', " + style +
                          "); local w, h = narvel_sprite_size(s); local mw, mh = narvel_sprite_text_size(f.handle, " +
                          t + ", " + style + "); return w == mw and h == mh, w, mw end)()");
            EXPECT_EQ(r[0], true) << r;
        }
}

TEST_F(TextRendering, LettersAreInkedAndTheRestClear)
{
    PixelBuffer p = game.picture("keep(f:text('Ж', '#ff0000'))");
    int inked = 0, clear = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            Rgba c = p.get(x, y);
            if (c.a == 255 && c.r == 255 && c.g == 0)
                ++inked;
            else if (c.a == 0)
                ++clear;
        }
    EXPECT_GT(inked, 10);
    EXPECT_GT(clear, p.width() * p.height() / 3);
    // A larger size draws larger letters; a negative size (a pixel font's)
    // is the same size.
    EXPECT_EQ(game.eval("select(2, sprite.fnt('sans', 32):size('x')) > select(2, f:size('x'))"), json{true});
    EXPECT_EQ(game.eval("{ narvel_sprite_text_size(narvel_font_load('sans', -16), 'abc') }"),
              game.eval("{ f:size('abc') }"));
}

} // namespace narvel::test
