/*
 * Reads and writes whole files and converts data to and from an encoded form: a magic prefix
 * followed by the bytes XORed with a key that changes with the position. The conversions work on
 * strings in memory and know nothing of files. Failures are thrown as std::runtime_error.
 */
#include "core/encoding.hpp"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace narvel::encoding {

namespace {

const size_t magic_size = std::strlen(magic);

// XOR undoes itself, so this both encodes and decodes. The key counts from `from`, not from the
// start of the string, so skipping the prefix yields the same keys as encoding did.
std::string transform(const std::string& in, size_t from)
{
    std::string out;
    out.reserve(in.size() - from);
    for (size_t i = from; i < in.size(); ++i) {
        // The cast keeps the low byte: the keys run 167, 240, then 313 - 256 = 57.
        auto key = static_cast<unsigned char>(0xA7 + 73 * (i - from));
        out.push_back(static_cast<char>(static_cast<unsigned char>(in[i]) ^ key));
    }
    return out;
}

} // namespace

// Data shorter than the prefix, even empty, compares unequal and is not encoded.
bool is_encoded(const std::string& data) { return data.compare(0, magic_size, magic) == 0; }

std::string encode(const std::string& plain) { return std::string(magic) + transform(plain, 0); }

std::string decode(const std::string& data)
{
    if (!is_encoded(data))
        throw std::runtime_error("not an encoded narvel file");
    return transform(data, magic_size);
}

std::string read_file(const std::string& path)
{
    // A folder opens like a file here and reads as nothing at all.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        throw std::runtime_error("cannot read " + path + ": it is a folder");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    std::ostringstream buf;
    buf << in.rdbuf();
    return buf.str();
}

void write_file(const std::string& path, const std::string& data)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // The last bytes leave the buffer only at close, and may fail there.
    if (!out || !out.write(data.data(), static_cast<std::streamsize>(data.size())))
        throw std::runtime_error("cannot write " + path);
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

} // namespace narvel::encoding
