/*
 * Checks that DesktopBrowser accepts only http or https addresses, with the scheme in either case,
 * followed by "//" and free of control characters. It also checks that the opener command carries
 * the address as one argument.
 */
#include "DesktopBrowser.h"

#include <gtest/gtest.h>

namespace {

TEST(DesktopBrowserTest, OnlyWebAddressesWithoutControlCharactersGoToTheDesktop)
{
    struct Case {
        std::string url;
        bool web;
    };
    const Case cases[] = {
        {"http://example.com/a?b=c", true},
        {"https://example.com/", true},
        {"https://example.com/$(reboot);`id`", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-http://x", false},
        {"HTTPS://example.com", true},
        {"http:example.com", false},
        {"https://example.com/\nsecond", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopBrowser::isWebAddress(c.url), c.web) << c.url;
    // open returns false for an address that isWebAddress rejects.
    EXPECT_FALSE(DesktopBrowser::open("file:///etc/passwd"));
}

TEST(DesktopBrowserTest, AddressIsOneArgumentOfTheOpener)
{
    // The space, semicolon and pipe stay inside the single second element.
    const std::string url = "https://example.com/a b;c|d";
    const std::vector<std::string> expected{"xdg-open", url};
    EXPECT_EQ(DesktopBrowser::openCommand(url), expected);
}

}
