// How the terminal prints a picture: rows of coloured cells that fit the box
// and end in the terminal's own colours, or one sixel or kitty image.
#include "terminal/picture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace narvel::terminal {

namespace {

PixelBuffer halves(int w, int h)
{
    PixelBuffer p(w, h);
    p.fill(0, 0, w / 2, h, Rgba{255, 0, 0, 255});
    p.fill(w / 2, 0, -1, -1, Rgba{0, 0, 255, 255});
    return p;
}

std::vector<std::string> rows_of(const std::string& text)
{
    std::vector<std::string> rows;
    size_t start = 0, nl;
    while ((nl = text.find('\n', start)) != std::string::npos) {
        rows.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    EXPECT_EQ(start, text.size()) << "the last row ends with a line break";
    return rows;
}

// Columns a row of cells takes: its characters, escapes left out.
int cells(const std::string& row)
{
    int n = 0;
    for (size_t i = 0; i < row.size(); ++i) {
        if (row[i] == '\x1b') {
            while (i < row.size() && !(row[i] >= '@' && row[i] <= '~' && row[i] != '['))
                ++i;
            continue;
        }
        if ((static_cast<unsigned char>(row[i]) & 0xC0) != 0x80)
            ++n;
    }
    return n;
}

} // namespace

TEST(TerminalPicture, CellsFitTheBoxAndEndInTheTerminalsColours)
{
    struct Case {
        int width, height, columns, rows;
    };
    const Case cases[] = {{400, 300, 60, 20}, {400, 300, 20, 20}, {64, 600, 80, 10}, {6, 4, 80, 20}};
    for (PictureColours colours : {PictureColours::direct, PictureColours::colours256, PictureColours::colours16})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " in " + std::to_string(c.columns) +
                         "x" + std::to_string(c.rows));
            std::string out = draw_picture(halves(c.width, c.height), {PictureMode::cells, colours}, c.columns, c.rows);
            std::vector<std::string> rows = rows_of(out);
            ASSERT_FALSE(rows.empty());
            EXPECT_LE(int(rows.size()), c.rows);
            for (const std::string& row : rows) {
                EXPECT_LE(cells(row), c.columns) << row;
                EXPECT_EQ(row.substr(row.size() - 4), "\x1b[0m");
            }
        }
    // The colours of the picture are in the cells: red on the left, blue on the right.
    std::string out = draw_picture(halves(40, 20), {PictureMode::cells, PictureColours::direct}, 40, 10);
    EXPECT_NE(out.find("48;2;255;0;0m"), std::string::npos) << out;
    EXPECT_NE(out.find("48;2;0;0;255m"), std::string::npos) << out;
    // Proportions: a picture twice as wide as high takes about as many rows
    // as a quarter of its columns (cells are twice as high as wide).
    std::vector<std::string> rows =
        rows_of(draw_picture(halves(400, 200), {PictureMode::cells, PictureColours::direct}, 40, 40));
    EXPECT_NEAR(double(rows.size()), 10.0, 1.0);
}

TEST(TerminalPicture, ImagesAreOneSequence)
{
    std::string sixels = draw_picture(halves(40, 20), {PictureMode::sixels, PictureColours::direct}, 40, 10);
    ASSERT_GT(sixels.size(), 4u);
    EXPECT_EQ(sixels.substr(0, 2), "\x1bP");
    EXPECT_NE(sixels.find("\x1b\\"), std::string::npos);
    EXPECT_EQ(sixels.back(), '\n');
    std::string kitty = draw_picture(halves(40, 20), {PictureMode::kitty, PictureColours::direct}, 40, 10);
    EXPECT_EQ(kitty.substr(0, 3), "\x1b_G");
    EXPECT_EQ(kitty.back(), '\n');
}

TEST(TerminalPicture, NothingToDraw)
{
    EXPECT_EQ(draw_picture(halves(10, 10), {PictureMode::none, PictureColours::direct}, 40, 10), "");
    EXPECT_EQ(draw_picture(PixelBuffer(0, 5), {PictureMode::cells, PictureColours::direct}, 40, 10), "");
    EXPECT_EQ(draw_picture(halves(10, 10), {PictureMode::cells, PictureColours::direct}, 0, 10), "");
}

} // namespace narvel::terminal
