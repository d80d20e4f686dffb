// MD5 digests: the RFC 1321 test suite and the lengths around the padding boundary.

#include <gtest/gtest.h>

#include <string>

#include "common/MD5.h"

namespace {

// Feeds fixed texts to MD5 and compares the hexadecimal digests with known values. The texts cover
// the published suite, lengths on both sides of a 64-byte block, and bytes that text handling
// could stop at or misread.
struct Case {
    std::string text;
    const char* digest;
};

TEST(MD5Test, Rfc1321Suite) {
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"1234567890123456789012345678901234567890123456789012345678901234567890123456789"
         "0",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MD5(c.text).md5(), c.digest) << '"' << c.text << '"';
        EXPECT_EQ(MD5(c.text).hexdigest(), c.digest);
    }
}

// 55 bytes still fit the length in the last block; 56 to 63 need a second padding block.
TEST(MD5Test, LengthsAroundThePaddingBoundary) {
    // 64 fills one block exactly, so its padding takes a block of its own. 1000 is 15 blocks of 64
    // plus 40 bytes, which leaves room for the padding in the last one.
    const std::pair<std::size_t, const char*> cases[] = {
        {55, "04364420e25c512fd958a70738aa8f72"}, {56, "668a72d5ba17f08e62dabcafad6db14b"},
        {63, "7dc2ca208106a2f703567bdff99d8981"}, {64, "c1bb4f81d892b2d57947682aeb252456"},
        {65, "1bc932052302d074bdec39795fe00cf6"}, {1000, "398533d48111e9f664b1f64cb10c4b63"},
    };
    for (const auto& [length, digest] : cases) EXPECT_EQ(MD5(std::string(length, 'x')).md5(), digest) << length;
}

TEST(MD5Test, BytesAboveSevenBitsAndNulsCount) {
    // The explicit length is needed: built from the bare literal, the string would end at the NUL
    // and be empty.
    EXPECT_EQ(MD5(std::string("\0", 1)).md5(), "93b885adfe0da089cdf634904fd59f71");
    EXPECT_EQ(MD5("\xff").md5(), "00594fd4f42ba43fc1ca0427a0576295");
}

}  // namespace
