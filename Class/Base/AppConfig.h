#pragma once

#include <optional>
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
// The pages the featured tasks open, each a host (and port) reached over
// plain HTTP:
//
//   ZOMARVIK_SHOPPING_HOST      the shopping site, default "shop.zomarvik.example"
//   ZOMARVIK_SURVEY_HOST        the survey site, default "survey.zomarvik.example"
//   ZOMARVIK_SOCIAL_HOST        the social site, default "social.zomarvik.example"
//   ZOMARVIK_WEB_SITE_HOST      the service's own web site, default the host
//                               (and port) of the service address
//
// The identifiers and keys of the offer-wall networks and the banner, read
// through adNetworkSetting(); each default has the form the network issues:
//
//   ZOMARVIK_YOUMI_APP_ID          the 有米 app id (16 lower-case hex digits)
//   ZOMARVIK_YOUMI_APP_SECRET      its app secret (16 lower-case hex digits)
//   ZOMARVIK_DIANRU_APP_KEY        the 点入 application key (16 upper-case hex digits)
//   ZOMARVIK_DUOMENG_PUBLISHER_ID  the 多盟 publisher id (18 Base64 characters)
//   ZOMARVIK_YIJIFEN_APP_KEY       the 易积分 app key (34 upper-case letters and digits)
//   ZOMARVIK_YIJIFEN_USER_APP_ID   its user app id (5 digits)
//   ZOMARVIK_YIJIFEN_DEVELOPER_ID  its user developer id (5 digits)
//   ZOMARVIK_LIMEI_AD_UNIT_ID      the 力美 ad unit id (32 lower-case hex digits)
//   ZOMARVIK_WANPU_APP_ID          the 万普 app id (32 lower-case hex digits)
//   ZOMARVIK_MIDI_PUBLISHER_ID     the 米迪 publisher id (5 digits)
//   ZOMARVIK_MIDI_APP_SECRET       its app secret (16 lower-case letters and digits)
//   ZOMARVIK_AIPU_SITE_ID          the 爱普 site id (4 digits)
//   ZOMARVIK_AIPU_SITE_KEY         its site key (32 lower-case hex digits)
//   ZOMARVIK_AIPU_MEDIA_ID         its media id (3 digits)
//   ZOMARVIK_AIDE_PUBLISHER_ID     the 艾德 publisher id (32 lower-case hex digits)
//   ZOMARVIK_CHUKONG_KEY           the 触控 key (9 digits, then 6, 4, 4 and 9 upper-case hex digits, joined by hyphens)
//   ZOMARVIK_ANWO_PUBLISHER_ID     the 安沃 publisher id (32 lower-case hex digits)
//   ZOMARVIK_QUMI_APP_ID           the 趣米 app id (16 lower-case hex digits)
//   ZOMARVIK_QUMI_SECRET_KEY       its secret key (16 lower-case hex digits)
//   ZOMARVIK_BANNER_PUBLISHER_ID   the banner's publisher id (18 Base64 characters)
//   ZOMARVIK_BANNER_PLACEMENT_ID   its placement id (24 letters and digits)
//
// The keys and secrets of the outside clients default to values of the right
// form that no real service issued. Secrets are handed only to the clients
// that need them; nothing here prints them.
//
// An empty variable counts as unset. Values are read at each call, so a test
// may change them between requests. Tests change them through Override,
// which stands in front of the environment for as long as it lives, and never
// through the process environment, which other threads may be reading.
// The offer-wall networks' and the banner's identifiers and keys.
enum class AdNetworkSetting {
    YoumiAppId,
    YoumiAppSecret,
    DianruAppKey,
    DuomengPublisherId,
    YijifenAppKey,
    YijifenUserAppId,
    YijifenDeveloperId,
    LimeiAdUnitId,
    WanpuAppId,
    MidiPublisherId,
    MidiAppSecret,
    AipuSiteId,
    AipuSiteKey,
    AipuMediaId,
    AidePublisherId,
    ChukongKey,
    AnwoPublisherId,
    QumiAppId,
    QumiSecretKey,
    BannerPublisherId,
    BannerPlacementId,
};

class AppConfig {
public:
    // Sets one setting, named by its variable, for as long as it lives,
    // ahead of whatever the environment says; an empty value stands for the
    // compiled default, as an empty variable does. Overrides of one setting
    // nest: each puts back the state it found when it goes, so they end in
    // the reverse order of their making. Safe to make while other threads
    // read settings.
    //
    //   AppConfig::Override service{AppConfig::kServiceURLVariable, server.baseURL()};
    class Override {
    public:
        Override(std::string variable, std::string value);
        ~Override();
        Override(const Override&) = delete;
        Override& operator=(const Override&) = delete;

    private:
        std::string variable_;
        std::optional<std::string> replaced_;
    };

    static constexpr const char* kServiceURLVariable = "ZOMARVIK_SERVICE_URL";
    static constexpr const char* kWatchedHostVariable = "ZOMARVIK_WATCHED_HOST";
    static constexpr const char* kSignKeyVariable = "ZOMARVIK_SIGN_KEY";
    static constexpr const char* kSignInKeyVariable = "ZOMARVIK_SIGN_IN_KEY";
    static constexpr const char* kKeychainServiceVariable = "ZOMARVIK_KEYCHAIN_SERVICE";
    static constexpr const char* kChannelVariable = "ZOMARVIK_CHANNEL";
    static constexpr const char* kTokenChannelVariable = "ZOMARVIK_TOKEN_CHANNEL";
    static constexpr const char* kAnalyticsKeyVariable = "ZOMARVIK_ANALYTICS_KEY";
    static constexpr const char* kShareAppKeyVariable = "ZOMARVIK_SHARE_APP_KEY";
    static constexpr const char* kShareRedirectURLVariable = "ZOMARVIK_SHARE_REDIRECT_URL";
    static constexpr const char* kSinaWeiboKeyVariable = "ZOMARVIK_SINA_WEIBO_KEY";
    static constexpr const char* kSinaWeiboSecretVariable = "ZOMARVIK_SINA_WEIBO_SECRET";
    static constexpr const char* kTencentWeiboKeyVariable = "ZOMARVIK_TENCENT_WEIBO_KEY";
    static constexpr const char* kTencentWeiboSecretVariable = "ZOMARVIK_TENCENT_WEIBO_SECRET";
    static constexpr const char* kWeChatAppIdVariable = "ZOMARVIK_WECHAT_APP_ID";
    static constexpr const char* kQQAppIdVariable = "ZOMARVIK_QQ_APP_ID";
    static constexpr const char* kQZoneSecretVariable = "ZOMARVIK_QZONE_SECRET";
    static constexpr const char* kShoppingHostVariable = "ZOMARVIK_SHOPPING_HOST";
    static constexpr const char* kSurveyHostVariable = "ZOMARVIK_SURVEY_HOST";
    static constexpr const char* kSocialHostVariable = "ZOMARVIK_SOCIAL_HOST";
    static constexpr const char* kWebSiteHostVariable = "ZOMARVIK_WEB_SITE_HOST";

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

    static std::string shoppingSiteHost();
    static std::string surveySiteHost();
    static std::string socialSiteHost();
    static std::string webSiteHost();

    static std::string adNetworkSetting(AdNetworkSetting setting);
    // The variable that sets it.
    static const char* adNetworkSettingVariable(AdNetworkSetting setting);
};
