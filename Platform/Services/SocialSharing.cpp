/*
 * Every public operation first records a ServiceCall with its arguments, then updates state: the
 * app key, the connections in order, single sign-on, the current sheet and the scripted results.
 * share fixes the final state at call time from the connection and the scripted results, then
 * delivers Begin and that state on two later turns. The sheet is kept as a Sheet model, optionally
 * with a ShareSheetView whose buttons call back through shared() on a later turn. Choosing an item
 * that has no action ends in share with the sheet's content, options and handler.
 */
#include "Services/SocialSharing.h"

#include "Foundation/Dispatch.h"
#include "Foundation/URLScheme.h"
#include "UI/Window.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace kit {

namespace {

Value contentValue(const ShareContent& content)
{
    Value value = Value::dictionary();
    value.set("text", content.text);
    value.set("defaultText", content.defaultText);
    value.set("image", content.image);
    value.set("title", content.title);
    value.set("url", content.url);
    value.set("description", content.description);
    value.set("mediaType", content.mediaType);
    Value platforms = Value::dictionary();
    for (const auto& [platform, platformContent] : content.platformContents)
        platforms.set(std::to_string(static_cast<int>(platform)), platformContent);
    value.set("platformContents", platforms);
    return value;
}

// QQ returns through "qq" followed by its numeric application id written as
// eight hexadecimal digits; an id that is not a number claims no such scheme.
std::optional<std::string> qqHexScheme(const std::string& appId)
{
    // Only non-empty, all-digit ids pass. %08llx only pads, so an id of 2^32 or more yields more
    // than eight hex digits.
    if (appId.empty() || !std::all_of(appId.begin(), appId.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    const unsigned long long id = std::strtoull(appId.c_str(), nullptr, 10);
    char hex[32];
    std::snprintf(hex, sizeof hex, "qq%08llx", id);
    return std::string(hex);
}

// Reports Begin on the next turn and `finalState` on the turn after.
void report(SocialSharing::ResultHandler handler, SharePlatform platform, ShareState finalState)
{
    // With no handler, nothing is scheduled at all.
    if (!handler)
        return;
    // The second post is made inside the first, so the final state always arrives on a later turn
    // than Begin.
    dispatch::main([handler, platform, finalState] {
        handler(platform, ShareState::Begin);
        dispatch::main([handler, platform, finalState] { handler(platform, finalState); });
    });
}

}

SocialSharing& SocialSharing::shared()
{
    static SocialSharing sharing;
    return sharing;
}

void SocialSharing::resetShared()
{
    // Assigning a fresh instance resets calls, connections, scripted results and the sheet record
    // to their defaults, while references from shared() stay valid.
    shared() = SocialSharing();
}

void SocialSharing::registerApp(const std::string& appKey)
{
    Value arguments = Value::dictionary();
    arguments.set("appKey", appKey);
    record(kMethodRegisterApp, arguments);
    appKey_ = appKey;
}

void SocialSharing::connectSinaWeibo(const std::string& appKey, const std::string& appSecret,
                                     const std::string& redirectURL)
{
    connect({SharePlatform::SinaWeibo, appKey, appSecret, redirectURL});
}

void SocialSharing::connectTencentWeibo(const std::string& appKey, const std::string& appSecret,
                                        const std::string& redirectURL)
{
    connect({SharePlatform::TencentWeibo, appKey, appSecret, redirectURL});
}

void SocialSharing::connectWeChatSession(const std::string& appId)
{
    connect({SharePlatform::WeChatSession, appId, {}, {}});
}

void SocialSharing::connectWeChatTimeline(const std::string& appId)
{
    connect({SharePlatform::WeChatTimeline, appId, {}, {}});
}

void SocialSharing::connectQQ(const std::string& appId)
{
    connect({SharePlatform::QQ, appId, {}, {}});
}

void SocialSharing::connectQZone(const std::string& appKey, const std::string& appSecret)
{
    connect({SharePlatform::QZone, appKey, appSecret, {}});
}

void SocialSharing::setSingleSignOnEnabled(bool enabled)
{
    Value arguments = Value::dictionary();
    arguments.set("enabled", enabled);
    record(kMethodSetSingleSignOnEnabled, arguments);
    singleSignOn_ = enabled;
}

bool SocialSharing::handleOpenURL(const std::string& url, const std::string& sourceApplication,
                                  const Value& annotation)
{
    Value arguments = Value::dictionary();
    arguments.set("url", url);
    arguments.set("sourceApplication", sourceApplication);
    arguments.set("annotation", annotation);
    record(kMethodHandleOpenURL, arguments);

    // A URL without a scheme is recorded and then refused.
    const auto scheme = URLScheme::of(url);
    if (!scheme)
        return false;
    // Schemes are rebuilt from each connection on every call, so a reconnect with a new key takes
    // effect at once.
    for (const auto& connection : connections_) {
        const auto schemes = urlSchemes(connection.platform);
        if (std::find(schemes.begin(), schemes.end(), *scheme) != schemes.end())
            return true;
    }
    return false;
}

void SocialSharing::share(SharePlatform platform, const ShareContent& content, const Value& options,
                          ResultHandler handler)
{
    Value arguments = Value::dictionary();
    arguments.set("platform", static_cast<int>(platform));
    arguments.set("content", contentValue(content));
    arguments.set("options", options);
    record(kMethodShare, arguments);
    // The final state is fixed here. A later setShareResult does not change a share already
    // started, and an unconnected platform gets Fail whatever is scripted.
    const ShareState finalState = connection(platform) ? resultFor(platform) : ShareState::Fail;
    report(std::move(handler), platform, finalState);
}

void SocialSharing::showShareSheet(std::vector<SheetItem> items, const ShareContent& content, const Value& options,
                                   ResultHandler handler, const std::shared_ptr<ViewController>& container)
{
    Value arguments = Value::dictionary();
    Value itemList = Value::list();
    for (const auto& item : items) {
        Value itemValue = Value::dictionary();
        itemValue.set("platform", static_cast<int>(item.platform));
        itemValue.set("title", item.title);
        itemValue.set("iconName", item.iconName);
        itemList.append(itemValue);
    }
    arguments.set("items", itemList);
    arguments.set("content", contentValue(content));
    arguments.set("options", options);
    arguments.set("container", container != nullptr);
    record(kMethodShowShareSheet, arguments);

    // Items are recorded as given, so a defaulted sheet records an empty list. The filled-in items
    // have no title, icon or action, so choosing one shares to its platform.
    if (items.empty()) {
        for (const auto& connection : connections_)
            items.push_back(SheetItem{connection.platform, {}, {}, {}});
    }
    // The previous sheet's view leaves the screen before the new one is added, and its handler is
    // dropped without a report.
    closeSheet();
    auto view = showSheetView(items, container);
    sheet_ = Sheet{std::move(items), content, options, std::move(handler), std::move(view)};
}

std::vector<SocialSharing::SheetItem> SocialSharing::shareSheetItems() const
{
    return sheet_ ? sheet_->items : std::vector<SheetItem>{};
}

void SocialSharing::chooseShareSheetItem(std::size_t index)
{
    // With no sheet or an out-of-range index nothing happens, and a showing sheet stays open.
    if (!sheet_ || index >= sheet_->items.size())
        return;
    // The sheet is moved out and cleared before the item acts. So an action or share that opens a
    // new sheet is not wiped afterwards, and isShareSheetShowing is already false inside it.
    Sheet sheet = std::move(*sheet_);
    sheet_.reset();
    if (sheet.view)
        sheet.view->removeFromSuperview();
    SheetItem& item = sheet.items[index];
    if (item.action)
        item.action();
    else
        share(item.platform, sheet.content, sheet.options, std::move(sheet.handler));
}

void SocialSharing::dismissShareSheet()
{
    closeSheet();
}

std::shared_ptr<ShareSheetView> SocialSharing::showSheetView(const std::vector<SheetItem>& items,
                                                             const std::shared_ptr<ViewController>& container)
{
    // Without a container or its view, the sheet is a model only and shareSheetView() gives
    // nullptr.
    if (!container || !container->view())
        return nullptr;
    std::vector<ShareSheetView::Item> shown;
    for (const auto& item : items)
        shown.push_back({item.title, item.iconName});
    // The sheet lies over the whole screen, a tab bar included, as the
    // sharing client's sheet does on the phone; a container that is not in a
    // window holds it itself.
    std::shared_ptr<View> host = container->view()->window();
    if (!host)
        host = container->view();
    // The sheet's buttons act on the next turn: acting takes the view, and
    // with it the tapped button, off the screen.
    auto view = ShareSheetView::create(
        host->bounds(), shown,
        [](std::size_t index) { dispatch::main([index] { SocialSharing::shared().chooseShareSheetItem(index); }); },
        [] { dispatch::main([] { SocialSharing::shared().dismissShareSheet(); }); });
    host->addSubview(view);
    return view;
}

void SocialSharing::closeSheet()
{
    if (sheet_ && sheet_->view)
        sheet_->view->removeFromSuperview();
    sheet_.reset();
}

void SocialSharing::setShareResult(ShareState state)
{
    // Setting the overall result clears the per-platform ones. After setShareResult(QQ, Cancel)
    // then setShareResult(Fail), QQ shares also fail, so set the overall result first.
    result_ = state;
    platformResults_.clear();
}

void SocialSharing::setShareResult(SharePlatform platform, ShareState state)
{
    platformResults_[platform] = state;
}

std::vector<SharePlatform> SocialSharing::connectedPlatforms() const
{
    std::vector<SharePlatform> platforms;
    for (const auto& connection : connections_)
        platforms.push_back(connection.platform);
    return platforms;
}

std::optional<SocialSharing::Connection> SocialSharing::connection(SharePlatform platform) const
{
    for (const auto& connection : connections_) {
        if (connection.platform == platform)
            return connection;
    }
    return std::nullopt;
}

std::vector<std::string> SocialSharing::urlSchemes(SharePlatform platform) const
{
    const auto found = connection(platform);
    // An unconnected platform, or one connected with an empty key, claims no scheme.
    if (!found || found->appKey.empty())
        return {};
    // The key is lowercased once for every platform; for example, a Sina Weibo key "ABC" claims
    // "wbabc".
    const std::string key = URLScheme::lowercased(found->appKey);
    switch (platform) {
    case SharePlatform::SinaWeibo:
    case SharePlatform::TencentWeibo:
        return {"wb" + key};
    case SharePlatform::WeChatSession:
    case SharePlatform::WeChatTimeline:
        return {key};
    case SharePlatform::QQ:
        // QQ always claims the "tencent" scheme, and the hex scheme only for an all-digit id:
        // "100" gives "tencent100" and "qq00000064".
        if (auto hex = qqHexScheme(key))
            return {"tencent" + key, *hex};
        return {"tencent" + key};
    case SharePlatform::QZone:
        return {"tencent" + key};
    }
    return {};
}

void SocialSharing::connect(Connection connection)
{
    Value arguments = Value::dictionary();
    arguments.set("platform", static_cast<int>(connection.platform));
    arguments.set("appKey", connection.appKey);
    arguments.set("appSecret", connection.appSecret);
    arguments.set("redirectURL", connection.redirectURL);
    // The call is recorded, secret included, even when it only replaces an earlier connection.
    record(kMethodConnect, arguments);
    auto existing = std::find_if(connections_.begin(), connections_.end(),
                                 [&](const Connection& c) { return c.platform == connection.platform; });
    // A reconnect overwrites in place, so the platform keeps its first position in
    // connectedPlatforms and in the default sheet items.
    if (existing != connections_.end())
        *existing = std::move(connection);
    else
        connections_.push_back(std::move(connection));
}

void SocialSharing::record(const char* method, Value arguments)
{
    calls_.push_back(ServiceCall{method, std::move(arguments)});
}

ShareState SocialSharing::resultFor(SharePlatform platform) const
{
    auto found = platformResults_.find(platform);
    // A per-platform result wins; otherwise the overall one applies, which is Success by default.
    return found != platformResults_.end() ? found->second : result_;
}

}
