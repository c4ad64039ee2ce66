#pragma once

#include "ActivityCentre/SharkContent.h"
#include "Services/ShareContent.h"
#include "Services/SocialSharing.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

// What the share sheet of a share-to-earn entry is made of, worked out
// without a window: the content handed to the social-sharing client (the
// common fields and each platform's own), and one item per platform task of
// the entry in the sheet's fixed platform order, titled with the beans a
// share earns or "已分享". The sheet has six platforms; a seventh task and
// beyond have no platform and are left out.
class ShareSheetBuilder {
public:
    struct Platform {
        kit::SharePlatform code;
        const char* iconName;
    };
    // Element i of an entry's "ShareList" is the task of position i here.
    static constexpr std::array<Platform, 6> kPlatforms = {{
        {kit::SharePlatform::SinaWeibo, "sina"},
        {kit::SharePlatform::TencentWeibo, "tencent"},
        {kit::SharePlatform::QZone, "qzone"},
        {kit::SharePlatform::QQ, "qq"},
        {kit::SharePlatform::WeChatSession, "wechat"},
        {kit::SharePlatform::WeChatTimeline, "timeLine"},
    }};
    static constexpr const char* kTitle = "zoMarvik";
    static constexpr const char* kSharedTitle = "已分享";
    // Sina Weibo takes at most this many UTF-16 units of text.
    static constexpr std::size_t kSinaTextLimit = 140;
    // The package picture Sina Weibo gets when the entry has no web picture.
    static constexpr const char* kSinaFallbackImage = "shareAA";

    struct Item {
        kit::SharePlatform platform;
        std::string title;
        std::string iconName;
        std::string markKey;
        int taskId = 0;
    };

    static kit::ShareContent content(const SharkContent& entry);
    static std::vector<Item> items(const SharkContent& entry);

    // The text cut to its first kSinaTextLimit UTF-16 units when longer, at
    // the last boundary between characters within the limit, so that no
    // character (an emoji, a flag) is split.
    static std::string sinaText(const std::string& text);
    // The picture Sina Weibo gets: the entry's address when it is on the
    // web, else the path of the package picture.
    static std::string sinaImage(const SharkContent& entry);
};
