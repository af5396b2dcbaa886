// The host's encoded form of game files.
#include "core/encoding.hpp"

#include <gtest/gtest.h>

namespace narvel::encoding {

namespace {

TEST(Encoding, RoundTripsAnyBytes)
{
    std::string all;
    for (int i = 0; i < 256; ++i)
        all.push_back(static_cast<char>(i));
    // The last case is 512 bytes long: it holds each byte value twice and runs past the point
    // where an 8-bit position would wrap.
    std::vector<std::string> cases = {"", "x", "return 1\n", std::string(1000, 'a'), all + all};
    for (const auto& plain : cases) {
        std::string data = encode(plain);
        EXPECT_TRUE(is_encoded(data));
        // The form adds an 8-byte marker and no padding, so an empty file becomes 8 bytes.
        EXPECT_EQ(data.size(), plain.size() + 8);
        EXPECT_EQ(decode(data), plain);
    }
}

TEST(Encoding, HidesTheSourceAndRejectsPlainFiles)
{
    std::string data = encode("function secret() end");
    EXPECT_EQ(data.find("secret"), std::string::npos);
    EXPECT_EQ(data.substr(0, 8), "NRVLENC1");
    // "return 1" is as long as the marker but differs from it, and "NRVLENC" is one byte short of
    // it.
    EXPECT_THROW(decode("return 1"), std::runtime_error);
    EXPECT_THROW(decode("NRVLENC"), std::runtime_error);
    EXPECT_FALSE(is_encoded(""));
}

// The documented transform, so that other tools can write the format.
TEST(Encoding, FollowsTheDocumentedKey)
{
    // The explicit length keeps the zeros, which would otherwise end the string. They must come
    // out as 167, 240 and 57 (313 - 256).
    std::string data = encode(std::string("\0\0\0", 3));
    // The cast matters where char is signed: the byte 0xA7 would compare as a negative number.
    EXPECT_EQ(static_cast<unsigned char>(data[8]), 0xA7);
    EXPECT_EQ(static_cast<unsigned char>(data[9]), (0xA7 + 73) % 256);
    EXPECT_EQ(static_cast<unsigned char>(data[10]), (0xA7 + 146) % 256);
}

} // namespace

} // namespace narvel::encoding
