// A scene's picture drawn in the terminal through libchafa: as an image
// (sixel or kitty graphics) where the terminal shows images, otherwise as
// coloured character cells. Where neither can be shown, the player keeps
// the line "[picture: FILE]".
#pragma once

#include "core/pixel_buffer.hpp"

#include <functional>
#include <optional>
#include <string>

namespace narvel::terminal {

enum class PictureMode { none, cells, sixels, kitty };
enum class PictureColours { none, colours16, colours256, direct };

struct PictureOutput {
    PictureMode mode = PictureMode::none;
    PictureColours colours = PictureColours::none;
};

// What the terminal named by the environment (TERM, COLORTERM and the
// variables terminals set of their own) can show. NARVEL_PICTURES=cells,
// sixels or kitty chooses the form; NARVEL_PICTURES=none shows none.
PictureOutput detect_picture_output();

// The picture as the terminal prints it, at most `columns` wide and `rows`
// high in cells, its sides in proportion: lines of cells, or one image, each
// ended by a line break. Empty for an empty picture or PictureMode::none.
std::string draw_picture(const PixelBuffer& picture, const PictureOutput& output, int columns, int rows);

// The rows of the terminal on standard output; 24 when it cannot be told.
int terminal_rows();

// Finds the pixels of a picture name for the screen: a sprite's handle or a
// picture file; nullopt when there are none.
using PictureSource = std::function<std::optional<PixelBuffer>(const std::string& name)>;

} // namespace narvel::terminal
