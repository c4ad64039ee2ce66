/*
 * Each value is looked up in the environment at the moment it is asked for, and the compiled
 * default is used when the variable is missing or empty. Two helpers do the lookup:
 * environmentValue turns a missing variable into an empty string, and setting then treats that
 * empty string as unset. Some values fall back to other values rather than to constants. The
 * watched host falls back to the host of the service address, and the keychain service falls back
 * to the signing key. Overriding the first of each pair therefore moves the second as well, unless
 * the second is also set.
 */
#include "Application/AppConfig.h"

#include "Net/URL.h"

#include <cstdlib>

namespace {

std::string environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// An empty variable can't be told apart from an unset one, so the environment can never set a
// value to the empty string.
std::string setting(const char* name, const std::string& fallback)
{
    std::string configured = environmentValue(name);
    return configured.empty() ? fallback : configured;
}

}

std::string AppConfig::serviceBaseURL()
{
    return setting("ZOMARVIK_SERVICE_URL", kDefaultServiceBaseURL);
}

std::string AppConfig::watchedHost()
{
    std::string configured = environmentValue("ZOMARVIK_WATCHED_HOST");
    if (!configured.empty())
        return configured;
    if (auto url = kit::URL::parse(serviceBaseURL()))
        return url->host();
    // Reached only when the configured service address does not parse. It relies on the compiled
    // default address parsing.
    return kit::URL::parse(kDefaultServiceBaseURL)->host();
}

std::string AppConfig::signKey()
{
    return setting("ZOMARVIK_SIGN_KEY", kDefaultSignKey);
}

std::string AppConfig::signInKey()
{
    return setting("ZOMARVIK_SIGN_IN_KEY", kDefaultSignInKey);
}

// Because the key is read at each call, a changed ZOMARVIK_SIGN_KEY also changes where the tokens
// are kept, unless ZOMARVIK_KEYCHAIN_SERVICE is set.
std::string AppConfig::keychainService()
{
    return setting("ZOMARVIK_KEYCHAIN_SERVICE", signKey());
}

std::string AppConfig::loginChannel()
{
    return setting("ZOMARVIK_CHANNEL", "zomar");
}

std::string AppConfig::tokenChannel()
{
    return setting("ZOMARVIK_TOKEN_CHANNEL", "appstore");
}

std::string AppConfig::analyticsKey()
{
    return setting("ZOMARVIK_ANALYTICS_KEY", "5a7c2e91d04b38f6a1c9e027");
}

std::string AppConfig::shareAppKey()
{
    return setting("ZOMARVIK_SHARE_APP_KEY", "3f8a61c0d2b7");
}

std::string AppConfig::shareRedirectURL()
{
    return setting("ZOMARVIK_SHARE_REDIRECT_URL", "http://www.zomarvik.example");
}

std::string AppConfig::sinaWeiboAppKey()
{
    return setting("ZOMARVIK_SINA_WEIBO_KEY", "2718281828");
}

std::string AppConfig::sinaWeiboAppSecret()
{
    return setting("ZOMARVIK_SINA_WEIBO_SECRET", "9b982e829c3801c9202ff9e7f658722b");
}

std::string AppConfig::tencentWeiboAppKey()
{
    return setting("ZOMARVIK_TENCENT_WEIBO_KEY", "801314159");
}

std::string AppConfig::tencentWeiboAppSecret()
{
    return setting("ZOMARVIK_TENCENT_WEIBO_SECRET", "c468430751056ec6d19ea56c08ffc31f");
}

std::string AppConfig::weChatAppId()
{
    return setting("ZOMARVIK_WECHAT_APP_ID", "wx7d3e9a1c5b2f8064");
}

std::string AppConfig::qqAppId()
{
    return setting("ZOMARVIK_QQ_APP_ID", "100271828");
}

std::string AppConfig::qZoneAppSecret()
{
    return setting("ZOMARVIK_QZONE_SECRET", "e6ffc1ebc0bcadbb4a0ab59b04089965");
}
