/*
 * Checks that kit::URL::parse splits absolute URLs into their parts and refuses anything that is
 * not an absolute URL.
 */
#include "Net/URL.h"

#include <gtest/gtest.h>

namespace {

TEST(URLTest, TakesAbsoluteURLsApart)
{
    // The scheme and host come back in lower case, while the path and the query keep their case;
    // the query is everything after '?'.
    auto url = kit::URL::parse("HTTPS://Service.Example.org:8443/index.php?d=api2&c=LoginUI");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme(), "https");
    EXPECT_EQ(url->host(), "service.example.org");
    EXPECT_EQ(url->port(), 8443);
    EXPECT_EQ(url->path(), "/index.php");
    EXPECT_EQ(url->query(), "d=api2&c=LoginUI");
    EXPECT_TRUE(url->isHTTP());

    // The brackets around an IPv6 literal are dropped from host(); with no port given, port() is
    // empty.
    auto literal = kit::URL::parse("http://[::1]/index.php");
    ASSERT_TRUE(literal);
    EXPECT_EQ(literal->host(), "::1");
    EXPECT_FALSE(literal->port());
}

TEST(URLTest, RejectsWhatIsNotAnAbsoluteURL)
{
    for (const char* text : {"", "index.php", "/index.php", "http://", "http://exa mple.org/", "://x"})
        EXPECT_FALSE(kit::URL::parse(text)) << text;
    // An ftp URL parses, so the -> is valid, but it is not counted as HTTP.
    EXPECT_FALSE(kit::URL::parse("ftp://example.org/file")->isHTTP());
}

}
