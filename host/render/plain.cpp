/*
 * Flattens parsed markup into one string with numbered link labels, makes text printable on a
 * terminal, and puts sound commands into words. The markup overload of render_plain parses and
 * hands on to the Document one, which walks the pieces once and asks the caller's LinkTable for a
 * number where a link's run of pieces ends. visible_text and describe_sound are independent of
 * that path and of each other.
 */
#include "render/plain.hpp"

#include "core/sound_text.hpp"

namespace narvel::markup {

namespace {

// Whether the piece after `i` still belongs to the same link.
bool link_goes_on(const Document& doc, size_t i)
{
    // Two neighbours without a link compare equal as well, so the caller tests p.link >= 0 first.
    return i + 1 < doc.pieces.size() && doc.pieces[i + 1].link == doc.pieces[i].link;
}

} // namespace

std::string render_plain(const Document& doc, LinkTable& links)
{
    std::vector<std::string> names = link_texts(doc);
    std::string out;
    for (size_t i = 0; i < doc.pieces.size(); ++i) {
        const Piece& p = doc.pieces[i];
        switch (p.kind) {
        case Piece::Kind::text:
        case Piece::Kind::nobreak: out += p.text; break;
        case Piece::Kind::picture: out += "[picture: " + p.text + "]"; break;
        case Piece::Kind::tab: out += " "; break;
        case Piece::Kind::vpos:
        case Piece::Kind::anchor: break;
        }
        // A link cut into several pieces, say for a bold word, gets one number, after its last
        // piece.
        if (p.link >= 0 && !link_goes_on(doc, i))
            out += "[" +
                   std::to_string(links.number(doc.links[static_cast<size_t>(p.link)].target,
                                               names[static_cast<size_t>(p.link)])) +
                   "]";
    }
    return out;
}

std::string render_plain(const std::string& markup, LinkTable& links) { return render_plain(parse(markup), links); }

std::string visible_text(const std::string& text)
{
    static const std::string replacement = "\xEF\xBF\xBD"; // U+FFFD
    std::string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size();
    for (size_t i = 0; i < n;) {
        unsigned char c = s[i];
        if (c < 0x80) {
            if (c == '\n' || (c >= 0x20 && c < 0x7f))
                out.push_back(static_cast<char>(c));
            else if (c == '\t')
                out.push_back(' ');
            else if (c == 0x7f)
                out += "\xE2\x90\xA1"; // U+2421
            else if (c != '\r') {
                // U+2400 + c: E2 90 80+c
                out += "\xE2\x90";
                // ESC (1B) gives 80 + 1B = 9B, so E2 90 9B, which is U+241B.
                out.push_back(static_cast<char>(0x80 + c));
            }
            ++i;
            continue;
        }
        // The length of a well-formed sequence, 0 when it is not one.
        size_t len = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        // Only one byte is skipped, so the next is judged afresh: a text ending in E2 82 yields
        // two replacement characters.
        if (len == 0 || i + len > n) {
            out += replacement;
            ++i;
            continue;
        }
        bool ok = true;
        for (size_t k = 1; k < len; ++k)
            ok = ok && (s[i + k] & 0xC0) == 0x80;
        // Overlong forms, surrogates and code points past U+10FFFF.
        if (ok && len == 3)
            ok = !(c == 0xE0 && s[i + 1] < 0xA0) && !(c == 0xED && s[i + 1] >= 0xA0);
        if (ok && len == 4)
            ok = !(c == 0xF0 && s[i + 1] < 0x90) && !(c == 0xF4 && s[i + 1] >= 0x90);
        if (!ok) {
            out += replacement;
            ++i;
            continue;
        }
        // Well-formed, so both bytes are consumed below and one replacement stands for the pair.
        if (len == 2 && c == 0xC2 && s[i + 1] < 0xA0)
            out += replacement; // a C1 control (U+0080 to U+009F), CSI among them
        else
            out.append(text, i, len);
        i += len;
    }
    return out;
}

std::string describe_sound(const std::string& text, int channel)
{
    std::string out;
    for (const SoundCommand& command : parse_sound_text(text, channel)) {
        std::string words = command.text;
        // A command without a sound is a stop: channel 2 with a count of 500 reads "channel 2
        // stopped, fading out over 500 ms".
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
