// File-system helpers behind narvel_realpath and narvel_readdir.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace narvel::paths {

// Absolute canonical form of `path`. The existing part is resolved through
// symbolic links; a missing tail is appended with "." and ".." folded, and
// ".." never climbs above "/". Relative paths start at the working folder.
// A name the kernel cannot look up (too long, no permission, a loop) has no
// canonical form: nullopt, as for a name below a plain file.
std::optional<std::string> real_path(const std::string& path);

// The part of the canonical `resolved` below the folder `root` (without the
// "/" between them); nullopt when it is not strictly below.
std::optional<std::string> relative_below(const std::string& resolved, const std::string& root);

// open(2) of `rel` resolved beneath the folder `root`: no "..", absolute link
// or /proc magic link leads out of it, whatever changes in the tree meanwhile
// (openat2 with RESOLVE_BENEATH, or where the kernel lacks it, a walk that
// follows no link at all). A descriptor, or -1 with errno set.
int open_beneath(const std::string& root, const std::string& rel, int flags, mode_t mode);

// Whether open_beneath tries openat2 first (the default, asked of the kernel
// once) or always walks; for tests of the walk.
void prefer_openat2(bool on);

// remove(3) and rename(2) of names below roots, their folders opened as above;
// the last name itself is never followed. 0, or -1 with errno set.
int remove_beneath(const std::string& root, const std::string& rel);
int rename_beneath(const std::string& old_root, const std::string& old_rel, const std::string& new_root,
                   const std::string& new_rel);

// The names in `dir` (without "." and ".."), sorted; nullopt when unreadable.
std::optional<std::vector<std::string>> read_dir(const std::string& dir);

// `path` without trailing "/" (the root stays "/").
std::string strip_trailing_slash(std::string path);

// The folder that holds the running program.
std::string executable_dir();

bool is_dir(const std::string& path);
bool is_file(const std::string& path);

} // namespace narvel::paths
