/*
 * Resolves each setting by looking first in a process-wide override map, then in the environment,
 * then at a compiled fallback; an empty value from either source counts as unset. A shared mutex
 * guards the override map: lookups hold it shared, while Override's constructor and destructor
 * hold it exclusively. The ad-network settings come from a table indexed by the enum's value, and
 * a compile-time check confirms that its order matches the enum. Hosts derived from the service
 * address come from parsing it, and from parsing the compiled default when it does not parse.
 */
#include "Base/AppConfig.h"

#include "Net/URL.h"

#include <array>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string_view>
#include <utility>

namespace {

// The settings tests set, by variable, in front of the environment.
struct Overrides {
    // Lookups lock it shared, so they run side by side; making or ending an Override locks it
    // exclusively.
    std::shared_mutex mutex;
    // The transparent comparator std::less<> lets a lookup use a string_view without building a
    // std::string.
    std::map<std::string, std::string, std::less<>> values;
};

// A function-local static, so it is built on first use, before any lookup or Override reaches it.
Overrides& overrides()
{
    static Overrides shared;
    return shared;
}

std::optional<std::string> overriddenValue(const char* name)
{
    auto& shared = overrides();
    // The returned optional holds its own copy of the string, so the value stays valid after the
    // lock is released.
    std::shared_lock lock(shared.mutex);
    const auto found = shared.values.find(std::string_view(name));
    if (found == shared.values.end())
        return std::nullopt;
    return found->second;
}

std::string environmentValue(const char* name)
{
    // An override wins even over a set environment variable; an unset variable yields an empty
    // string, which callers treat as unset.
    if (auto overridden = overriddenValue(name))
        return *overridden;
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string setting(const char* name, const std::string& fallback)
{
    std::string configured = environmentValue(name);
    // For example, ZOMARVIK_CHANNEL absent, set to "", or overridden with "" all give loginChannel
    // its fallback.
    return configured.empty() ? fallback : configured;
}

// Listed in the order of AdNetworkSetting, so that a setting is its own index.
struct AdNetworkSettingEntry {
    AdNetworkSetting setting;
    const char* variable;
    const char* fallback;
};

// Each entry pairs a setting with its variable and fallback; a new enumerator needs an entry at
// the same position.
constexpr std::array kAdNetworkSettings = {
    AdNetworkSettingEntry{AdNetworkSetting::YoumiAppId, "ZOMARVIK_YOUMI_APP_ID", "3b9f0c27a1d84e65"},
    AdNetworkSettingEntry{AdNetworkSetting::YoumiAppSecret, "ZOMARVIK_YOUMI_APP_SECRET", "e009b0b217b61cad"},
    AdNetworkSettingEntry{AdNetworkSetting::DianruAppKey, "ZOMARVIK_DIANRU_APP_KEY", "7C5A92A6DE7374CA"},
    AdNetworkSettingEntry{AdNetworkSetting::DuomengPublisherId, "ZOMARVIK_DUOMENG_PUBLISHER_ID", "96ZJ2bRgzeLtQjP8Kx"},
    AdNetworkSettingEntry{AdNetworkSetting::YijifenAppKey, "ZOMARVIK_YIJIFEN_APP_KEY", "Q7Z5D3VC7M6U9E3T5V4H4O2Q0T2V3M0X0I"},
    AdNetworkSettingEntry{AdNetworkSetting::YijifenUserAppId, "ZOMARVIK_YIJIFEN_USER_APP_ID", "10482"},
    AdNetworkSettingEntry{AdNetworkSetting::YijifenDeveloperId, "ZOMARVIK_YIJIFEN_DEVELOPER_ID", "20931"},
    AdNetworkSettingEntry{AdNetworkSetting::LimeiAdUnitId, "ZOMARVIK_LIMEI_AD_UNIT_ID", "5d2e8c1a9f4b07e36a1c9d2f8b4e0a73"},
    AdNetworkSettingEntry{AdNetworkSetting::WanpuAppId, "ZOMARVIK_WANPU_APP_ID", "a18f3c6e0d2b47958c1e6f3a9b0d4c27"},
    AdNetworkSettingEntry{AdNetworkSetting::MidiPublisherId, "ZOMARVIK_MIDI_PUBLISHER_ID", "17351"},
    AdNetworkSettingEntry{AdNetworkSetting::MidiAppSecret, "ZOMARVIK_MIDI_APP_SECRET", "k3f0v0p8j9g0r7h3"},
    AdNetworkSettingEntry{AdNetworkSetting::AipuSiteId, "ZOMARVIK_AIPU_SITE_ID", "4721"},
    AdNetworkSettingEntry{AdNetworkSetting::AipuSiteKey, "ZOMARVIK_AIPU_SITE_KEY", "c0e9b3a7d6f14285e9b0a3c7d1f62e48"},
    AdNetworkSettingEntry{AdNetworkSetting::AipuMediaId, "ZOMARVIK_AIPU_MEDIA_ID", "318"},
    AdNetworkSettingEntry{AdNetworkSetting::AidePublisherId, "ZOMARVIK_AIDE_PUBLISHER_ID", "f4a7d0c3e9b2186a5c0f3e7d2b9a1c64"},
    AdNetworkSettingEntry{AdNetworkSetting::ChukongKey, "ZOMARVIK_CHUKONG_KEY", "802715394-3F9A0C-B1E7-4D2A-8C6E1F0B3"},
    AdNetworkSettingEntry{AdNetworkSetting::AnwoPublisherId, "ZOMARVIK_ANWO_PUBLISHER_ID", "9e2b7d4a1c8f03e65b9a2d7c4e1f8b06"},
    AdNetworkSettingEntry{AdNetworkSetting::QumiAppId, "ZOMARVIK_QUMI_APP_ID", "6c1f9e3a0b7d2584"},
    AdNetworkSettingEntry{AdNetworkSetting::QumiSecretKey, "ZOMARVIK_QUMI_SECRET_KEY", "d94fcd13ed0011a0"},
    AdNetworkSettingEntry{AdNetworkSetting::BannerPublisherId, "ZOMARVIK_BANNER_PUBLISHER_ID", "56OJyRq4MuZt8WdxHk"},
    AdNetworkSettingEntry{AdNetworkSetting::BannerPlacementId, "ZOMARVIK_BANNER_PLACEMENT_ID", "16TLwLkvApnd2NUEPkBm3Gks"},
};

// Entry i must carry enumerator i, so adNetworkEntry can index the table directly by the enum's
// value.
constexpr bool listedInOrder()
{
    for (std::size_t index = 0; index < kAdNetworkSettings.size(); ++index) {
        if (static_cast<std::size_t>(kAdNetworkSettings[index].setting) != index)
            return false;
    }
    return true;
}
static_assert(listedInOrder());

const AdNetworkSettingEntry& adNetworkEntry(AdNetworkSetting setting)
{
    // No bounds check: the lookup relies on the table having an entry at every enumerator's
    // position.
    return kAdNetworkSettings[static_cast<std::size_t>(setting)];
}

}

AppConfig::Override::Override(std::string variable, std::string value) : variable_(std::move(variable))
{
    auto& shared = overrides();
    std::unique_lock lock(shared.mutex);
    // try_emplace inserts only when the variable has no override yet; otherwise the earlier value
    // moves into replaced_ so the destructor can put it back.
    auto [entry, added] = shared.values.try_emplace(variable_, value);
    if (!added) {
        replaced_ = std::move(entry->second);
        entry->second = std::move(value);
    }
}

// Example: overrides A then B of one variable leave B in force; ending B restores A's value, and
// ending A then erases the entry.
AppConfig::Override::~Override()
{
    auto& shared = overrides();
    std::unique_lock lock(shared.mutex);
    if (replaced_)
        shared.values[variable_] = std::move(*replaced_);
    else
        shared.values.erase(variable_);
}

std::string AppConfig::serviceBaseURL()
{
    return setting(kServiceURLVariable, kDefaultServiceBaseURL);
}

std::string AppConfig::watchedHost()
{
    // An explicit host wins; otherwise the service address's host is used, and if that address
    // does not parse, the compiled default's host.
    std::string configured = environmentValue(kWatchedHostVariable);
    if (!configured.empty())
        return configured;
    if (auto url = kit::URL::parse(serviceBaseURL()))
        return url->host();
    return kit::URL::parse(kDefaultServiceBaseURL)->host();
}

std::string AppConfig::signKey()
{
    return setting(kSignKeyVariable, kDefaultSignKey);
}

std::string AppConfig::signInKey()
{
    return setting(kSignInKeyVariable, kDefaultSignInKey);
}

std::string AppConfig::keychainService()
{
    // The fallback is the current sign key, so overriding the sign key also changes the keychain
    // service unless its own variable is set.
    return setting(kKeychainServiceVariable, signKey());
}

std::string AppConfig::loginChannel()
{
    return setting(kChannelVariable, "zomar");
}

std::string AppConfig::tokenChannel()
{
    return setting(kTokenChannelVariable, "appstore");
}

std::string AppConfig::analyticsKey()
{
    return setting(kAnalyticsKeyVariable, "5a7c2e91d04b38f6a1c9e027");
}

std::string AppConfig::shareAppKey()
{
    return setting(kShareAppKeyVariable, "3f8a61c0d2b7");
}

std::string AppConfig::shareRedirectURL()
{
    return setting(kShareRedirectURLVariable, "http://www.zomarvik.example");
}

std::string AppConfig::sinaWeiboAppKey()
{
    return setting(kSinaWeiboKeyVariable, "2718281828");
}

std::string AppConfig::sinaWeiboAppSecret()
{
    return setting(kSinaWeiboSecretVariable, "9b982e829c3801c9202ff9e7f658722b");
}

std::string AppConfig::tencentWeiboAppKey()
{
    return setting(kTencentWeiboKeyVariable, "801314159");
}

std::string AppConfig::tencentWeiboAppSecret()
{
    return setting(kTencentWeiboSecretVariable, "c468430751056ec6d19ea56c08ffc31f");
}

std::string AppConfig::weChatAppId()
{
    return setting(kWeChatAppIdVariable, "wx7d3e9a1c5b2f8064");
}

std::string AppConfig::qqAppId()
{
    return setting(kQQAppIdVariable, "100271828");
}

std::string AppConfig::qZoneAppSecret()
{
    return setting(kQZoneSecretVariable, "e6ffc1ebc0bcadbb4a0ab59b04089965");
}

std::string AppConfig::shoppingSiteHost()
{
    return setting(kShoppingHostVariable, "shop.zomarvik.example");
}

std::string AppConfig::surveySiteHost()
{
    return setting(kSurveyHostVariable, "survey.zomarvik.example");
}

std::string AppConfig::socialSiteHost()
{
    return setting(kSocialHostVariable, "social.zomarvik.example");
}

std::string AppConfig::webSiteHost()
{
    std::string configured = environmentValue(kWebSiteHostVariable);
    if (!configured.empty())
        return configured;
    auto url = kit::URL::parse(serviceBaseURL());
    if (!url)
        url = kit::URL::parse(kDefaultServiceBaseURL);
    // An IPv6 address keeps its brackets inside an address.
    const std::string host = url->host().find(':') == std::string::npos ? url->host() : "[" + url->host() + "]";
    return url->port() ? host + ":" + std::to_string(*url->port()) : host;
}

std::string AppConfig::adNetworkSetting(AdNetworkSetting setting)
{
    const auto& entry = adNetworkEntry(setting);
    // The leading :: selects the file's helper function, which the parameter named setting would
    // otherwise hide.
    return ::setting(entry.variable, entry.fallback);
}

const char* AppConfig::adNetworkSettingVariable(AdNetworkSetting setting)
{
    // The variable that an Override must name to change this setting.
    return adNetworkEntry(setting).variable;
}
