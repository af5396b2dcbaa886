// The runtime generations narvel runs and, for each, its folder below vorn/
// and the main file a game of it starts from. This table is the one place
// that knows them: choosing a game's generation, listing games, booting and
// restarting a game all read it.
#pragma once

namespace narvel {

enum class Generation { vorn3, vorn2 };

struct GenerationFiles {
    Generation generation;
    const char* folder;    // below the runtime folder (vorn/)
    const char* main_file; // in the game folder
};

// In the order a game folder is tried: a game with both main files is vorn3.
inline constexpr GenerationFiles generations[] = {
    {Generation::vorn3, "vorn3", "main3.lua"},
    {Generation::vorn2, "vorn2", "main.lua"},
};

inline const GenerationFiles& files_of(Generation g)
{
    for (const GenerationFiles& files : generations)
        if (files.generation == g)
            return files;
    return generations[0];
}

} // namespace narvel
