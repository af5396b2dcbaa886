/*
 * Decides which files in the save folder count as saves, and reads their names and times for the
 * player's list. A file is listed only if it is a regular file, its name passes slot_problem and
 * its first line looks like a save's. Nothing is cached, so each call looks at the disk again.
 */
#include "terminal/saves.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <system_error>

namespace narvel::terminal {

namespace fs = std::filesystem;

namespace {

// The runtime writes "\n" for a newline in the name.
std::string unescape_newlines(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            // The two characters become one space, which keeps a name on a single row of the list.
            out += ' ';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

} // namespace

bool starts_like_a_save(const std::string& path)
{
    std::ifstream in(path);
    std::string first;
    if (!std::getline(in, first))
        return false;
    // rfind from position 0 can match only at the start, so these are prefix tests. An empty or
    // unreadable file has already given false.
    return first.rfind("-- $Name: ", 0) == 0 || first.rfind("local std", 0) == 0 || first.rfind("-- $", 0) == 0;
}

bool valid_slot(const std::string& slot) { return slot_problem(slot).empty(); }

std::string slot_problem(const std::string& slot)
{
    // These names would pass the character test below, so they need a test of their own.
    if (slot == "prefs" || slot == runtime_log_name || slot == history_name)
        return "The name \"" + slot + "\" belongs to the game's own files; choose another.";
    if (slot.size() > 64)
        return "A save name has at most 64 characters.";
    // isalnum would follow the locale; a name must be the same file everywhere.
    bool plain = !slot.empty() && slot[0] != '.' && std::all_of(slot.begin(), slot.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == '.';
    });
    // No slash is allowed, so a name cannot lead into another folder. An empty name ends here too.
    if (!plain)
        return "A save name is made of A-Z, a-z, 0-9, \"-\", \"_\" and \".\" (not first).";
    return "";
}

// Joins without checking: the slot must pass slot_problem before the path is used.
std::string slot_path(const std::string& save_dir, const std::string& slot) { return save_dir + "/" + slot; }

std::optional<std::string> header_name(const std::string& path)
{
    std::ifstream in(path);
    std::string first;
    if (!std::getline(in, first))
        return std::nullopt;
    const std::string prefix = "-- $Name: ";
    if (first.rfind(prefix, 0) != 0)
        return std::nullopt;
    std::string name = first.substr(prefix.size());
    // The line end goes first so that the closing "$" is last: "Cave$\r" becomes "Cave$", then
    // "Cave".
    while (!name.empty() && (name.back() == '\r' || name.back() == ' '))
        name.pop_back();
    if (!name.empty() && name.back() == '$')
        name.pop_back();
    return unescape_newlines(name);
}

bool file_exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<SaveInfo> list_saves(const std::string& save_dir)
{
    std::vector<SaveInfo> out;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(save_dir, ec)) {
        std::string slot = entry.path().filename().string();
        if (!entry.is_regular_file(ec) || !valid_slot(slot))
            continue;
        std::string path = entry.path().string();
        if (!starts_like_a_save(path))
            continue;
        SaveInfo info{slot, header_name(path).value_or(""), 0, 0};
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0) {
            info.saved = st.st_mtim.tv_sec;
            // Seconds and nanoseconds join in one number for sorting; if stat fails it stays 0.
            info.saved_ns = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
        }
        out.push_back(info);
    }
    std::sort(out.begin(), out.end(), [](const SaveInfo& a, const SaveInfo& b) {
        // Equal times fall back to the slot name, so the order is fixed. Player::load takes the
        // front entry when no slot is named.
        return a.saved_ns != b.saved_ns ? a.saved_ns > b.saved_ns : a.slot < b.slot;
    });
    return out;
}

Answer with_scene(Session& session, Answer loaded)
{
    if (!loaded.errors.empty())
        return loaded;
    CallResult r = session.scene();
    // Only the text is replaced; an error or an empty scene leaves the load's own text.
    if (!r.error && r.value(0).is_string() && !r.value(0).get<std::string>().empty())
        loaded.text = r.value(0);
    return loaded;
}

} // namespace narvel::terminal
