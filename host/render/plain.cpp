/*
 * Flattens parsed pieces, in order, into one string without styles or alignment, and puts the
 * commands of a sound text into words. Link numbers come from the caller's table, asked by target
 * rather than by index.
 */
#include "render/plain.hpp"

#include "core/sound_text.hpp"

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
        // Tested after the piece is written, so the number follows the link's last piece, even one
        // that writes nothing, such as an empty text or an anchor.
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
    std::string out;
    for (const SoundCommand& command : parse_sound_text(text, channel)) {
        std::string words = command.text;
        // An empty sound name means a stop, and a negative channel names none. A missing or zero
        // count adds no fading.
        if (command.sound.empty()) {
            words = command.channel < 0 ? "stopped" : "channel " + std::to_string(command.channel) + " stopped";
            if (command.count.value_or(0) > 0)
                words += ", fading out over " + std::to_string(*command.count) + " ms";
        }
        out += (out.empty() ? "" : "; ") + words;
    }
    return out;
}

} // namespace narvel::markup
