// The runtime's text markup, parsed once into pieces that every front-end
// renders its own way: styles (<b> <i> <u> <s>), line alignment (<c> <r> <j>
// <l>), vertical alignment (<t> <m> <d>), unbreakable words (<w:...>), links
// (<a:target>text</a>), anchors (<a:#>), pictures (<g:...>), tab positions
// (<x:...>) and line positions (<y:...>). Inside a tag parameter a backslash
// makes the next character literal ("\>" is a ">"); in plain text "\<" and
// "\>" stand for the brackets. Anything that is not a known tag stays text.
#pragma once

#include <string>
#include <vector>

namespace narvel::markup {

enum class Align { none, left, center, right, justify };
enum class VAlign { none, top, middle, bottom };

struct Style {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    Align align = Align::none;
    VAlign valign = VAlign::none;
    bool operator==(const Style&) const = default;
};

struct Piece {
    enum class Kind {
        text,    // `text`, may hold line breaks
        nobreak, // `text`, one word never broken
        picture, // `text` is the picture, `option` "left", "right" or ""
        tab,     // `text` is the position, `option` "right", "center" or ""
        vpos,    // `text` is the position, `option` "middle", "top" or ""
        anchor,  // a place to scroll to
    };
    Kind kind = Kind::text;
    std::string text;
    std::string option;
    Style style;
    int link = -1; // index into Document::links, -1 outside links
};

struct Link {
    std::string target; // as written: "act 3", "go 2", "obj/act 5", ...
};

struct Document {
    std::vector<Piece> pieces;
    std::vector<Link> links;
};

Document parse(const std::string& text);

// The characters of the document, without any markup.
std::string plain_text(const Document& doc);

} // namespace narvel::markup
