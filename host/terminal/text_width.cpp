/*
 * Measures how many terminal columns UTF-8 text takes. The text is decoded one sequence at a time,
 * each code point gets a width, and those of width zero join the character before them. Widths
 * come from wcwidth while the process's LC_CTYPE locale is UTF-8 and from built-in ranges
 * otherwise, so the locale should be set up before anything is measured.
 */
#include "terminal/text_width.hpp"

#include <clocale>
#include <cstring>
#include <cwchar>

namespace narvel::terminal {

namespace {

bool utf8_locale()
{
    // A null locale only asks for the current name and changes nothing.
    const char* name = std::setlocale(LC_CTYPE, nullptr);
    if (!name)
        return false;
    std::string n(name);
    return n.find("UTF-8") != std::string::npos || n.find("utf8") != std::string::npos ||
           n.find("UTF8") != std::string::npos || n.find("utf-8") != std::string::npos;
}

// Decodes one sequence at `s[i]`; a broken byte counts as itself.
char32_t decode(const std::string& s, size_t i, size_t& length)
{
    unsigned char b = static_cast<unsigned char>(s[i]);
    int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || (extra > 0 && i + extra >= s.size())) {
        // One byte is consumed, so the caller moves on and tries the next byte by itself.
        length = 1;
        return 0xFFFD;
    }
    // The mask keeps the lead byte's own bits: E2 82 AC starts as 0x2, grows to 0x82 and ends as
    // 0x20AC.
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char next = static_cast<unsigned char>(s[i + k]);
        if ((next >> 6) != 0x2) {
            length = 1;
            return 0xFFFD;
        }
        c = (c << 6) | (next & 0x3F);
    }
    length = 1 + extra;
    return c;
}

// Used when the C library cannot tell (no UTF-8 locale at all): the common
// wide ranges count two columns, combining marks none.
int fallback_width(char32_t c)
{
    if ((c >= 0x300 && c <= 0x36F) || c == 0x200B || (c >= 0xFE00 && c <= 0xFE0F))
        return 0;
    bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
                (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) || (c >= 0x1F900 && c <= 0x1F9FF) ||
                (c >= 0x20000 && c <= 0x3FFFD);
    return wide ? 2 : 1;
}

} // namespace

void use_utf8_character_tables()
{
    // The environment's locale is tried first, "C.UTF-8" only if that is not UTF-8 either.
    if (!utf8_locale())
        std::setlocale(LC_CTYPE, "");
    if (!utf8_locale())
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

int code_point_width(char32_t c)
{
    if (c < 0x20 || c == 0x7F)
        return 0;
    if (c < 0x7F)
        return 1;
    if (utf8_locale()) {
        int w = wcwidth(static_cast<wchar_t>(c));
        // wcwidth gives -1 for what it cannot print; the ranges below decide then.
        if (w >= 0)
            return w;
    }
    return fallback_width(c);
}

std::vector<Character> characters(const std::string& utf8)
{
    std::vector<Character> out;
    for (size_t i = 0; i < utf8.size();) {
        size_t length = 1;
        char32_t c = decode(utf8, i, length);
        int width = code_point_width(c);
        // Controls have width 0 too, so a newline also joins the character before it. At the start
        // of the text there is no base, and it gets its own entry.
        if (width == 0 && !out.empty()) // combining: stays with its base
            out.back().bytes += utf8.substr(i, length);
        else
            out.push_back({utf8.substr(i, length), width});
        i += length;
    }
    return out;
}

int display_width(const std::string& utf8)
{
    int width = 0;
    for (const auto& c : characters(utf8))
        width += c.width;
    return width;
}

} // namespace narvel::terminal
