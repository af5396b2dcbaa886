#include "render/links.hpp"

#include "render/markup.hpp"

#include <algorithm>
#include <cctype>
#include <regex>
#include <sstream>

namespace narvel::markup {

namespace {

// "WORD ARG" for a target that begins with a command word; a vorn2 target
// without one ("05", or "05,hall" with a link argument that may hold blanks)
// is all ARG.
std::pair<std::string, std::string> split_target(const std::string& target)
{
    size_t blank = target.find(' ');
    if (blank != std::string::npos) {
        std::string word = target.substr(0, blank);
        if (word == "go" || word == "act" || word == "use" || word == "obj/act")
            return {word, target.substr(blank + 1)};
    }
    return {"", target};
}

// The thing a target names, without the arguments a vorn2 link carries for
// its click ("05,hall" names 05).
std::string thing_of(const std::string& target)
{
    std::string arg = split_target(target).second;
    return arg.substr(0, arg.find(','));
}

// The command word of a target ("go", "act", "obj/act", "use"); empty for a
// vorn2 target that is a bare object number.
std::string word_of(const std::string& target) { return split_target(target).first; }

std::string lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Blanks inside a name count as one; the ends do not count.
std::string folded(const std::string& s)
{
    std::istringstream in(s);
    std::string out;
    for (std::string w; in >> w;)
        out += (out.empty() ? "" : " ") + w;
    return lower(out);
}

bool is_number(const std::string& w)
{
    return !w.empty() && w.size() <= 6 &&
           std::all_of(w.begin(), w.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

std::vector<std::string> words_of(const std::string& s)
{
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

std::string joined(const std::vector<std::string>& w, size_t from, size_t to)
{
    std::string out;
    for (size_t i = from; i < to; ++i)
        out += (i > from ? " " : "") + w[i];
    return out;
}

} // namespace

int LinkTable::number(const std::string& target, const std::string& text)
{
    auto it = std::find(targets_.begin(), targets_.end(), target);
    if (it != targets_.end()) {
        size_t i = static_cast<size_t>(it - targets_.begin());
        if (texts_[i].empty())
            texts_[i] = text;
        return static_cast<int>(i) + 1;
    }
    targets_.push_back(target);
    texts_.push_back(text);
    return static_cast<int>(targets_.size());
}

// A way is only walked, a thing in the scene acted on or used, one in the
// inventory used (a click on it uses it too); a menu link is only clicked.
bool LinkTable::plays(int number, Role role, bool legacy) const
{
    auto t = target(number);
    if (!t)
        return false;
    std::string word = word_of(*t);
    switch (role) {
    case Role::go: return word == "go";
    case Role::act: return word != "go";
    case Role::use: return usable(*t, legacy);
    }
    return false;
}

bool usable(const std::string& target, bool legacy)
{
    std::string word = word_of(target);
    if (legacy)
        return word != "go" && word != "act";
    return word == "use" || word == "obj/act";
}

std::optional<LinkNumbers> typed_numbers(const std::string& typed)
{
    std::vector<std::string> w = words_of(typed);
    if (w.size() == 1 && is_number(w[0]))
        return LinkNumbers{std::stoi(w[0]), std::nullopt};
    bool pair = w.size() == 2 && is_number(w[0]) && is_number(w[1]);
    bool with_on = w.size() == 3 && is_number(w[0]) && w[1] == "on" && is_number(w[2]);
    if (pair || with_on)
        return LinkNumbers{std::stoi(w[0]), std::stoi(w.back())};
    return std::nullopt;
}

std::optional<int> LinkTable::find(const std::string& name, Role role, bool legacy) const
{
    if (is_number(name)) {
        int n = std::stoi(name);
        return plays(n, role, legacy) ? std::optional(n) : std::nullopt;
    }
    std::string wanted = folded(name);
    if (wanted.empty())
        return std::nullopt;
    std::optional<int> prefixed;
    int prefixes = 0;
    for (size_t i = 0; i < texts_.size(); ++i) {
        int n = static_cast<int>(i) + 1;
        if (!plays(n, role, legacy))
            continue;
        std::string shown = folded(texts_[i]);
        if (shown.empty())
            continue;
        if (shown == wanted)
            return n;
        if (shown.compare(0, wanted.size(), wanted) == 0) {
            // The same name shown for two links of one thing is one match.
            if (!prefixed || folded(texts_[static_cast<size_t>(*prefixed - 1)]) != shown)
                ++prefixes;
            if (!prefixed)
                prefixed = n;
        }
    }
    return prefixes == 1 ? prefixed : std::nullopt;
}

std::optional<std::string> LinkTable::use(int first, int second, bool legacy) const
{
    if (!plays(first, Role::use, legacy) || !plays(second, Role::use, legacy))
        return std::nullopt;
    return use_command(*target(first), *target(second));
}

TypedLinks LinkTable::read(const std::string& typed, bool legacy) const
{
    TypedLinks out;
    std::string line = typed;
    for (char& c : line)
        if (c == ',')
            c = ' ';
    std::vector<std::string> w = words_of(line);
    if (w.empty())
        return out;
    auto missing = [&](const std::string& n) { return "There is no link " + n + " on the screen."; };
    auto numbers = typed.find(',') == std::string::npos ? typed_numbers(typed) : std::nullopt;
    if (numbers) {
        if (!numbers->second) {
            auto t = target(numbers->first);
            if (t)
                out.command = click_command(*t);
            else
                out.problem = missing(w[0]);
            return out;
        }
        int a = numbers->first, b = *numbers->second;
        if (!target(a) || !target(b))
            out.problem = missing(target(a) ? w.back() : w[0]);
        else if (auto c = use(a, b, legacy))
            out.command = c;
        else
            out.problem = "Those two cannot be used one on the other.";
        return out;
    }
    std::string verb = lower(w[0]);
    if (w.size() < 2 || (verb != "act" && verb != "go" && verb != "use"))
        return out;
    // Numbers after the word are the screen's link numbers, as bare ones are.
    bool one_number = w.size() == 2 && is_number(w[1]);
    bool two_numbers = verb == "use" && ((w.size() == 3 && is_number(w[1]) && is_number(w[2])) ||
                                         (w.size() == 4 && is_number(w[1]) && lower(w[2]) == "on" && is_number(w[3])));
    if (one_number || two_numbers) {
        for (size_t i = 1; i < w.size(); ++i)
            if (is_number(w[i]) && !target(std::stoi(w[i]))) {
                out.problem = missing(w[i]);
                return out;
            }
        int n = std::stoi(w[1]);
        if (two_numbers) {
            if (!(out.command = use(n, std::stoi(w.back()), legacy)))
                out.problem = "Those two cannot be used one on the other.";
        } else if (verb == "go") {
            if (plays(n, Role::go, legacy))
                out.command = click_command(*target(n));
            else
                out.problem = "Link " + w[1] + " is not a way.";
        } else if (verb == "act") {
            if (plays(n, Role::act, legacy))
                out.command = click_command(*target(n));
            else
                out.problem = "Link " + w[1] + " is a way: type " + w[1] + " to walk it.";
        } else if (plays(n, Role::use, legacy)) {
            out.command = "use " + thing_of(*target(n));
        } else {
            out.problem = "Link " + w[1] + " cannot be used.";
        }
        return out;
    }
    if (verb == "go" || verb == "act") {
        if (auto n = find(joined(w, 1, w.size()), verb == "go" ? Role::go : Role::act, legacy))
            out.command = click_command(*target(*n));
        return out;
    }
    // "use X": the game's own command for X alone; "use X Y": every split
    // of the words into two names (around an "on" when there is one).
    if (auto n = find(joined(w, 1, w.size()), Role::use, legacy)) {
        out.command = "use " + thing_of(*target(*n));
        return out;
    }
    for (size_t cut = 2; cut < w.size(); ++cut) {
        size_t second = cut < w.size() && lower(w[cut]) == "on" && cut + 1 < w.size() ? cut + 1 : cut;
        auto a = find(joined(w, 1, cut), Role::use, legacy);
        auto b = find(joined(w, second, w.size()), Role::use, legacy);
        if (a && b) {
            out.command = use(*a, *b, legacy);
            return out;
        }
    }
    return out;
}

std::optional<std::string> LinkTable::target(int number) const
{
    if (number < 1 || number > static_cast<int>(targets_.size()))
        return std::nullopt;
    return targets_[static_cast<size_t>(number - 1)];
}

std::optional<std::string> LinkTable::command_for(const std::string& typed) const
{
    // At most six digits, as in the terminal player: a longer number is no
    // link number (and would overflow stoi), so it goes to the game as typed.
    static const std::regex one(R"(\s*(\d{1,6})\s*)");
    static const std::regex two(R"(\s*(\d{1,6})\s+(?:on\s+)?(\d{1,6})\s*)");
    std::smatch m;
    if (std::regex_match(typed, m, one)) {
        auto t = target(std::stoi(m[1].str()));
        return t ? std::optional(click_command(*t)) : std::nullopt;
    }
    if (std::regex_match(typed, m, two)) {
        auto a = target(std::stoi(m[1].str()));
        auto b = target(std::stoi(m[2].str()));
        if (!a || !b)
            return std::nullopt;
        return use_command(*a, *b);
    }
    return std::nullopt;
}

std::string click_command(const std::string& target)
{
    auto [word, arg] = split_target(target);
    if (word.empty() || arg.empty())
        return target;
    if (word == "obj/act")
        return "act " + arg;
    return word + " " + arg;
}

std::string use_command(const std::string& first, const std::string& second)
{
    return "use " + thing_of(first) + "," + thing_of(second);
}

std::vector<std::string> link_texts(const Document& doc)
{
    std::vector<std::string> out(doc.links.size());
    for (const Piece& p : doc.pieces)
        if (p.link >= 0 && static_cast<size_t>(p.link) < out.size() &&
            (p.kind == Piece::Kind::text || p.kind == Piece::Kind::nobreak))
            out[static_cast<size_t>(p.link)] += p.text;
    return out;
}

} // namespace narvel::markup
