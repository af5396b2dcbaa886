/*
 * Works out from the environment which colours and which form of picture the terminal can show,
 * and turns RGBA pixels into a string in that form through libchafa. The result of
 * detect_picture_output is handed to draw_picture together with a box in cells; draw_picture fits
 * the picture into the box and returns the text without printing it. No state is kept between
 * calls: window sizes and terminal sequences are looked up afresh each time.
 */
#include "terminal/picture.hpp"

#include <chafa.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace narvel::terminal {

namespace {

// An unset variable reads as an empty string, since a std::string must not be built from a null
// pointer.
std::string env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? v : "";
}

struct CellSize {
    int width = 10, height = 20;
};

// The pixels of one character cell, where the terminal says.
CellSize cell_size(int columns, int rows)
{
    CellSize cell;
    winsize ws{};
    // A terminal may report its rows and columns but zero pixels; the 10 by 20 default then
    // stands. The division uses the window's own columns, not the box: 1600 pixels over 160
    // columns give 10.
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_xpixel > 0 && ws.ws_ypixel > 0 && columns > 0 && rows > 0) {
        cell.width = std::max(1, ws.ws_xpixel / std::max<int>(1, ws.ws_col));
        cell.height = std::max(1, ws.ws_ypixel / std::max<int>(1, ws.ws_row));
    }
    return cell;
}

} // namespace

int terminal_rows()
{
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0)
        return ws.ws_row;
    return 24;
}

PictureOutput detect_picture_output()
{
    PictureOutput out;
    gchar** envp = g_get_environ();
    ChafaTermInfo* info = chafa_term_db_detect(chafa_term_db_get_default(), envp);
    g_strfreev(envp);
    if (!info)
        return out;
    // The richest colours are tried first, and the first match wins.
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_DIRECT))
        out.colours = PictureColours::direct;
    else if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_256))
        out.colours = PictureColours::colours256;
    else if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_16))
        out.colours = PictureColours::colours16;
    // A terminal that names truecolour in COLORTERM shows it, whatever TERM says.
    std::string colorterm = env("COLORTERM");
    if (colorterm == "truecolor" || colorterm == "24bit")
        out.colours = PictureColours::direct;
    // Must follow the COLORTERM check, because cells are chosen only when some colours were found.
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1))
        out.mode = PictureMode::kitty;
    else if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS))
        out.mode = PictureMode::sixels;
    else if (out.colours != PictureColours::none)
        out.mode = PictureMode::cells;
    chafa_term_info_unref(info);
    // Read last so that it overrides detection. Cells still need colours, while sixels and kitty
    // are taken unchecked; any other value changes nothing.
    std::string choice = env("NARVEL_PICTURES");
    if (choice == "none")
        out.mode = PictureMode::none;
    else if (choice == "cells")
        out.mode = out.colours == PictureColours::none ? PictureMode::none : PictureMode::cells;
    else if (choice == "sixels")
        out.mode = PictureMode::sixels;
    else if (choice == "kitty")
        out.mode = PictureMode::kitty;
    return out;
}

std::string draw_picture(const PixelBuffer& picture, const PictureOutput& output, int columns, int rows)
{
    if (output.mode == PictureMode::none || picture.width() == 0 || picture.height() == 0 || columns < 1 || rows < 1)
        return "";
    CellSize cell = cell_size(columns, rows);
    // The cells that hold the picture with its sides in proportion, within
    // the box; a small picture takes no more cells than it has pixels.
    gint w = columns, h = rows;
    // w and h go in as the box and come out as the size to use. With 10 by 20 cells, a 400x200
    // picture in an 80x24 box gets 80x20 cells, which is 800 by 400 pixels, still 2:1.
    chafa_calc_canvas_geometry(picture.width(), picture.height(), &w, &h,
                               static_cast<gfloat>(cell.width) / static_cast<gfloat>(cell.height), FALSE, FALSE);
    w = std::clamp(w, 1, columns);
    h = std::clamp(h, 1, rows);

    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_geometry(config, w, h);
    chafa_canvas_config_set_cell_geometry(config, cell.width, cell.height);
    ChafaCanvasMode mode = CHAFA_CANVAS_MODE_TRUECOLOR;
    // The 240 colours leave out the first 16 of the 256, whose look varies between terminals.
    if (output.colours == PictureColours::colours256)
        mode = CHAFA_CANVAS_MODE_INDEXED_240;
    else if (output.colours == PictureColours::colours16)
        mode = CHAFA_CANVAS_MODE_INDEXED_16;
    chafa_canvas_config_set_canvas_mode(config, mode);
    chafa_canvas_config_set_pixel_mode(config, output.mode == PictureMode::kitty    ? CHAFA_PIXEL_MODE_KITTY
                                               : output.mode == PictureMode::sixels ? CHAFA_PIXEL_MODE_SIXELS
                                                                                    : CHAFA_PIXEL_MODE_SYMBOLS);
    ChafaSymbolMap* symbols = chafa_symbol_map_new();
    // Block elements: in every terminal font that draws lines and shades.
    chafa_symbol_map_add_by_tags(symbols,
                                 static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE));
    chafa_canvas_config_set_symbol_map(config, symbols);

    // The canvas takes its own copy of the config, so every setting must be made before this.
    ChafaCanvas* canvas = chafa_canvas_new(config);
    // Alpha is not premultiplied, and rows follow each other without padding, four bytes a pixel.
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED,
                                 reinterpret_cast<const guint8*>(picture.data()), picture.width(), picture.height(),
                                 picture.width() * 4);
    // The terminal's own sequences, and the standard ones for what it does
    // not name: the form was chosen already (detect_picture_output, or
    // NARVEL_PICTURES), and is printed whole.
    gchar** envp = g_get_environ();
    ChafaTermInfo* info = chafa_term_db_detect(chafa_term_db_get_default(), envp);
    g_strfreev(envp);
    ChafaTermInfo* fallback = chafa_term_db_get_fallback_info(chafa_term_db_get_default());
    chafa_term_info_supplement(info, fallback);
    chafa_term_info_unref(fallback);
    GString* printed = chafa_canvas_print(canvas, info);
    std::string out(printed->str, printed->len);
    g_string_free(printed, TRUE);
    chafa_term_info_unref(info);
    chafa_canvas_unref(canvas);
    chafa_symbol_map_unref(symbols);
    chafa_canvas_config_unref(config);

    // Each row of cells ends in the terminal's own colours.
    if (output.mode == PictureMode::cells) {
        std::string rows_out;
        size_t start = 0;
        // When the text ends in a newline, start reaches out.size(); the empty last piece is
        // skipped and the loop ends.
        while (start <= out.size()) {
            size_t nl = out.find('\n', start);
            std::string row = out.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            if (!row.empty())
                rows_out += row + "\x1b[0m\n";
            if (nl == std::string::npos)
                break;
            start = nl + 1;
        }
        return rows_out;
    }
    // An image is not split into rows, as a reset put inside its data would break the sequence.
    return out + "\n";
}

} // namespace narvel::terminal
