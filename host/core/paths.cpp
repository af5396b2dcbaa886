#include "core/paths.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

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
bool holds_nul(const std::string& path) { return path.find('\0') != std::string::npos; }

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
        std::string here_text = join(done);
        // Past PATH_MAX the kernel cannot look the name up at all; taking that
        // for "missing" would resolve the rest by text while the kernel, given
        // a shorter form, follows links elsewhere. Such a name has no answer.
        if (here_text.size() >= PATH_MAX)
            return std::nullopt;
        struct stat info;
        if (::lstat(here_text.c_str(), &info) != 0) {
            if (errno != ENOENT)
                return std::nullopt;
            exists = false;
            continue;
        }
        if (S_ISLNK(info.st_mode)) {
            if (++hops > max_link_hops)
                return std::nullopt;
            std::string target = fs::read_symlink(here_text, ec).string();
            if (ec)
                return std::nullopt;
            done.pop_back();
            if (!target.empty() && target[0] == '/')
                done.clear();
            std::vector<std::string> more = components(target);
            for (auto it = more.rbegin(); it != more.rend(); ++it)
                pending.push_back(*it);
        } else if (!S_ISDIR(info.st_mode) && !pending.empty()) {
            // A name below a plain file can never exist.
            return std::nullopt;
        }
    }
    std::string resolved = join(done);
    if (resolved.size() >= PATH_MAX)
        return std::nullopt;
    return resolved;
}

namespace {

// Closes a descriptor when it goes out of scope.
struct Fd {
    int fd = -1;
    explicit Fd(int f = -1)
        : fd(f)
    {
    }
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int release()
    {
        int f = fd;
        fd = -1;
        return f;
    }
};

// 0: not yet asked, 1: the kernel has openat2, -1: it has not.
int openat2_state = 0;

int openat2_beneath(int dir, const std::string& rel, int flags, mode_t mode)
{
    struct open_how how {};
    how.flags = static_cast<unsigned long long>(flags);
    how.mode = (flags & (O_CREAT | O_TMPFILE)) ? mode : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    return static_cast<int>(::syscall(SYS_openat2, dir, rel.c_str(), &how, sizeof how));
}

// The same without openat2: name by name, no link followed on the way.
int walk_beneath(int dir, const std::vector<std::string>& names, int flags, mode_t mode)
{
    Fd here(::fcntl(dir, F_DUPFD_CLOEXEC, 0));
    if (here.fd < 0)
        return -1;
    for (size_t i = 0; i + 1 < names.size(); ++i) {
        if (names[i] == "..") {
            errno = EXDEV;
            return -1;
        }
        Fd next(::openat(here.fd, names[i].c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (next.fd < 0)
            return -1;
        std::swap(here.fd, next.fd);
    }
    if (names.empty())
        return ::fcntl(here.fd, F_DUPFD_CLOEXEC, 0);
    if (names.back() == "..") {
        errno = EXDEV;
        return -1;
    }
    return ::openat(here.fd, names.back().c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
}

} // namespace

void prefer_openat2(bool on) { openat2_state = on ? 0 : -1; }

int open_beneath(const std::string& root, const std::string& rel, int flags, mode_t mode)
{
    if (holds_nul(root) || holds_nul(rel) || (!rel.empty() && rel[0] == '/')) {
        errno = EINVAL;
        return -1;
    }
    Fd dir(::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd < 0)
        return -1;
    std::string name = rel.empty() ? "." : rel;
    if (openat2_state >= 0) {
        int fd = openat2_beneath(dir.fd, name, flags | O_CLOEXEC, mode);
        if (fd >= 0) {
            openat2_state = 1;
            return fd;
        }
        if (errno != ENOSYS || openat2_state == 1)
            return -1;
        openat2_state = -1;
    }
    return walk_beneath(dir.fd, components(rel), flags, mode);
}

namespace {

// The folder that holds `rel` below root, opened beneath it, and the last name.
int open_parent(const std::string& root, const std::string& rel, std::string& last)
{
    std::vector<std::string> names = components(rel);
    if (names.empty() || names.back() == "..") {
        errno = EINVAL;
        return -1;
    }
    last = names.back();
    names.pop_back();
    std::string parent;
    for (const auto& n : names)
        parent += (parent.empty() ? "" : "/") + n;
    return open_beneath(root, parent, O_PATH | O_DIRECTORY, 0);
}

} // namespace

int remove_beneath(const std::string& root, const std::string& rel)
{
    std::string last;
    Fd dir(open_parent(root, rel, last));
    if (dir.fd < 0)
        return -1;
    // As remove(3): a file, or else an empty folder.
    if (::unlinkat(dir.fd, last.c_str(), 0) == 0)
        return 0;
    if (errno != EISDIR)
        return -1;
    return ::unlinkat(dir.fd, last.c_str(), AT_REMOVEDIR);
}

int rename_beneath(const std::string& old_root, const std::string& old_rel, const std::string& new_root,
                   const std::string& new_rel)
{
    std::string old_last, new_last;
    Fd old_dir(open_parent(old_root, old_rel, old_last));
    if (old_dir.fd < 0)
        return -1;
    Fd new_dir(open_parent(new_root, new_rel, new_last));
    if (new_dir.fd < 0)
        return -1;
    return ::renameat(old_dir.fd, old_last.c_str(), new_dir.fd, new_last.c_str());
}

std::optional<std::string> relative_below(const std::string& resolved, const std::string& root)
{
    if (root.empty())
        return std::nullopt;
    std::string prefix = root == "/" ? root : root + "/";
    if (resolved.size() <= prefix.size() || resolved.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    return resolved.substr(prefix.size());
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
