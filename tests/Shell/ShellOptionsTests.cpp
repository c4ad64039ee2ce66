/*
 * Checks the shell's command-line parsing. ShellOptions::parse fills the ShellOptions it is given
 * from an argument list and returns an outcome of Run, Invalid or ShowHelp, with an error text
 * that names what was wrong. ShellOptions::usage builds the help text from a program name,
 * covering both the options and the keys.
 */
#include "ShellOptions.h"

#include <gtest/gtest.h>

namespace {

TEST(ShellOptionsTest, ReadsEveryOption)
{
    ShellOptions options;
    // Each valued option takes the argument right after it, and "--headless" and "--tour" are
    // given together here because one without the other is refused.
    const auto parsed = ShellOptions::parse({"--service", "http://127.0.0.1:8080/", "--device", "iphone4",
                                             "--data-dir", "/tmp/data", "--push", "push.json", "--headless",
                                             "--tour", "shots"},
                                            options);
    // The error text is streamed so that a failed Run outcome shows why it failed.
    ASSERT_EQ(parsed.outcome, ShellOptions::Outcome::Run) << parsed.error;
    EXPECT_EQ(options.serviceURL, "http://127.0.0.1:8080/");
    EXPECT_EQ(options.device, "iphone4");
    EXPECT_EQ(options.dataDirectory, std::filesystem::path("/tmp/data"));
    EXPECT_EQ(options.pushFile, std::filesystem::path("push.json"));
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.tourDirectory, std::filesystem::path("shots"));
}

TEST(ShellOptionsTest, InstalledSchemesRepeatAndOfflineStandsAlone)
{
    ShellOptions options;
    // "--installed" may repeat, and its schemes are kept in the order given, while "--offline"
    // takes no value and may sit between them.
    const auto parsed =
        ShellOptions::parse({"--installed", "xingkongreader", "--offline", "--installed", "koudaijizhang"}, options);
    ASSERT_EQ(parsed.outcome, ShellOptions::Outcome::Run) << parsed.error;
    EXPECT_EQ(options.installedSchemes, (std::vector<std::string>{"xingkongreader", "koudaijizhang"}));
    EXPECT_TRUE(options.offline);
    ShellOptions defaults;
    // An empty argument list still runs and leaves every field at its default.
    EXPECT_EQ(ShellOptions::parse({}, defaults).outcome, ShellOptions::Outcome::Run);
    EXPECT_TRUE(defaults.installedSchemes.empty());
    EXPECT_FALSE(defaults.offline);
}

TEST(ShellOptionsTest, DefaultsToTheIPhone5WindowAgainstTheBuiltInService)
{
    ShellOptions options;
    EXPECT_EQ(ShellOptions::parse({}, options).outcome, ShellOptions::Outcome::Run);
    // serviceURL and tourDirectory are optionals that stay unset unless given, and device defaults
    // to "iphone5".
    EXPECT_FALSE(options.serviceURL);
    EXPECT_EQ(options.device, "iphone5");
    EXPECT_FALSE(options.headless);
    EXPECT_FALSE(options.tourDirectory);
}

TEST(ShellOptionsTest, RefusesWhatItCannotUse)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string errorMentions;
    };
    // Each case must come back Invalid with an error containing the given text. "--push" followed
    // by "--headless" shows that another option is never taken as a value. "--headless" and
    // "--tour" each need the other, and "--stay-open" needs "--report-launch".
    const std::vector<Case> cases{
        {{"--frobnicate"}, "--frobnicate"},
        {{"--service"}, "needs a value"},
        {{"--service", ""}, "needs a value"},
        {{"--service", "127.0.0.1:80"}, "http"},
        {{"--device", "pixel"}, "pixel"},
        {{"--headless"}, "go together"},
        {{"--tour", "dir"}, "go together"},
        {{"--push", "--headless"}, "needs a value"},
        {{"--installed"}, "needs a value"},
        {{"--installed", "1abc"}, "URL scheme"},
        {{"--installed", "a b"}, "URL scheme"},
        {{"--stay-open"}, "--report-launch"},
    };
    for (const Case& c : cases) {
        ShellOptions options;
        const auto parsed = ShellOptions::parse(c.arguments, options);
        // The first argument labels a failing case, so every case needs at least one argument.
        EXPECT_EQ(parsed.outcome, ShellOptions::Outcome::Invalid) << c.arguments[0];
        EXPECT_NE(parsed.error.find(c.errorMentions), std::string::npos) << parsed.error;
    }
}

TEST(ShellOptionsTest, HelpWinsAndUsageNamesEveryOption)
{
    ShellOptions options;
    // "--help" wins even after other valid options have been read.
    EXPECT_EQ(ShellOptions::parse({"--device", "iphone4", "--help"}, options).outcome,
              ShellOptions::Outcome::ShowHelp);
    const std::string usage = ShellOptions::usage("zomarvik");
    // Besides every option, the usage text must name the key bindings and say that plain letters
    // are always text.
    for (const char* option : {"--service", "--device", "--data-dir", "--push", "--installed", "--offline", "--headless",
                               "--tour", "--report-launch", "--stay-open", "F1 or Alt+H", "F2 or Alt+S",
                               "F3 or Alt+P", "F4 or Alt+A", "plain letters are always text"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}
