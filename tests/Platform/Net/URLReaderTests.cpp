/*
 * Checks kit::URLReader::read, a one-call GET that returns the body bytes only when a reply
 * completes successfully within the time and size bounds, and nothing in every other case, using a
 * loopback ScriptedServer.
 */
#include "Net/URLReader.h"
#include "support/ScriptedServer.h"

#include <gtest/gtest.h>

namespace {

constexpr double kTimeoutSeconds = 5;
constexpr std::size_t kMaxBytes = 1024;

TEST(URLReaderTest, ReadsTheBodyOfASuccessfulReply)
{
    ScriptedServer server;
    // replyNotJSON sends the bytes as they stand, so the body must come back byte for byte,
    // non-text lead byte included.
    server.replyNotJSON("Image", "Get", "\x89PNG bytes");

    auto bytes = kit::URLReader::read(server.urlFor("Image", "Get"), kTimeoutSeconds, kMaxBytes);

    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "\x89PNG bytes");
    EXPECT_EQ(server.requests().at(0).method, "GET");
}

TEST(URLReaderTest, AnythingShortOfACompleteSuccessGivesNothing)
{
    ScriptedServer server;
    server.replyNotJSON("Image", "Large", std::string(kMaxBytes + 1, 'x'));
    server.replyDroppingConnection("Image", "Dropped");

    // Each URL fails in its own way: an unscripted path, a body one byte over kMaxBytes, a dropped
    // connection, two non-HTTP schemes and text that is no URL.
    const std::vector<std::string> urls{
        server.urlFor("Image", "Unscripted"), // 404
        server.urlFor("Image", "Large"),
        server.urlFor("Image", "Dropped"),
        "ftp://127.0.0.1:" + std::to_string(server.port()) + "/image.jpg",
        "file:///etc/hostname",
        "no url at all",
    };
    for (const auto& url : urls)
        EXPECT_FALSE(kit::URLReader::read(url, kTimeoutSeconds, kMaxBytes)) << url;
}

}
