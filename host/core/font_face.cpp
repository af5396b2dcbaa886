/*
 * Draws one line of UTF-8 text with a FreeType face kept in memory. FontFace::open loads the file
 * and sets the size, or gives nullptr and a reason. Impl::walk moves a pen over the text; measure
 * and render both go through it, so the picture's width and the places of its letters come from
 * the same sums. Even const calls change the face's glyph slot and the advance cache, so one
 * FontFace must not be used by two threads at once.
 */
#include "core/font_face.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <unordered_map>
#include <vector>

namespace narvel {

namespace {

// Font files of games are a few megabytes; a larger file is refused unread.
constexpr std::streamoff max_font_bytes = 64LL * 1024 * 1024;
constexpr FT_Int32 load_flags = FT_LOAD_TARGET_LIGHT;
// How far italic letters lean: x moves by this much of y.
constexpr double slant = 0.2;

// The next character of UTF-8 text at i (advanced past it); a byte that
// starts no valid sequence is U+FFFD on its own.
char32_t next_char(const std::string& s, size_t& i)
{
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i);
    // The leading bits give the length: 0xC3 starts 2 bytes, while a lone continuation byte such
    // as 0x80 gives 0.
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the first byte's value bits: 0xC3 & 0x1F = 3, and with 0xA9 next, 3 << 6 |
    // 0x29 = 0xE9.
    char32_t c = len == 1 ? b : b & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
        unsigned char t = byte(i + k);
        if ((t & 0xC0) != 0x80) {
            // Only the first byte is given up, so a good character inside a broken sequence is
            // still read.
            ++i;
            return 0xFFFD;
        }
        c = c << 6 | (t & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not characters.
    static const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    // The whole sequence is passed even when its value is refused: 0xC0 0x80 gives one U+FFFD, not
    // two.
    i += len;
    if (c < least[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0xFFFD;
    return c;
}

// 26.6 numbers count 64ths of a pixel: 64 gives 1, 65 gives 2.
long ceil_pixels(FT_Pos v) { return (v + 63) >> 6; }

} // namespace

// Owns the FreeType objects. The destructor's body runs before the members go, so `bytes` outlives
// the face that reads it.
struct FontFace::Impl {
    std::vector<unsigned char> bytes; // FreeType reads the face from these
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // Advances in 26.6 pixels, by glyph index.
    mutable std::unordered_map<FT_UInt, FT_Pos> advances;

    ~Impl()
    {
        // The face goes first: FT_Done_FreeType frees faces still open, and FT_Done_Face would
        // then touch freed memory.
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }

    FT_Pos ascender() const { return face->size->metrics.ascender; }
    FT_Pos descender() const { return face->size->metrics.descender; }

    // A twentieth of the em, at least one pixel: 40 pixels per em give 128, which is 2 pixels.
    FT_Pos bold_strength() const { return std::max<FT_Pos>(64, face->size->metrics.y_ppem * 64 / 20); }

    FT_Pos advance(FT_UInt glyph) const
    {
        auto it = advances.find(glyph);
        if (it != advances.end())
            return it->second;
        // Loading overwrites the face's one glyph slot, so walk calls this only after `place` is
        // done with it. A glyph that fails to load is cached with advance 0.
        FT_Pos a = FT_Load_Glyph(face, glyph, load_flags) == 0 ? face->glyph->advance.x : 0;
        advances.emplace(glyph, a);
        return a;
    }

    FT_Pos kerning(FT_UInt left, FT_UInt right) const
    {
        // Glyph 0 is the start of the text or a character the font lacks; neither is kerned.
        if (!left || !FT_HAS_KERNING(face))
            return 0;
        FT_Vector k{0, 0};
        FT_Get_Kerning(face, left, right, FT_KERNING_DEFAULT, &k);
        return k.x;
    }

    // Calls place(glyph, pen) for each character, pen in 26.6 pixels; gives
    // the pen's end.
    template <class Place> FT_Pos walk(const std::string& text, TextStyle style, Place place) const
    {
        FT_Pos pen = 0;
        FT_UInt previous = 0;
        FT_Pos extra = style.bold ? bold_strength() : 0;
        for (size_t i = 0; i < text.size();) {
            char32_t c = next_char(text, i);
            if (c == '\n' || c == '\r')
                c = ' ';
            FT_UInt glyph = FT_Get_Char_Index(face, c);
            // Kerning moves the pen before the glyph is placed, the advance after. The bold extra
            // stays out of the cache, which plain and bold text share.
            pen += kerning(previous, glyph);
            place(glyph, pen);
            pen += advance(glyph) + extra;
            previous = glyph;
        }
        return pen;
    }
};

FontFace::FontFace(std::unique_ptr<Impl> impl, int pixels)
    : impl_(std::move(impl))
    , pixels_(pixels)
{
}

FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::open(const std::string& file, int pixels, std::string& error)
{
    // Early returns leave the cleaning up to Impl's destructor, so a handle whose creation failed
    // is set back to null.
    auto impl = std::make_unique<Impl>();
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        error = file + ": cannot be read";
        return nullptr;
    }
    std::streamoff size = in.tellg();
    if (size <= 0 || size > max_font_bytes) {
        error = file + (size == 0 ? ": the file is empty" : size < 0 ? ": cannot be read" : ": the file is too large");
        return nullptr;
    }
    impl->bytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(impl->bytes.data()), size)) {
        error = file + ": cannot be read";
        return nullptr;
    }
    if (FT_Init_FreeType(&impl->library) != 0) {
        impl->library = nullptr;
        error = "the font engine cannot start";
        return nullptr;
    }
    if (FT_New_Memory_Face(impl->library, impl->bytes.data(), static_cast<FT_Long>(impl->bytes.size()), 0,
                           &impl->face) != 0) {
        impl->face = nullptr;
        error = file + ": not a font (TrueType or OpenType expected)";
        return nullptr;
    }
    pixels = std::clamp(pixels, 1, 1024);
    if (FT_Set_Pixel_Sizes(impl->face, 0, static_cast<FT_UInt>(pixels)) != 0) {
        // A font of fixed bitmap sizes: its first size.
        if (impl->face->num_fixed_sizes <= 0 || FT_Select_Size(impl->face, 0) != 0) {
            error = file + ": the font has no size " + std::to_string(pixels);
            return nullptr;
        }
    }
    FT_Select_Charmap(impl->face, FT_ENCODING_UNICODE);
    return std::unique_ptr<FontFace>(new FontFace(std::move(impl), pixels));
}

// The descender is negative below the baseline, so subtracting adds it: 928 - (-236) = 1164, which
// is 19 pixels.
int FontFace::line_height() const { return static_cast<int>(ceil_pixels(impl_->ascender() - impl_->descender())); }

std::pair<int, int> FontFace::measure(const std::string& text, TextStyle style) const
{
    if (text.empty())
        return {0, line_height()};
    FT_Pos end = impl_->walk(text, style, [](FT_UInt, FT_Pos) {});
    long width = ceil_pixels(std::max<FT_Pos>(end, 0));
    // Slanted tops reach past the last advance: an ascent of 16 pixels adds 3.2, rounded up to 4.
    if (style.italic)
        width += static_cast<long>(std::ceil(ceil_pixels(impl_->ascender()) * slant));
    return {static_cast<int>(std::min<long>(width, max_picture_side)), line_height()};
}

PixelBuffer FontFace::render(const std::string& text, Rgba colour, TextStyle style) const
{
    auto [w, h] = measure(text, style);
    PixelBuffer out(w, h);
    if (w == 0)
        return out;
    FT_Face face = impl_->face;
    long baseline = ceil_pixels(impl_->ascender());
    // In 16.16 numbers, x gains 0.2 * y from the baseline, so parts below it lean left.
    FT_Matrix shear{0x10000, static_cast<FT_Fixed>(slant * 0x10000), 0, 0x10000};
    FT_Pos strength = impl_->bold_strength();
    auto draw = [&](FT_UInt glyph, FT_Pos pen) {
        if (FT_Load_Glyph(face, glyph, load_flags) != 0)
            return;
        FT_GlyphSlot slot = face->glyph;
        // Bold and slant change outlines, so they must come before FT_Render_Glyph makes a bitmap
        // of the slot; glyphs stored as bitmaps keep their shape.
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            if (style.bold)
                FT_Outline_EmboldenXY(&slot->outline, strength, 0);
            if (style.italic)
                FT_Outline_Transform(&slot->outline, &shear);
        }
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
            return;
        const FT_Bitmap& bm = slot->bitmap;
        // bitmap_top counts upward from the baseline, rows count downward: baseline 15 and
        // bitmap_top 11 start at row 4.
        long left = (pen >> 6) + slot->bitmap_left;
        long top = baseline - slot->bitmap_top;
        for (unsigned row = 0; row < bm.rows; ++row)
            for (unsigned col = 0; col < bm.width; ++col) {
                // Coverage, 0 to 255. MONO packs 8 pixels a byte, highest bit first: column 10 is
                // bit 5 of byte 1. Other formats draw nothing.
                unsigned cover;
                if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                    cover = (bm.buffer[row * bm.pitch + col / 8] >> (7 - col % 8) & 1) ? 255 : 0;
                else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY)
                    cover = bm.buffer[row * bm.pitch + col];
                else
                    continue;
                if (!cover)
                    continue;
                long x = left + col, y = top + row;
                // Ink can reach outside the measured advances; it is cut at the picture's edges.
                if (x < 0 || y < 0 || x >= w || y >= h)
                    continue;
                Rgba p = colour;
                p.a = static_cast<uint8_t>(colour.a * cover / 255);
                out.blend(static_cast<int>(x), static_cast<int>(y), p);
            }
    };
    impl_->walk(text, style, draw);
    if (style.underline) {
        FT_Pos position = -impl_->descender() / 2,
               thickness = std::max<FT_Pos>(64, face->size->metrics.y_ppem * 64 / 14);
        if (FT_IS_SCALABLE(face)) {
            // The font gives the middle of the line in font units, up being positive; y_scale
            // makes it 26.6 and the minus points it downward.
            position = -FT_MulFix(face->underline_position, face->size->metrics.y_scale);
            thickness = std::max<FT_Pos>(64, FT_MulFix(face->underline_thickness, face->size->metrics.y_scale));
        }
        // From the middle to the top edge: baseline 15, position 150 and thickness 64 give 15 +
        // (118 >> 6) = 16.
        long y0 = baseline + ((position - thickness / 2) >> 6);
        long rows = std::max<long>(1, (thickness + 32) >> 6);
        y0 = std::clamp<long>(y0, 0, std::max<long>(0, h - rows));
        out.fill(0, static_cast<int>(y0), w, static_cast<int>(rows), colour);
    }
    return out;
}

// Any non-letter ends a word, so "Bold-Italic" sets two flags; unknown words and digits set none.
TextStyle parse_text_style(const std::string& text)
{
    TextStyle s;
    std::string word;
    auto take = [&] {
        if (word == "bold" || word == "b")
            s.bold = true;
        else if (word == "italic" || word == "i" || word == "oblique")
            s.italic = true;
        else if (word == "underline" || word == "u" || word == "under")
            s.underline = true;
        word.clear();
    };
    for (char c : text) {
        if (std::isalpha(static_cast<unsigned char>(c)))
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else
            take();
    }
    take();
    return s;
}

TextStyle text_style_of_bits(long long bits) { return TextStyle{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0}; }

} // namespace narvel
