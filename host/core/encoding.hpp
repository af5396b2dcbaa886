// The host's encoded form of game files (run by doencfile, written by
// `narvel --encode`). It hides the source from casual readers; it is no
// protection. Layout: the 8-byte magic "NRVLENC1", then every byte of the
// source XOR-ed with a key byte that runs on with the position:
// key(i) = (0xA7 + 73 * i) mod 256.
#pragma once

#include <string>

namespace narvel::encoding {

inline constexpr const char magic[] = "NRVLENC1";

std::string encode(const std::string& plain);
// Throws std::runtime_error when `data` lacks the magic header.
std::string decode(const std::string& data);
bool is_encoded(const std::string& data);

std::string read_file(const std::string& path);                    // throws on failure
void write_file(const std::string& path, const std::string& data); // throws

} // namespace narvel::encoding
