#include "core/paths.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace narvel::paths {

namespace {

// Symbolic links followed before a path counts as a loop (as the kernel does).
constexpr int max_link_hops = 40;

// Splits `path` into its names, dropping empty ones and ".".
std::vector<std::string> components(const std::string& path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string part = path.substr(start, end - start);
        if (!part.empty() && part != ".")
            parts.push_back(part);
        start = end + 1;
    }
    return parts;
}

std::string join(const std::vector<std::string>& parts)
{
    std::string out;
    for (const auto& p : parts)
        out += "/" + p;
    return out.empty() ? "/" : out;
}

// A Lua string may hold a NUL byte; the C library would stop at it and name
// another file than the one asked for.
bool holds_nul(const std::string& path)
{
    return path.find('\0') != std::string::npos;
}

} // namespace

std::optional<std::string> real_path(const std::string& path)
{
    if (path.empty() || holds_nul(path))
        return std::nullopt;
    std::error_code ec;
    std::string absolute = path;
    if (path[0] != '/') {
        fs::path cwd = fs::current_path(ec);
        if (ec)
            return std::nullopt;
        absolute = cwd.string() + "/" + path;
    }

    // Walk name by name so links of the existing part resolve with their
    // own "..", exactly as the kernel would walk them.
    std::vector<std::string> pending = components(absolute);
    std::reverse(pending.begin(), pending.end());
    std::vector<std::string> done;
    bool exists = true;
    int hops = 0;
    while (!pending.empty()) {
        std::string name = pending.back();
        pending.pop_back();
        if (name == "..") {
            if (!done.empty())
                done.pop_back();
            continue;
        }
        done.push_back(name);
        if (!exists)
            continue;
        fs::path here = join(done);
        fs::file_status st = fs::symlink_status(here, ec);
        if (ec || !fs::exists(st)) {
            exists = false;
            ec.clear();
            continue;
        }
        if (fs::is_symlink(st)) {
            if (++hops > max_link_hops)
                return std::nullopt;
            std::string target = fs::read_symlink(here, ec).string();
            if (ec)
                return std::nullopt;
            done.pop_back();
            if (!target.empty() && target[0] == '/')
                done.clear();
            std::vector<std::string> more = components(target);
            for (auto it = more.rbegin(); it != more.rend(); ++it)
                pending.push_back(*it);
        } else if (!fs::is_directory(st) && !pending.empty()) {
            // A name below a plain file can never exist.
            return std::nullopt;
        }
    }
    return join(done);
}

std::optional<std::vector<std::string>> read_dir(const std::string& dir)
{
    if (holds_nul(dir))
        return std::nullopt;
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec)
        return std::nullopt;
    std::vector<std::string> names;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            return std::nullopt;
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string strip_trailing_slash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string executable_dir()
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return ".";
    return exe.parent_path().string();
}

bool is_dir(const std::string& path)
{
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool is_file(const std::string& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

} // namespace narvel::paths
