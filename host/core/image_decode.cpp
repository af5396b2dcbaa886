/*
 * Decodes pictures to RGBA through stb_image, checking sizes before each costly step.
 * decode_image_file reads the whole file into memory and hands it to decode_image_memory, which
 * checks the header and decodes. A result carries either a picture or an error text.
 */
#include "core/image_decode.hpp"

#include <stb_image.h>

#include <cstring>
#include <fstream>
#include <vector>

namespace narvel {

namespace {

// No picture file of a game comes near this; a larger file is refused before
// it is read.
constexpr std::streamoff max_file_bytes = 256LL * 1024 * 1024;

// Frees stb's block on every way out. It must not be copied, or the block would be freed twice.
struct StbPixels {
    unsigned char* data = nullptr;
    ~StbPixels() { stbi_image_free(data); }
};

} // namespace

DecodedImage decode_image_memory(const unsigned char* bytes, size_t size)
{
    DecodedImage out;
    if (size == 0) {
        out.error = "the file is empty";
        return out;
    }
    // stb takes the length as an int, so a larger size would not survive the cast.
    if (size > static_cast<size_t>(INT32_MAX)) {
        out.error = "the file is too large";
        return out;
    }
    int len = static_cast<int>(size);
    int w = 0, h = 0, channels = 0;
    // The header first: a picture too large to hold is refused before any
    // memory is taken for it.
    if (!stbi_info_from_memory(bytes, len, &w, &h, &channels)) {
        out.error = std::string("not a picture (") + stbi_failure_reason() + ")";
        return out;
    }
    if (w <= 0 || h <= 0 || w > max_picture_side || h > max_picture_side) {
        out.error = "the picture is " + std::to_string(w) + "x" + std::to_string(h) + ", larger than " +
                    std::to_string(max_picture_side) + " on a side";
        return out;
    }
    StbPixels pixels;
    // The 4 asks for RGBA whatever the file holds, while `channels` gets the file's own count. The
    // copy below therefore counts 4 bytes a pixel: 2x3 is 24 bytes.
    pixels.data = stbi_load_from_memory(bytes, len, &w, &h, &channels, 4);
    if (!pixels.data) {
        out.error = std::string("the picture is damaged (") + stbi_failure_reason() + ")";
        return out;
    }
    PixelBuffer picture(w, h);
    std::memcpy(picture.data(), pixels.data, static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    out.picture = std::move(picture);
    return out;
}

DecodedImage decode_image_file(const std::string& file)
{
    DecodedImage out;
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        out.error = file + ": cannot be read";
        return out;
    }
    std::streamoff size = in.tellg();
    if (size < 0 || size > max_file_bytes) {
        out.error = file + ": " + (size < 0 ? "cannot be read" : "the file is too large");
        return out;
    }
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        out.error = file + ": cannot be read";
        return out;
    }
    // An empty file comes this far and is refused there. Only a failure gets the file name in
    // front, so `error` stays empty beside a picture.
    out = decode_image_memory(bytes.data(), bytes.size());
    if (!out.picture)
        out.error = file + ": " + out.error;
    return out;
}

} // namespace narvel
