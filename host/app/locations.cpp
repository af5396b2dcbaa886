/*
 * Settles the folders and the language of a run, trying an explicit choice first, then what the
 * system offers, then a fixed fallback. games_dir expects the result of vorn_dir, because it looks
 * for a sibling of that folder. No state is kept between calls, and a returned path need not
 * exist.
 */
#include "app/locations.hpp"

#include "core/paths.hpp"

#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace narvel::locations {

namespace {

std::string env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::string absolute(const std::string& path)
{
    auto real = paths::real_path(path);
    return real ? *real : path;
}

} // namespace

std::string vorn_dir(const std::string& override_dir)
{
    if (!override_dir.empty())
        return absolute(override_dir);
    std::string installed = paths::executable_dir() + "/../" NARVEL_INSTALL_DATADIR "/narvel/vorn";
    if (paths::is_dir(installed))
        return absolute(installed);
    return absolute(NARVEL_SOURCE_VORN);
}

std::string games_dir(const std::string& vorn_dir) { return absolute(vorn_dir + "/../games"); }

std::string default_save_dir(const std::string& game_dir)
{
    std::string data = env("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME counts as unset, as the XDG specification asks. Without HOME as
    // well, saves go below the current folder.
    if (data.empty() || data[0] != '/') {
        std::string home = env("HOME");
        data = (home.empty() ? std::string(".") : home) + "/.local/share";
    }
    // filename() of "games/cave/" is empty, so the slash goes first. Games whose folders have the
    // same name share one save folder.
    std::string name = fs::path(paths::strip_trailing_slash(game_dir)).filename().string();
    return data + "/narvel/saves/" + name;
}

std::string language(const std::string& option)
{
    if (!option.empty())
        return option;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string value = env(var);
        if (value.empty())
            continue;
        // "de_DE.UTF-8" gives "de"; "C.UTF-8" fails at the dot and ends in "en".
        if (value.size() >= 2 && std::isalpha(static_cast<unsigned char>(value[0])) &&
            std::isalpha(static_cast<unsigned char>(value[1])) && value != "C" && value.rfind("POSIX", 0) != 0) {
            std::string code = value.substr(0, 2);
            for (auto& c : code)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return code;
        }
        break; // the first variable that is set decides, as for the locale
    }
    return "en";
}

} // namespace narvel::locations
