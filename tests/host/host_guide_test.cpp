// Every function the host gives game code is described in the host guide
// (docs/host.md): each name of the luaL_Reg tables of host/api/*.cpp, and
// each narvel_* global that other host files set one by one, must stand in
// the guide in backticks, alone or followed by its arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path source_root() { return fs::path(NARVEL_TEST_VORN).parent_path(); }

std::string read_all(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<fs::path> sources_below(const fs::path& dir)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file() && (entry.path().extension() == ".cpp" || entry.path().extension() == ".hpp"))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The names of every `luaL_Reg NAME[] = { ... };` table in the text.
std::vector<std::string> registered_names(const std::string& text)
{
    static const std::regex table(R"(luaL_Reg\s+\w+\s*\[\s*\]\s*=\s*\{([\s\S]*?)\n\};)");
    static const std::regex entry(R"re(\{\s*"([^"]+)"\s*,)re");
    std::vector<std::string> names;
    for (std::sregex_iterator t(text.begin(), text.end(), table), end; t != end; ++t) {
        std::string body = (*t)[1];
        for (std::sregex_iterator e(body.begin(), body.end(), entry); e != end; ++e)
            names.push_back((*e)[1]);
    }
    return names;
}

// narvel_* globals set one at a time: lua_setglobal(L, "narvel_...").
std::vector<std::string> single_globals(const std::string& text)
{
    static const std::regex set(R"re(lua_setglobal\(\s*\w+\s*,\s*"(narvel_\w+)"\s*\))re");
    std::vector<std::string> names;
    for (std::sregex_iterator s(text.begin(), text.end(), set), end; s != end; ++s)
        names.push_back((*s)[1]);
    return names;
}

bool described(const std::string& guide, const std::string& name)
{
    return guide.find("`" + name + "`") != std::string::npos || guide.find("`" + name + "(") != std::string::npos;
}

TEST(HostGuide, ReadsTheRegistrationTables)
{
    // The parser itself: a table as the api files write it, several entries
    // to a line, the closing entry, and a set global.
    std::string text = "const luaL_Reg functions[] = {\n"
                       "    {\"narvel_a\", a}, {\"narvel_b\", b},\n"
                       "    {nullptr, nullptr},\n"
                       "};\n"
                       "    lua_setglobal(L, \"narvel_c\");\n"
                       "    lua_setglobal(L, \"DEBUG\");\n";
    EXPECT_EQ(registered_names(text), (std::vector<std::string>{"narvel_a", "narvel_b"}));
    EXPECT_EQ(single_globals(text), (std::vector<std::string>{"narvel_c"}));
    EXPECT_TRUE(described("| `narvel_a(x)` | ... |", "narvel_a"));
    EXPECT_TRUE(described("methods: `size`, `val(x, y)`", "size"));
    EXPECT_FALSE(described("`narvel_ab(x)` and narvel_a", "narvel_a"));
}

TEST(HostGuide, DescribesEveryHostFunction)
{
    const fs::path root = source_root();
    const std::string guide = read_all(root / "docs" / "host.md");
    ASSERT_FALSE(guide.empty()) << "docs/host.md not found below " << root;

    std::set<std::string> tables_seen;
    size_t names = 0;
    for (const fs::path& file : sources_below(root / "host")) {
        const std::string text = read_all(file);
        const std::string rel = fs::relative(file, root).generic_string();
        std::vector<std::string> found = single_globals(text);
        if (rel.rfind("host/api/", 0) == 0) {
            std::vector<std::string> reg = registered_names(text);
            if (!reg.empty())
                tables_seen.insert(rel);
            found.insert(found.end(), reg.begin(), reg.end());
        }
        for (const std::string& name : found) {
            ++names;
            EXPECT_TRUE(described(guide, name)) << name << " (" << rel << ") is not described in docs/host.md";
        }
    }
    // A parser that finds nothing would pass: the api areas must be seen.
    for (const char* area : {"host/api/paths.cpp", "host/api/sprites.cpp", "host/api/text_primitives.cpp",
                             "host/api/pixels.cpp", "host/api/misc.cpp"})
        EXPECT_EQ(tables_seen.count(area), 1u) << "no luaL_Reg table read from " << area;
    EXPECT_GT(names, 60u);
}

} // namespace
