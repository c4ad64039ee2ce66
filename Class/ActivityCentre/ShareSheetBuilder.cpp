/*
 * Builds what the share sheet needs from one entry, without any stored state. content() fills the
 * common fields, then a dictionary per platform keyed by kit::SharePlatform for the social-sharing
 * client. items() turns the entry's "ShareList" into sheet items in kPlatforms order. Each item's
 * title depends on both the service's shared flag and the device's ShareMarks. sinaText() and
 * sinaImage() shape only Sina Weibo's text and picture.
 */
#include "ActivityCentre/ShareSheetBuilder.h"

#include "ActivityCentre/ShareItem.h"
#include "ActivityCentre/ShareMarks.h"
#include "Foundation/Bundle.h"
#include "Foundation/Text.h"

namespace {

// The content types and flags the sharing client knows the platforms' contents by.
constexpr int kNewsType = 2;
constexpr int kTextAndImageType = 0;
constexpr int kNoCopyToWeibo = 1;

// Both WeChat platforms get these fields from this helper: the Weibo text (lead-in plus text)
// rather than the plain share text, typed as text and image.
kit::Value weChatContent(const SharkContent& entry)
{
    kit::Value value = kit::Value::dictionary();
    value.set("type", kTextAndImageType);
    value.set("content", entry.weiboText());
    value.set("title", ShareSheetBuilder::kTitle);
    value.set("url", entry.share_shareUrl());
    value.set("image", entry.share_imageUrl());
    return value;
}

}

kit::ShareContent ShareSheetBuilder::content(const SharkContent& entry)
{
    kit::ShareContent content;
    content.text = entry.share_content();
    content.defaultText = entry.share_content();
    content.image = entry.share_imageUrl();
    content.title = kTitle;
    content.url = entry.share_shareUrl();
    content.description = entry.share_content();
    content.mediaType = 0;

    kit::Value qzone = kit::Value::dictionary();
    qzone.set("title", kTitle);
    qzone.set("url", entry.share_shareUrl());
    qzone.set("summary", entry.share_content());
    qzone.set("image", entry.share_imageUrl());
    qzone.set("type", kNewsType);
    qzone.set("synchronizeWeibo", kNoCopyToWeibo);
    content.platformContents[kit::SharePlatform::QZone] = qzone;

    kit::Value qq = kit::Value::dictionary();
    qq.set("type", kNewsType);
    qq.set("content", entry.share_content());
    qq.set("title", kTitle);
    qq.set("url", entry.share_shareUrl());
    qq.set("image", entry.share_imageUrl());
    content.platformContents[kit::SharePlatform::QQ] = qq;

    content.platformContents[kit::SharePlatform::WeChatSession] = weChatContent(entry);
    content.platformContents[kit::SharePlatform::WeChatTimeline] = weChatContent(entry);

    kit::Value tencent = kit::Value::dictionary();
    tencent.set("content", entry.weiboText());
    tencent.set("image", entry.share_imageUrl());
    content.platformContents[kit::SharePlatform::TencentWeibo] = tencent;

    kit::Value sina = kit::Value::dictionary();
    // Only Sina gets its text cut to kSinaTextLimit and a picture that falls back to the package
    // image.
    sina.set("content", sinaText(entry.weiboText()));
    sina.set("image", sinaImage(entry));
    content.platformContents[kit::SharePlatform::SinaWeibo] = sina;
    return content;
}

std::vector<ShareSheetBuilder::Item> ShareSheetBuilder::items(const SharkContent& entry)
{
    std::vector<Item> items;
    const kit::Value& tasks = entry.share_list();
    // A missing or non-list "ShareList" gives no items at all.
    if (!tasks.isList())
        return items;
    // Bounded by both lengths: four tasks give four items on the first four platforms; eight tasks
    // give six, and the last two are ignored.
    for (std::size_t position = 0; position < tasks.size() && position < kPlatforms.size(); ++position) {
        const ShareItem task = ShareItem::initWithShareItem(tasks[position]);
        const std::string markKey = ShareMarks::markKey(entry.share_ID(), task.shareItem_itemId());
        // A task counts as shared when the service's flag is 1 or the device holds a mark for this
        // entry and task, so a share made here shows before the service reports it.
        const bool shared = task.shareItem_isShared() == 1 || ShareMarks::isMarked(markKey);
        // An unshared task is titled with its gold after a plus, so gold "20" gives "+20"; the
        // item carries the same mark key that was checked above.
        items.push_back(Item{.platform = kPlatforms[position].code,
                             .title = shared ? std::string(kSharedTitle) : "+" + task.shareItem_gold(),
                             .iconName = kPlatforms[position].iconName,
                             .markKey = markKey,
                             .taskId = task.shareItem_itemId()});
    }
    return items;
}

std::string ShareSheetBuilder::sinaText(const std::string& text)
{
    // Length is counted in UTF-16 units, not bytes; text within the limit comes back unchanged.
    if (kit::Text::utf16Length(text) <= kSinaTextLimit)
        return text;
    std::string cut;
    std::size_t units = 0;
    // Walks whole grapheme clusters, each as its UTF-16 units, and stops at the first that would
    // overflow: 139 units followed by a 4-unit flag gives 143 > 140, so the cut ends at 139 units.
    for (const auto& character : kit::Text::graphemeClustersUtf16(text)) {
        if (units + character.size() > kSinaTextLimit)
            break;
        units += character.size();
        cut += kit::Text::fromUtf16(character);
    }
    return cut;
}

std::string ShareSheetBuilder::sinaImage(const SharkContent& entry)
{
    // Any address beginning "http" (so also "https") counts as on the web; an empty address,
    // meaning no picture, takes the package picture.
    if (entry.share_imageUrl().starts_with("http"))
        return entry.share_imageUrl();
    const auto path = kit::Bundle::mainBundle().pathForResource(kSinaFallbackImage, "png");
    // If the package has no such picture, Sina gets an empty image string.
    return path ? path->string() : std::string();
}
