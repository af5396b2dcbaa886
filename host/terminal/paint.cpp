/*
 * Joins the spans of a laid-out line into one string, adding escape sequences only where the look
 * changes. codes_for builds the code list of a span from the palette, its role and the tone, and
 * paint compares it with the list in force. With both palette flags off the lists are empty and
 * the text comes out unchanged.
 */
#include "terminal/paint.hpp"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace narvel::terminal {

namespace {

const char* tone_colour(Tone tone)
{
    // A null result means that the tone has no colour of its own.
    switch (tone) {
    case Tone::error: return "31";
    case Tone::status: return "35";
    case Tone::notice: return "33";
    default: return nullptr;
    }
}

std::string codes_for(const Span& span, const Palette& p, Tone tone)
{
    std::string codes;
    // Codes are added in a fixed order, so equal looks give equal strings, which paint relies on.
    // A bold link gives "1;36".
    auto add = [&](const char* c) {
        if (!codes.empty())
            codes += ";";
        codes += c;
    };
    if (p.attributes) {
        if (span.attributes.bold || tone == Tone::title)
            add("1");
        if (span.attributes.italic)
            add("3");
        if (span.attributes.underline)
            add("4");
        if (span.attributes.strike)
            add("9");
        // Only plain text in a panel is dimmed, so its links keep their strength.
        if (tone == Tone::panel && span.role == Role::plain)
            add("2");
    }
    if (p.colours) {
        // The role goes before the tone: a link inside an error keeps the link colour.
        if (span.role == Role::link)
            add("36");
        else if (span.role == Role::link_number)
            add("2;36");
        else if (span.role == Role::picture)
            add("34");
        else if (const char* c = tone_colour(tone))
            add(c);
    }
    return codes;
}

} // namespace

bool terminal_takes_escapes()
{
    const char* term = std::getenv("TERM");
    return term && *term && std::string(term) != "dumb";
}

Palette Palette::for_output(int fd)
{
    Palette p;
    p.attributes = isatty(fd) != 0 && terminal_takes_escapes();
    const char* no_color = std::getenv("NO_COLOR");
    // An empty NO_COLOR counts as not set.
    p.colours = p.attributes && !(no_color && *no_color);
    return p;
}

std::string paint(const Line& line, const Palette& palette, Tone tone)
{
    std::string out;
    std::string current;
    for (const auto& span : line) {
        std::string codes = codes_for(span, palette, tone);
        if (codes != current) {
            // Codes only add to what is in force, so going from "1;4" to "4" needs a reset to end
            // the bold.
            if (!current.empty())
                out += "\x1b[0m";
            if (!codes.empty())
                out += "\x1b[" + codes + "m";
            current = codes;
        }
        out += span.text;
    }
    // The line ends with its style off, so nothing runs on into what is printed next.
    if (!current.empty())
        out += "\x1b[0m";
    return out;
}

std::string paint_text(const std::string& text, const Palette& palette, Tone tone)
{
    return paint(Line{Span{text, {}, Role::plain}}, palette, tone);
}

} // namespace narvel::terminal
