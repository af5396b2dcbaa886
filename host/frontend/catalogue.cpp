/*
 * Builds the list of games from the subfolders of one folder and lets a person pick one by number.
 * Each subfolder with a main file becomes an entry, named from the comment lines at the top of
 * that file or, failing that, after the folder itself. The entries are then sorted, and the
 * chooser numbers the vector in the order it receives. Nothing is kept between calls.
 */
#include "frontend/catalogue.hpp"

#include "core/paths.hpp"
#include "engine/generation.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <istream>
#include <ostream>

namespace narvel::catalogue {

namespace {

// A header is a handful of lines; a file whose top is one long comment is
// not read to its end for a name.
constexpr int header_lines = 64;

std::string lower(std::string text)
{
    // The cast matters: std::tolower is undefined for negative values, which UTF-8 bytes are where
    // char is signed.
    for (auto& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string trim(const std::string& text)
{
    auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    // Cannot fail, as a character to keep was found above.
    auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The language code and the name of a line "... $Name(CODE):NAME$ ...";
// the code is empty for "$Name:NAME$".
std::optional<std::pair<std::string, std::string>> header_entry(const std::string& line)
{
    auto at = line.find("$Name");
    if (at == std::string::npos)
        return std::nullopt;
    // In "-- $Name(de): Haus $" the mark is at 3, so pos is 8, the bracket; the code is "de", pos
    // moves to 12, the colon, and the name up to the closing "$" is trimmed to "Haus".
    std::size_t pos = at + 5;
    std::string code;
    if (pos < line.size() && line[pos] == '(') {
        auto close = line.find(')', pos);
        if (close == std::string::npos)
            return std::nullopt;
        code = lower(trim(line.substr(pos + 1, close - pos - 1)));
        pos = close + 1;
    }
    if (pos >= line.size() || line[pos] != ':')
        return std::nullopt;
    auto end = line.find('$', pos + 1);
    if (end == std::string::npos)
        return std::nullopt;
    std::string name = trim(line.substr(pos + 1, end - pos - 1));
    if (name.empty())
        return std::nullopt;
    return std::make_pair(code, name);
}

std::optional<std::string> main_file(const std::string& game_dir)
{
    for (const GenerationFiles& files : generations) // main3.lua wins, as when playing
        if (paths::is_file(game_dir + "/" + files.main_file))
            return game_dir + "/" + files.main_file;
    return std::nullopt;
}

} // namespace

std::optional<std::string> game_name(const std::string& main_file, const std::string& lang)
{
    std::ifstream in(main_file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string wanted = lower(lang);
    std::optional<std::string> plain, local;
    std::string line;
    for (int n = 0; n < header_lines && std::getline(in, line); ++n) {
        // A UTF-8 mark left in place would hide the "--" and end the header at its first line.
        if (n == 0 && line.rfind("\xEF\xBB\xBF", 0) == 0)
            line.erase(0, 3);
        std::string text = trim(line);
        if (text.empty())
            continue;
        if (text.rfind("--", 0) != 0)
            break; // the header ends where the code begins
        auto entry = header_entry(text);
        if (!entry)
            continue;
        // The first entry of each kind wins; later duplicates are ignored.
        if (entry->first.empty()) {
            if (!plain)
                plain = entry->second;
        } else if (entry->first == wanted && !local) {
            local = entry->second;
        }
    }
    // A header naming the game only in other languages gives nothing, and list() then shows the
    // folder's name.
    return local ? local : plain;
}

std::vector<Game> list(const std::string& games_dir, const std::string& lang)
{
    std::vector<Game> games;
    auto names = paths::read_dir(games_dir);
    if (!names)
        return games;
    for (const auto& folder : *names) {
        std::string path = games_dir + "/" + folder;
        if (folder.empty() || folder[0] == '.' || !paths::is_dir(path))
            continue;
        auto main = main_file(path);
        if (!main)
            continue;
        games.push_back({folder, path, game_name(*main, lang).value_or(folder)});
    }
    // Names compare without case; equal ones fall back to the folder, so the order does not hang
    // on how the directory was read.
    std::stable_sort(games.begin(), games.end(), [](const Game& a, const Game& b) {
        bool ta = a.folder == tutorial_folder, tb = b.folder == tutorial_folder;
        if (ta != tb)
            return ta;
        std::string la = lower(a.name), lb = lower(b.name);
        if (la != lb)
            return la < lb;
        return a.folder < b.folder;
    });
    return games;
}

std::optional<Game> choose(const std::vector<Game>& games, std::istream& in, std::ostream& out)
{
    if (games.empty())
        return std::nullopt;
    out << "Games:\n";
    for (std::size_t i = 0; i < games.size(); ++i)
        out << "  " << i + 1 << ". " << games[i].name << "\n";
    for (;;) {
        out << "Choose a game (1-" << games.size() << ", Enter to leave): " << std::flush;
        std::string line;
        // Without this return, ended input would repeat the prompt forever.
        if (!std::getline(in, line))
            return std::nullopt;
        line = trim(line);
        if (line.empty())
            return std::nullopt;
        // Nine digits fit any unsigned long, so std::stoul cannot throw, and digits alone keep out
        // "-1", which it would wrap to a huge number.
        if (line.size() <= 9 && line.find_first_not_of("0123456789") == std::string::npos) {
            std::size_t n = std::stoul(line);
            // "0" passes the digit test and must stop here, before n - 1 wraps.
            if (n >= 1 && n <= games.size())
                return games[n - 1];
        }
        out << "There is no game " << line << " in the list.\n";
    }
}

} // namespace narvel::catalogue
