/*
 * Checks the ad-network settings of AppConfig: each default must have the exact shape its network
 * issues, the environment variable named for a setting replaces it unless empty, and the web-site
 * host is derived from the service URL unless it is set itself. hasForm walks a Form, a list of
 * segments, across the text one character at a time, and the tests fix values through
 * AppConfig::Override objects, which last for their scope.
 */
#include "Base/AppConfig.h"

#include "Testing/ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A form is a run of segments, each `count` characters from `alphabet`.
struct Segment {
    std::string alphabet;
    std::size_t count;
};
using Form = std::vector<Segment>;

const std::string kDigits = "0123456789";
const std::string kLowerHex = kDigits + "abcdef";
const std::string kUpperHex = kDigits + "ABCDEF";
const std::string kUpperAlnum = kDigits + "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const std::string kLowerAlnum = kDigits + "abcdefghijklmnopqrstuvwxyz";
const std::string kAlnum = kUpperAlnum + "abcdefghijklmnopqrstuvwxyz";
const std::string kBase64 = kAlnum + "+/";

// Consumes the segments in order, each needing exactly count characters from its alphabet. With
// hex16, "0123456789abcdeF" fails at its sixteenth character because F is not in kLowerHex, and a
// fifteen-character text fails once at reaches its size.
bool hasForm(const std::string& text, const Form& form)
{
    std::size_t at = 0;
    for (const Segment& segment : form) {
        for (std::size_t index = 0; index < segment.count; ++index, ++at) {
            if (at >= text.size() || segment.alphabet.find(text[at]) == std::string::npos)
                return false;
        }
    }
    // Rejects text longer than the form; an empty form matches only an empty text.
    return at == text.size();
}

TEST(AppConfigAdNetworkTest, DefaultsHaveTheFormsTheNetworksIssue)
{
    const Form hex16 = {{kLowerHex, 16}};
    const Form hex32 = {{kLowerHex, 32}};
    const Form base64of18 = {{kBase64, 18}};
    const Segment hyphen = {"-", 1};
    struct Row {
        AdNetworkSetting setting;
        Form form;
    };
    const std::vector<Row> rows = {
        {AdNetworkSetting::YoumiAppId, hex16},
        {AdNetworkSetting::YoumiAppSecret, hex16},
        {AdNetworkSetting::DianruAppKey, {{kUpperHex, 16}}},
        {AdNetworkSetting::DuomengPublisherId, base64of18},
        {AdNetworkSetting::YijifenAppKey, {{kUpperAlnum, 34}}},
        {AdNetworkSetting::YijifenUserAppId, {{kDigits, 5}}},
        {AdNetworkSetting::YijifenDeveloperId, {{kDigits, 5}}},
        {AdNetworkSetting::LimeiAdUnitId, hex32},
        {AdNetworkSetting::WanpuAppId, hex32},
        {AdNetworkSetting::MidiPublisherId, {{kDigits, 5}}},
        {AdNetworkSetting::MidiAppSecret, {{kLowerAlnum, 16}}},
        {AdNetworkSetting::AipuSiteId, {{kDigits, 4}}},
        {AdNetworkSetting::AipuSiteKey, hex32},
        {AdNetworkSetting::AipuMediaId, {{kDigits, 3}}},
        {AdNetworkSetting::AidePublisherId, hex32},
        {AdNetworkSetting::ChukongKey, {{kDigits, 9}, hyphen, {kUpperHex, 6}, hyphen, {kUpperHex, 4}, hyphen, {kUpperHex, 4}, hyphen, {kUpperHex, 9}}},
        {AdNetworkSetting::AnwoPublisherId, hex32},
        {AdNetworkSetting::QumiAppId, hex16},
        {AdNetworkSetting::QumiSecretKey, hex16},
        {AdNetworkSetting::BannerPublisherId, base64of18},
        {AdNetworkSetting::BannerPlacementId, {{kAlnum, 24}}},
    };
    // The checker is tested first, so a hasForm that accepted everything could not pass the rows
    // below.
    EXPECT_FALSE(hasForm("0123456789abcdeF", hex16));
    EXPECT_FALSE(hasForm("0123456789abcde", hex16));
    for (const Row& row : rows) {
        const char* variable = AppConfig::adNetworkSettingVariable(row.setting);
        // An empty value counts as unset, so the setting falls back to its built-in default for
        // this iteration only.
        AppConfig::Override defaulted{variable, ""};
        // Streaming the variable name labels a failure with the setting it came from.
        EXPECT_TRUE(hasForm(AppConfig::adNetworkSetting(row.setting), row.form)) << variable;
    }
}

TEST(AppConfigAdNetworkTest, TheEnvironmentOverridesAndAnEmptyValueCountsAsUnset)
{
    const char* variable = AppConfig::adNetworkSettingVariable(AdNetworkSetting::QumiAppId);
    EXPECT_STREQ(variable, "ZOMARVIK_QUMI_APP_ID");
    const std::string fallback = AppConfig::adNetworkSetting(AdNetworkSetting::QumiAppId);

    // What is under test is that the environment is read, so the variable is
    // set itself here.
    kit::ScopedEnvironmentVariable environment(variable, "00112233aabbccdd");
    EXPECT_EQ(AppConfig::adNetworkSetting(AdNetworkSetting::QumiAppId), "00112233aabbccdd");
    // Once the variable is emptied, the value read at the start comes back, because an empty value
    // counts as unset.
    environment.set("");
    EXPECT_EQ(AppConfig::adNetworkSetting(AdNetworkSetting::QumiAppId), fallback);
    AppConfig::Override overridden{variable, "8899aabbccddeeff"};
    EXPECT_EQ(AppConfig::adNetworkSetting(AdNetworkSetting::QumiAppId), "8899aabbccddeeff");
}

TEST(AppConfigAdNetworkTest, TheServiceWebSiteFollowsTheServiceAddressUnlessSet)
{
    AppConfig::Override serviceURL{AppConfig::kServiceURLVariable, ""};
    AppConfig::Override webSite{AppConfig::kWebSiteHostVariable, ""};
    // With both settings empty, the host and port of the default service address are used.
    EXPECT_EQ(AppConfig::webSiteHost(), "127.0.0.1:8360");

    {
        // The brackets of an IPv6 address are kept and the path is dropped; this override ends
        // with the block, so the remote URL below is the only one set.
        AppConfig::Override loopback{AppConfig::kServiceURLVariable, "http://[::1]:9000/index.php"};
        EXPECT_EQ(AppConfig::webSiteHost(), "[::1]:9000");
    }
    AppConfig::Override remote{AppConfig::kServiceURLVariable, "https://api.example.org/index.php"};
    // The URL has no port, so only the host is given.
    EXPECT_EQ(AppConfig::webSiteHost(), "api.example.org");
    AppConfig::Override own{AppConfig::kWebSiteHostVariable, "www.example.com"};
    EXPECT_EQ(AppConfig::webSiteHost(), "www.example.com");
}

}
