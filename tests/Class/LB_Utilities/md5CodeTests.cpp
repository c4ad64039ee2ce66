/*
 * Checks md5Code::md5Code against known lower-case hex digests. The last two rows show that the
 * input is read only up to its first zero byte: "abc\0def" digests as "abc", and "\0abc" as the
 * empty string.
 */
#include "LB_Utilities/md5Code.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(md5Code, DigestsMatchTheReferenceVectors)
{
    const struct {
        std::string text;
        std::string digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {"中文", "a7bac2239fcdcb3a067903d8077c4a07"},   // the UTF-8 bytes are digested
        {std::string("abc\0def", 7), "900150983cd24fb0d6963f7d28e17f72"},  // ends at the zero byte
        {std::string("\0abc", 4), "d41d8cd98f00b204e9800998ecf8427e"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(md5Code::md5Code(c.text), c.digest) << c.text;
}

}
