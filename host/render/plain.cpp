#include "render/plain.hpp"

#include <cstdlib>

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

std::string describe_sound(const std::string& text, int channel)
{
    // Whole numbers only, as the mixer reads them; anything else keeps the default.
    auto number = [](const std::string& s, long fallback) {
        char* end = nullptr;
        long v = s.empty() ? fallback : std::strtol(s.c_str(), &end, 10);
        return end && *end != '\0' ? fallback : v;
    };
    std::string out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        std::string command = text.substr(start, end - start);
        start = end + 1;
        if (command.empty())
            continue;
        std::string words = command;
        if (command[0] == '@') {
            size_t comma = command.find(',');
            long on = number(command.substr(1, comma == std::string::npos ? std::string::npos : comma - 1), channel);
            long fade = comma == std::string::npos ? 0 : number(command.substr(comma + 1), 0);
            words = on < 0 ? "stopped" : "channel " + std::to_string(on) + " stopped";
            if (fade > 0)
                words += ", fading out over " + std::to_string(fade) + " ms";
        }
        out += (out.empty() ? "" : "; ") + words;
    }
    return out;
}

} // namespace narvel::markup
