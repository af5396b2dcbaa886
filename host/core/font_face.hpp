// A font that draws text: TrueType and OpenType files through FreeType, at a
// size in pixels, with bold, italic and underline made from the one face.
#pragma once

#include "core/pixel_buffer.hpp"

#include <memory>
#include <string>
#include <utility>

namespace narvel {

struct TextStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

class FontFace {
public:
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // The font in `file` at `pixels` high (clipped to 1..1024); nullptr and
    // the reason in `error` when the file holds no font FreeType can read.
    static std::unique_ptr<FontFace> open(const std::string& file, int pixels, std::string& error);

    int pixel_size() const { return pixels_; }
    // The height of a line of text: ascent plus descent.
    int line_height() const;

    // The size `render` gives the text: the advance of its characters
    // (invalid UTF-8 counting as U+FFFD), one line high.
    std::pair<int, int> measure(const std::string& text, TextStyle style = {}) const;
    // The text drawn in the colour on a transparent picture of its measure.
    PixelBuffer render(const std::string& text, Rgba colour, TextStyle style = {}) const;

private:
    struct Impl;
    explicit FontFace(std::unique_ptr<Impl> impl, int pixels);

    std::unique_ptr<Impl> impl_;
    int pixels_;
};

// "bold", "italic", "underline" as words in a text ("b", "i", "u" too), or a
// number whose bits 1, 2 and 4 stand for them.
TextStyle parse_text_style(const std::string& text);
TextStyle text_style_of_bits(long long bits);

} // namespace narvel
