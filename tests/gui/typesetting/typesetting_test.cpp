// How the window sets the markup into lines, checked on the laid-out words
// themselves: wrapping within the width, centred and right-aligned and
// justified lines, unbreakable stretches, pictures in the line (a wide one
// made to fit), and the links' boxes.
#include "../support/window_game.hpp"

#include "core/font_files.hpp"
#include "gui/text_layout.hpp"

#include <algorithm>

namespace narvel::test {
namespace {

struct Typeset {
    gui::Layout layout;
    int width;
};

Typeset set(const std::string& markup, int width, gui::PictureLoader pictures = nullptr)
{
    static gui::Typeface face = [] {
        std::string error;
        return gui::Typeface(open_font("sans", 16, error), 1.0);
    }();
    gui::LayoutOptions o;
    o.width = width;
    return {gui::lay_out(markup::parse(markup), face, pictures, o), width};
}

// The lines: the runs grouped by their top.
std::vector<std::vector<gui::Run>> lines(const gui::Layout& l)
{
    std::vector<std::vector<gui::Run>> out;
    int y = -1;
    for (const auto& r : l.runs) {
        if (out.empty() || r.y + r.h != y) {
            out.emplace_back();
            y = r.y + r.h;
        }
        out.back().push_back(r);
    }
    return out;
}

TEST(Typesetting, WordsWrapWithinTheWidth)
{
    auto t = set("The quick brown fox jumps over the lazy dog and runs far into the night.", 120);
    auto ls = lines(t.layout);
    EXPECT_GT(ls.size(), 3u);
    for (const auto& r : t.layout.runs)
        EXPECT_LE(r.x + r.w, 120 + 2) << "a word past the edge";
    EXPECT_EQ(ls.front().front().x, 0);
}

TEST(Typesetting, AlignedLines)
{
    auto c = set("<c>middle</c>", 300);
    ASSERT_EQ(c.layout.runs.size(), 1u);
    const auto& r = c.layout.runs[0];
    EXPECT_NEAR(r.x + r.w / 2.0, 150, 3);

    auto right = set("<r>edge</r>", 300);
    ASSERT_EQ(right.layout.runs.size(), 1u);
    EXPECT_NEAR(right.layout.runs[0].x + right.layout.runs[0].w, 300, 3);

    // Justified: every line but the last reaches the right edge.
    auto j = set("<j>one two three four five six seven eight nine ten eleven twelve</j>", 150);
    auto ls = lines(j.layout);
    ASSERT_GT(ls.size(), 2u);
    for (size_t i = 0; i + 1 < ls.size(); ++i)
        EXPECT_NEAR(ls[i].back().x + ls[i].back().w, 150, 4) << "line " << i;
    EXPECT_LT(ls.back().back().x + ls.back().back().w, 140);
}

TEST(Typesetting, AnUnbreakableStretchStaysOnOneLine)
{
    auto t = set("word word word <w:never broken apart> end", 150);
    bool found = false;
    for (const auto& r : t.layout.runs)
        if (r.w > 100) // the stretch is one run, as wide as its words
            found = true;
    EXPECT_TRUE(found);
}

TEST(Typesetting, PicturesInTheLineAndAWideOneFitted)
{
    auto loader = [](const std::string& name) -> gui::Picture {
        return std::make_shared<const PixelBuffer>(name == "wide" ? PixelBuffer(600, 60) : PixelBuffer(20, 40));
    };
    auto t = set("A <g:tall> in a line.", 300, loader);
    auto ls = lines(t.layout);
    ASSERT_EQ(ls.size(), 1u);
    auto pic = std::find_if(t.layout.runs.begin(), t.layout.runs.end(), [](const gui::Run& r) { return r.is_picture; });
    ASSERT_NE(pic, t.layout.runs.end());
    EXPECT_EQ(pic->h, 40);
    EXPECT_EQ(t.layout.height, 40) << "the line is as high as its picture";

    auto w = set("<g:wide>", 300, loader);
    ASSERT_EQ(w.layout.runs.size(), 1u);
    EXPECT_EQ(w.layout.runs[0].w, 300);
    EXPECT_EQ(w.layout.runs[0].h, 30);
}

TEST(Typesetting, ALinkOverTwoLinesIsOneLinkWithOneBox)
{
    auto t = set("Go <a:go 1>down the long winding stair</a> now.", 110);
    ASSERT_EQ(t.layout.links.size(), 1u);
    auto [x, y, w, h] = t.layout.link_box(0);
    EXPECT_GT(h, 30) << "over more than one line";
    // Every word of it answers to the pointer, and the gap between two of them too.
    std::vector<gui::Run> words;
    for (const auto& r : t.layout.runs)
        if (r.link == 0)
            words.push_back(r);
    ASSERT_GT(words.size(), 2u);
    for (const auto& r : words)
        EXPECT_EQ(t.layout.link_at(r.x + r.w / 2, r.y + r.h / 2), 0);
    if (words[0].y == words[1].y)
        EXPECT_EQ(t.layout.link_at(words[0].x + words[0].w + 1, words[0].y + words[0].h / 2), 0);
    EXPECT_EQ(t.layout.link_at(0, 0), -1) << "\"Go\" is no link";
}

} // namespace
} // namespace narvel::test
