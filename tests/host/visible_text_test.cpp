// Game text on its way to a terminal: control characters and escape
// sequences become visible symbols, broken UTF-8 a replacement character.
#include "render/plain.hpp"

#include <gtest/gtest.h>

using narvel::markup::visible_text;

TEST(VisibleText, ControlsBecomeSymbols)
{
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"plain text, ünïcödé, 日本", "plain text, ünïcödé, 日本"},
        {"two\nlines", "two\nlines"},
        {"\x1b[31mred\x1b[0m", "\xE2\x90\x9B[31mred\xE2\x90\x9B[0m"}, // ESC: U+241B
        {"bell\x07", "bell\xE2\x90\x87"},                             // BEL: U+2407
        {"\x1b]0;title\x07", "\xE2\x90\x9B]0;title\xE2\x90\x87"},
        {std::string("nul\0!", 5), "nul\xE2\x90\x80!"},
        {"del\x7f", "del\xE2\x90\xA1"},
        {"over\rwrite", "overwrite"}, // CR dropped
        {"a\tb", "a b"},
        {"\xC2\x9B"
         "31m",
         "\xEF\xBF\xBD"
         "31m"}, // C1 CSI
        {"\x9B"
         "31m",
         "\xEF\xBF\xBD"
         "31m"},                                                  // a lone byte
        {"\xC3", "\xEF\xBF\xBD"},                                 // cut short
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                 // overlong
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // a surrogate
        {"\xC2\xA0nbsp", "\xC2\xA0nbsp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(visible_text(c.in), c.out) << c.in;
}

TEST(VisibleText, NoEscapeSurvivesAnyByte)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    std::string out = visible_text(all + all);
    for (unsigned char c : out)
        EXPECT_TRUE(c == '\n' || c >= 0x20) << int(c);
    EXPECT_EQ(out.find('\x7f'), std::string::npos);
    EXPECT_EQ(out.find("\xC2\x9B"), std::string::npos);
}
