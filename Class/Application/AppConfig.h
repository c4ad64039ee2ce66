#pragma once

#include <string>

// The application's built-in constants that differ between installations,
// read from the environment with compiled defaults:
//
//   ZOMARVIK_SERVICE_URL        the web service's base address, scheme included
//                               (http or https), default http://127.0.0.1:8360/index.php
//   ZOMARVIK_WATCHED_HOST       the host whose reachability decides the session,
//                               default the host of the service address
//   ZOMARVIK_SIGN_KEY           the 13-character constant that signs the device
//                               login, default "zomarvik@2014" (the local service
//                               uses the same default)
//   ZOMARVIK_SIGN_IN_KEY        the 8-character constant that signs the daily
//                               sign-ins of task applications, default
//                               "zmk#sign" (the local service uses the same)
//   ZOMARVIK_KEYCHAIN_SERVICE   the keychain service of the login and push
//                               tokens, default the signing constant
//   ZOMARVIK_CHANNEL            the distribution channel the login reports, "zomar"
//   ZOMARVIK_TOKEN_CHANNEL      the channel the push token report names, "appstore"
//   ZOMARVIK_ANALYTICS_KEY      the usage-analytics key (24 lower-case hex digits)
//   ZOMARVIK_SHARE_APP_KEY      the social-sharing key (12 lower-case hex digits)
//   ZOMARVIK_SHARE_REDIRECT_URL the product's web site, where Weibo sign-ins return
//   ZOMARVIK_SINA_WEIBO_KEY     Sina Weibo application key (10 digits)
//   ZOMARVIK_SINA_WEIBO_SECRET  its secret (32 lower-case hex digits)
//   ZOMARVIK_TENCENT_WEIBO_KEY  Tencent Weibo application key (9 digits)
//   ZOMARVIK_TENCENT_WEIBO_SECRET its secret (32 lower-case hex digits)
//   ZOMARVIK_WECHAT_APP_ID      the WeChat application id ("wx" and 16 hex digits)
//   ZOMARVIK_QQ_APP_ID          the QQ application id (9 digits)
//   ZOMARVIK_QZONE_SECRET       the QZone secret (32 lower-case hex digits)
//
// The keys and secrets of the outside clients default to values of the right
// form that no real service issued. Secrets are handed only to the clients
// that need them; nothing here prints them.
//
// An empty variable counts as unset. Values are read at each call, so a test
// may change them between requests.
class AppConfig {
public:
    static constexpr const char* kDefaultServiceBaseURL = "http://127.0.0.1:8360/index.php";
    static constexpr const char* kDefaultSignKey = "zomarvik@2014";
    static constexpr const char* kDefaultSignInKey = "zmk#sign";

    static std::string serviceBaseURL();
    static std::string watchedHost();

    static std::string signKey();
    static std::string signInKey();
    static std::string keychainService();
    static std::string loginChannel();
    static std::string tokenChannel();

    static std::string analyticsKey();
    static std::string shareAppKey();
    static std::string shareRedirectURL();
    static std::string sinaWeiboAppKey();
    static std::string sinaWeiboAppSecret();
    static std::string tencentWeiboAppKey();
    static std::string tencentWeiboAppSecret();
    static std::string weChatAppId();
    static std::string qqAppId();
    static std::string qZoneAppSecret();
};
