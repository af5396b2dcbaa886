#include "render/plain.hpp"

namespace narvel::markup {

namespace {

// Whether the piece after `i` still belongs to the same link.
bool link_goes_on(const Document& doc, size_t i)
{
    return i + 1 < doc.pieces.size() && doc.pieces[i + 1].link == doc.pieces[i].link;
}

} // namespace

std::string render_plain(const Document& doc, LinkTable& links)
{
    std::string out;
    for (size_t i = 0; i < doc.pieces.size(); ++i) {
        const Piece& p = doc.pieces[i];
        switch (p.kind) {
        case Piece::Kind::text:
        case Piece::Kind::nobreak:
            out += p.text;
            break;
        case Piece::Kind::picture:
            out += "[picture: " + p.text + "]";
            break;
        case Piece::Kind::tab:
            out += " ";
            break;
        case Piece::Kind::vpos:
        case Piece::Kind::anchor:
            break;
        }
        if (p.link >= 0 && !link_goes_on(doc, i))
            out += "[" + std::to_string(links.number(doc.links[static_cast<size_t>(p.link)].target)) + "]";
    }
    return out;
}

std::string render_plain(const std::string& markup, LinkTable& links)
{
    return render_plain(parse(markup), links);
}

} // namespace narvel::markup
