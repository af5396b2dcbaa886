/*
 * Reorders a Lua stack trace so that the game's own frames come before the runtime's, each group
 * in its old order, and hands back text without a header line unchanged.
 */
#include "engine/traceback.hpp"

#include <vector>

namespace narvel {

namespace {

const std::string header = "stack traceback:";

// Frames of the runtime's own files, of the host's boot script, of C, and
// the interpreter's notes ("(...tail calls...)").
bool runtime_frame(const std::string& line)
{
    for (const char* mark : {"vorn/vorn2/", "vorn/vorn3/", "vorn2/core/", "vorn3/core/", "vorn2/ext/", "vorn3/ext/",
                             "boot/boot.lua", "[C]", "(...tail calls...)", "(tail call)"})
        if (line.find(mark) != std::string::npos)
            return true;
    return false;
}

} // namespace

std::string game_frames_first(const std::string& traceback)
{
    size_t at = traceback.find("\n" + header + "\n");
    if (at == std::string::npos)
        return traceback;
    std::vector<std::string> game, runtime;
    // Skips the header and the line breaks around it: 16 characters and 2, so with `at` 10 the
    // first frame starts at 28.
    size_t start = at + header.size() + 2;
    while (start < traceback.size()) {
        size_t end = traceback.find('\n', start);
        // The last frame may lack a line break; `start` then ends past the text, which stops the
        // loop.
        if (end == std::string::npos)
            end = traceback.size();
        std::string line = traceback.substr(start, end - start);
        (runtime_frame(line) ? runtime : game).push_back(line);
        start = end + 1;
    }
    std::string out = traceback.substr(0, at) + "\n" + header;
    for (const auto& line : game)
        out += "\n" + line;
    if (!runtime.empty()) {
        out += "\n\t(the runtime's frames:)";
        for (const auto& line : runtime)
            out += "\n" + line;
    }
    return out;
}

} // namespace narvel
