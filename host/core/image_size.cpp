/*
 * Finds a picture's width and height from its leading bytes, without decoding the pixels.
 * image_size reads one bounded block, tells the format by its signature and takes the size from
 * fixed offsets, or for JPEG lets jpeg_size walk the segments.
 */
#include "core/image_size.hpp"

#include <fstream>
#include <iterator>
#include <vector>

namespace narvel {

namespace {

using Bytes = std::vector<unsigned char>;

int be16(const Bytes& b, size_t i) { return b[i] << 8 | b[i + 1]; }
int le16(const Bytes& b, size_t i) { return b[i] | b[i + 1] << 8; }
long be32(const Bytes& b, size_t i) { return long(be16(b, i)) << 16 | be16(b, i + 2); }

std::optional<std::pair<int, int>> jpeg_size(const Bytes& b)
{
    size_t i = 2;
    while (i + 9 < b.size()) {
        if (b[i] != 0xFF)
            return std::nullopt;
        unsigned char marker = b[i + 1];
        // Markers C0 to CF start a frame, which holds the size, except C4 (Huffman tables), C8
        // (reserved) and CC (arithmetic coding conditioning).
        bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame)
            return std::make_pair(be16(b, i + 7), be16(b, i + 5));
        // The segment length counts its own two bytes but not the marker's: a length of 16 moves i
        // on by 18.
        i += 2 + be16(b, i + 2);
    }
    return std::nullopt;
}

} // namespace

std::optional<std::pair<int, int>> image_size(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    // Headers sit near the start; JPEG frames may follow large metadata.
    Bytes b(256 * 1024);
    in.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(b.size()));
    b.resize(static_cast<size_t>(in.gcount()));
    if (b.size() >= 24 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G')
        return std::make_pair(int(be32(b, 16)), int(be32(b, 20)));
    if (b.size() >= 10 && b[0] == 'G' && b[1] == 'I' && b[2] == 'F')
        return std::make_pair(le16(b, 6), le16(b, 8));
    if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8)
        return jpeg_size(b);
    return std::nullopt;
}

} // namespace narvel
