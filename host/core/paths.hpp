// File-system helpers behind narvel_realpath and narvel_readdir.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace narvel::paths {

// Absolute canonical form of `path`. The existing part is resolved through
// symbolic links; a missing tail is appended with "." and ".." folded, and
// ".." never climbs above "/". Relative paths start at the working folder.
std::optional<std::string> real_path(const std::string& path);

// The names in `dir` (without "." and ".."), sorted; nullopt when unreadable.
std::optional<std::vector<std::string>> read_dir(const std::string& dir);

// `path` without trailing "/" (the root stays "/").
std::string strip_trailing_slash(std::string path);

// The folder that holds the running program.
std::string executable_dir();

bool is_dir(const std::string& path);
bool is_file(const std::string& path);

} // namespace narvel::paths
