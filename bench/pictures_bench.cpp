// Pictures and text through the host, each beside the same work done by a
// direct call of the library underneath, so that the host's own cost shows
// as the ratio of the two.
//
//   BM_DecodePng_Host / _Library: a 1024x768 PNG read into a sprite by
//     narvel_sprite_load from Lua / by stbi_load_from_memory.
//   BM_ScaleHalf_Host / _Library: that picture halved, smooth, by
//     narvel_sprite_scale from Lua / by stbir_resize_uint8.
//   BM_Rotate30_Host / _Core: turned by 30 degrees, smooth, from Lua / by
//     the host's own PixelBuffer::rotated (no library turns pictures).
//   BM_TextParagraph_Host / _Library: a paragraph of 400 characters drawn
//     by narvel_sprite_text from Lua / by a plain FreeType loop (load,
//     render and blend each glyph).
#include "core/font_files.hpp"
#include "core/image_decode.hpp"
#include "core/pixel_buffer.hpp"
#include "engine/engine.hpp"
#include "engine/host_context.hpp"

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <stb_image.h>
#include <stb_image_resize.h>
#include <stb_image_write.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using narvel::PixelBuffer;
using narvel::Rgba;

const char* const paragraph =
    "The lighthouse keeper climbed the stairs at dusk, as he had every evening for thirty years. "
    "Below him the sea turned from grey to black, and the gulls went quiet on the rocks. He trimmed "
    "the wick, wound the clockwork that turned the great lens, and sat down by the window with his "
    "pipe. Somewhere out in the dark a ship was passing; he could hear its engine, slow and patient, "
    "like a heart.";

// A 1024x768 photograph-like picture: smooth ramps with some noise, as PNG.
const std::string& png_file()
{
    static std::string file = [] {
        const int w = 1024, h = 768;
        std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
        unsigned seed = 12345;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                seed = seed * 1103515245u + 12345u;
                int n = static_cast<int>(seed >> 28);
                unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
                p[0] = static_cast<unsigned char>((x * 255 / w + n) & 0xFF);
                p[1] = static_cast<unsigned char>((y * 255 / h + n) & 0xFF);
                p[2] = static_cast<unsigned char>(((x + y) * 128 / (w + h) + 64 + n) & 0xFF);
                p[3] = 255;
            }
        std::string f = (std::filesystem::temp_directory_path() / "narvel-bench-1024x768.png").string();
        if (!stbi_write_png(f.c_str(), w, h, 4, px.data(), w * 4))
            throw std::runtime_error("cannot write " + f);
        return f;
    }();
    return file;
}

std::vector<unsigned char> file_bytes(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// A host with its Lua state, and a chunk of Lua run over and over.
struct LuaHost {
    narvel::HostContext host;
    narvel::Engine engine{host};
    int chunk = LUA_NOREF;

    LuaHost(const std::string& setup, const std::string& body)
    {
        lua_State* L = engine.state();
        if (luaL_dostring(L, setup.c_str()) != 0)
            throw std::runtime_error(lua_tostring(L, -1));
        if (luaL_loadstring(L, body.c_str()) != 0)
            throw std::runtime_error(lua_tostring(L, -1));
        chunk = luaL_ref(L, LUA_REGISTRYINDEX);
    }

    void run()
    {
        lua_State* L = engine.state();
        lua_rawgeti(L, LUA_REGISTRYINDEX, chunk);
        if (lua_pcall(L, 0, 0, 0) != 0)
            throw std::runtime_error(lua_tostring(L, -1));
    }
};

void BM_DecodePng_Host(benchmark::State& state)
{
    LuaHost lua("FILE = '" + png_file() + "'", "local s = narvel_sprite_load(FILE); assert(s); narvel_sprite_free(s)");
    for (auto _ : state)
        lua.run();
}

void BM_DecodePng_Library(benchmark::State& state)
{
    const std::string& file = png_file();
    for (auto _ : state) {
        // As the host does: the file read whole, then decoded.
        std::vector<unsigned char> bytes = file_bytes(file);
        int w, h, n;
        unsigned char* px = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
        benchmark::DoNotOptimize(px);
        stbi_image_free(px);
    }
}

void BM_ScaleHalf_Host(benchmark::State& state)
{
    LuaHost lua("PIC = narvel_sprite_load('" + png_file() + "')",
                "local s = narvel_sprite_scale(PIC, 0.5, 0.5, true); narvel_sprite_free(s)");
    for (auto _ : state)
        lua.run();
}

void BM_ScaleHalf_Library(benchmark::State& state)
{
    std::vector<unsigned char> bytes = file_bytes(png_file());
    int w, h, n;
    unsigned char* px = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    std::vector<unsigned char> out(static_cast<size_t>(w / 2) * (h / 2) * 4);
    for (auto _ : state) {
        stbir_resize_uint8(px, w, h, 0, out.data(), w / 2, h / 2, 0, 4);
        benchmark::DoNotOptimize(out.data());
    }
    stbi_image_free(px);
}

void BM_Rotate30_Host(benchmark::State& state)
{
    LuaHost lua("PIC = narvel_sprite_load('" + png_file() + "')",
                "local s = narvel_sprite_rotate(PIC, 30, true); narvel_sprite_free(s)");
    for (auto _ : state)
        lua.run();
}

void BM_Rotate30_Core(benchmark::State& state)
{
    PixelBuffer pic = *narvel::decode_image_file(png_file()).picture;
    for (auto _ : state) {
        PixelBuffer out = pic.rotated(30, true);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_TextParagraph_Host(benchmark::State& state)
{
    LuaHost lua(std::string("FONT = narvel_font_load('sans', 16); TEXT = [[") + paragraph + "]]",
                "local s = narvel_sprite_text(FONT, TEXT, '#000000'); narvel_sprite_free(s)");
    for (auto _ : state)
        lua.run();
}

void BM_TextParagraph_Library(benchmark::State& state)
{
    FT_Library lib;
    FT_Face face;
    FT_Init_FreeType(&lib);
    FT_New_Face(lib, narvel::default_font_file("sans").c_str(), 0, &face);
    FT_Set_Pixel_Sizes(face, 0, 16);
    std::string text = paragraph; // ASCII: one byte, one character
    for (auto _ : state) {
        // Measure, then draw each glyph into a transparent RGBA picture.
        long pen = 0;
        for (unsigned char c : text)
            if (FT_Load_Char(face, c, FT_LOAD_TARGET_LIGHT) == 0)
                pen += face->glyph->advance.x;
        int w = static_cast<int>((pen + 63) >> 6), h = 19;
        std::vector<Rgba> px(static_cast<size_t>(w) * h);
        pen = 0;
        for (unsigned char c : text) {
            if (FT_Load_Char(face, c, FT_LOAD_TARGET_LIGHT | FT_LOAD_RENDER) != 0)
                continue;
            const FT_Bitmap& bm = face->glyph->bitmap;
            long left = (pen >> 6) + face->glyph->bitmap_left, top = 15 - face->glyph->bitmap_top;
            for (unsigned r = 0; r < bm.rows; ++r)
                for (unsigned col = 0; col < bm.width; ++col) {
                    long x = left + col, y = top + r;
                    if (x >= 0 && y >= 0 && x < w && y < h && bm.buffer[r * bm.pitch + col])
                        px[static_cast<size_t>(y) * w + x] = Rgba{0, 0, 0, bm.buffer[r * bm.pitch + col]};
                }
            pen += face->glyph->advance.x;
        }
        benchmark::DoNotOptimize(px.data());
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
}

BENCHMARK(BM_DecodePng_Host)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePng_Library)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScaleHalf_Host)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScaleHalf_Library)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rotate30_Host)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rotate30_Core)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextParagraph_Host)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextParagraph_Library)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
