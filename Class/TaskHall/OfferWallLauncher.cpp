/*
 * Opens the offer wall of one advertising network, chosen by a tile's name, optionally after a
 * notice. showTipAction remembers the name and, depending on a stored preference, either shows the
 * notice or goes straight to showJFQ; the notice's button leads back through
 * onClickedTMAlerViewButton. showJFQ refreshes the user id, looks the network up by tile name,
 * builds the click report, calls that network's open method and then sends the report. Each open
 * method either configures the shared AdNetworks registry or passes identifiers to a new wall. It
 * then sets the launcher as the wall's delegate and presents the wall from the hall screen or from
 * the controller covering it.
 */
#include "TaskHall/OfferWallLauncher.h"

#include "Base/AppConfig.h"
#include "Base/MyUserDefault.h"
#include "Foundation/NotificationCenter.h"
#include "Presentation/CoveringNavigation.h"
#include "Services/AdNetworks.h"
#include "UI/Screen.h"
#include "UI/Window.h"
#include "Wire/QuenmoorUI.h"
#include "Wire/ServiceReply.h"

#include <array>
#include <optional>

namespace {

// Network identifiers given to AdNetworks and OfferWall; offerWallApplicationKey also compares a
// wall's network with one of them.
constexpr const char* kYouMi = "youmi";
constexpr const char* kDianRu = "dianru";
constexpr const char* kDuoMeng = "duomeng";
constexpr const char* kYiJiFen = "yijifen";
constexpr const char* kLiMei = "limei";
constexpr const char* kWanPu = "wanpu";
constexpr const char* kMiDi = "midi";
constexpr const char* kAiPu = "aipu";
constexpr const char* kAiDe = "aide";
constexpr const char* kChuKong = "chukong";
constexpr const char* kAnWo = "anwo";
constexpr const char* kQuMi = "qumi";

// Read anew on each call, so a changed setting reaches walls made later.
std::string setting(AdNetworkSetting key)
{
    return AppConfig::adNetworkSetting(key);
}

kit::Value dictionary(std::initializer_list<std::pair<const char*, kit::Value>> entries)
{
    kit::Value result = kit::Value::dictionary();
    for (const auto& [key, value] : entries)
        result.set(key, value);
    return result;
}

std::shared_ptr<const kit::Image> picture(const char* name)
{
    return kit::Image::named(name, kit::Screen::main().scale());
}

}

std::shared_ptr<OfferWallLauncher> OfferWallLauncher::create(std::weak_ptr<kit::ViewController> screen)
{
    return std::make_shared<OfferWallLauncher>(std::move(screen));
}

// The hall is held weakly, so the launcher does not keep it alive; each use locks it, and the
// result may be null.
OfferWallLauncher::OfferWallLauncher(std::weak_ptr<kit::ViewController> screen) : screen_(std::move(screen)) {}

void OfferWallLauncher::showTipAction(const std::string& name)
{
    // Kept because the notice's button callback carries no name: onClickedTMAlerViewButton opens
    // the wall named here.
    jfqName_ = name;
    const auto notice = TMAlertView::create(kNoticeTitle, kNoticeTipOne, kNoticeTipTwo, kNoticeTipThree, kNoticeTipFour,
                                            kNoticeCaption, picture("nockeck.png"), picture("ischeck.png"),
                                            kNoticeButton, picture("tmalert.png"), jfqName_);
    // The first and the last tip are longer than the card is wide: they wrap
    // inside it rather than run past its edge.
    notice->wrapTipsInCard();
    // The launcher answers the notice itself unless noticeDelegate_ still refers to a live object.
    if (noticeDelegate_.expired())
        notice->setTMAlertDelegate(weak_from_this());
    else
        notice->setTMAlertDelegate(noticeDelegate_);

    // The stored preference decides: kNoticeShown shows the notice with its box unchecked,
    // kNoticeSilenced opens the wall at once, and any other reading opens nothing.
    switch (MyUserDefault::standardUserDefaults().getJFQIsCheck().intValue()) {
    case kNoticeShown:
        notice->setIsChecked(false);
        notice->show();
        break;
    case kNoticeSilenced:
        showJFQ(jfqName_);
        break;
    default:
        break;
    }
}

void OfferWallLauncher::onClickedTMAlerViewButton()
{
    showJFQ(jfqName_);
}

const OfferWallLauncher::Network* OfferWallLauncher::networkNamed(const std::string& name)
{
    // Built once on the first call; each entry pairs a tile name with its statistics name and its
    // open method.
    static const std::array<Network, 12> kNetworks = {{
        {"有米", "youmi_1", &OfferWallLauncher::openYouMi},
        {"点入", "dianru_1", &OfferWallLauncher::openDianRu},
        {"多盟", "duomeng_1", &OfferWallLauncher::openDuoMeng},
        {"易积分", "yijifen_1", &OfferWallLauncher::openYiJiFen},
        {"力美", "limei_1", &OfferWallLauncher::openLiMei},
        {"万普", "wanpu_1", &OfferWallLauncher::openWanPu},
        {"米迪", "midi_1", &OfferWallLauncher::openMiDi},
        {"爱普", "aipu_1", &OfferWallLauncher::openAiPu},
        {"艾德", "aide_1", &OfferWallLauncher::openAiDe},
        {"触控", "chukong_1", &OfferWallLauncher::openChuKong},
        {"安沃", "anwo_1", &OfferWallLauncher::openAnWo},
        {"趣米", "qumi_1", &OfferWallLauncher::openQuMi},
    }};
    // Exact match on the tile name; a name that matches no entry gives nullptr.
    for (const Network& network : kNetworks) {
        if (name == network.tileName)
            return &network;
    }
    return nullptr;
}

void OfferWallLauncher::showJFQ(const std::string& name)
{
    // Refreshed on every open, so each wall and each identifier built from userId_ uses the user
    // signed in now.
    userId_ = ServiceReply::text(MyUserDefault::standardUserDefaults().getUserId());
    const Network* network = networkNamed(name);
    // The report is built before the wall opens, so it carries the session
    // of the moment of the tap.
    const ServiceRequest report = QuenmoorUI::jfqClick(
        network ? std::optional<std::string>(network->statisticsName) : std::nullopt);
    // An unknown name opens no wall but still sends a report, with no statistics name.
    if (network)
        (this->*network->open)();
    // The report only feeds the service's statistics: its reply and its
    // failures, time-outs included, change nothing here.
    report.sendAndForget();
}

void OfferWallLauncher::requestToSumJFQClick(const kit::Value& dic)
{
    // Sends the same click report from a dictionary's "name" without opening any wall.
    QuenmoorUI::jfqClick(ServiceReply::optionalText(dic["name"])).sendAndForget();
}

std::shared_ptr<kit::ViewController> OfferWallLauncher::coveringController() const
{
    // Null once the hall is gone; otherwise whatever CoveringNavigation finds covering it.
    const auto hall = screen();
    return hall ? CoveringNavigation::coverFrom(*hall) : nullptr;
}

std::shared_ptr<kit::Window> OfferWallLauncher::hallWindow() const
{
    // Gives no window while the hall's view is not loaded, so asking never loads the view.
    const auto hall = screen();
    return hall && hall->isViewLoaded() ? hall->view()->window() : nullptr;
}

std::shared_ptr<kit::OfferWall> OfferWallLauncher::makeWall(const char* network, kit::Value identifiers)
{
    auto wall = kit::OfferWall::create(network, std::move(identifiers));
    // weak_from_this only yields a live reference when the launcher is owned by a shared_ptr,
    // which create ensures.
    wall->setDelegate(weak_from_this());
    return wall;
}

void OfferWallLauncher::openYouMi()
{
    kit::AdNetworks::shared().configure(kYouMi, dictionary({{"appId", setting(AdNetworkSetting::YoumiAppId)},
                                                            {"appSecret", setting(AdNetworkSetting::YoumiAppSecret)}}));
    const auto wall = makeWall(kYouMi);
    wall->setUserId(userId_);
    wall->setOption("pointsEnabled", true);
    wall->setOption("inAppStore", false);
    wall->setOption("wallEnabled", true);
    // This wall presents from the covering controller and is given the hall's window for
    // full-screen use; the window is null before the hall's view loads.
    wall->setFullScreenWindow(hallWindow());
    wall->present(coveringController());
}

void OfferWallLauncher::openDianRu()
{
    kit::AdNetworks::shared().configure(kDianRu, dictionary({{"applicationKey", setting(AdNetworkSetting::DianruAppKey)},
                                                             {"channel", kChannel}}));
    // No user id is set on this wall; the delegate methods below are what supply a key and a user
    // id to a wall that asks for them.
    makeWall(kDianRu)->present(screen());
}

void OfferWallLauncher::openDuoMeng()
{
    // Its identifiers go to the wall itself instead of to the shared registry.
    const auto wall = makeWall(kDuoMeng, dictionary({{"publisherId", setting(AdNetworkSetting::DuomengPublisherId)}}));
    wall->setUserId(userId_);
    wall->present(screen());
}

void OfferWallLauncher::openYiJiFen()
{
    kit::AdNetworks::shared().configure(kYiJiFen,
                                        dictionary({{"appKey", setting(AdNetworkSetting::YijifenAppKey)},
                                                    {"userAppId", setting(AdNetworkSetting::YijifenUserAppId)},
                                                    {"developerId", setting(AdNetworkSetting::YijifenDeveloperId)},
                                                    {"channel", kChannel},
                                                    {"coopInfo", userId_}}));
    // The starting score is requested before the wall is made and presented.
    kit::AdNetworks::shared().requestStartingScore(kYiJiFen);
    const auto wall = makeWall(kYiJiFen);
    wall->setUserId(userId_);
    wall->present(screen(), kit::Animated::Yes);
}

void OfferWallLauncher::openLiMei()
{
    const kit::Value userInfo = dictionary({{"accountname", userId_}});
    const auto wall = makeWall(kLiMei, dictionary({{"adUnitId", setting(AdNetworkSetting::LimeiAdUnitId)},
                                                   {"adUnitType", kLimeiAdUnitType},
                                                   {"userInfo", userInfo}}));
    // The same user dictionary goes both into the identifiers and onto the wall as an option.
    wall->setOption("userAttribute", userInfo);
    wall->setUserId(userId_);
    const auto covering = coveringController();
    // Shown inside the covering controller's view; with the hall gone, the view passed is null.
    wall->showInView(covering ? covering->view() : nullptr);
}

void OfferWallLauncher::openWanPu()
{
    kit::AdNetworks::shared().configure(kWanPu, dictionary({{"appId", setting(AdNetworkSetting::WanpuAppId)},
                                                            {"channel", kChannel},
                                                            {"userId", userId_}}));
    // Observers are refreshed before the wall opens.
    observeWanPuNotifications();
    const auto wall = makeWall(kWanPu);
    wall->setUserId(userId_);
    wall->present(coveringController());
}

void OfferWallLauncher::openMiDi()
{
    kit::AdNetworks::shared().configure(kMiDi, dictionary({{"publisherId", setting(AdNetworkSetting::MidiPublisherId)},
                                                           {"appSecret", setting(AdNetworkSetting::MidiAppSecret)}}));
    const auto wall = makeWall(kMiDi);
    wall->present(screen());
    wall->setUserId(userId_);
}

void OfferWallLauncher::openAiPu()
{
    const auto wall = makeWall(kAiPu, dictionary({{"siteId", setting(AdNetworkSetting::AipuSiteId)},
                                                  {"siteKey", setting(AdNetworkSetting::AipuSiteKey)},
                                                  {"mediaId", setting(AdNetworkSetting::AipuMediaId)},
                                                  {"sandbox", false}}));
    wall->setUserId(userId_);
    wall->present(screen());
}

void OfferWallLauncher::openAiDe()
{
    // Made once and reused on later opens, so its identifiers keep the setting read the first
    // time; only the user id and the option are set again.
    if (!cachedWallController_)
        cachedWallController_ = makeWall(kAiDe, dictionary({{"publisherId", setting(AdNetworkSetting::AidePublisherId)}}));
    cachedWallController_->setUserId(userId_);
    cachedWallController_->setOption("inAppStore", false);
    cachedWallController_->present(screen());
}

void OfferWallLauncher::openChuKong()
{
    kit::AdNetworks::shared().configure(kChuKong, dictionary({{"key", setting(AdNetworkSetting::ChukongKey)}}));
    const auto wall = makeWall(kChuKong);
    wall->setUserId(userId_);
    wall->setOption("scale", kChukongWallScale);
    wall->present(screen());
}

void OfferWallLauncher::openAnWo()
{
    kit::Value keywords = kit::Value::list();
    keywords.append(userId_);
    const auto wall = makeWall(kAnWo, dictionary({{"publisherId", setting(AdNetworkSetting::AnwoPublisherId)}}));
    wall->setOption("keywords", keywords);
    // A failed presentation only asks the wall for its last error.
    if (!wall->present(screen()))
        wall->fetchLastError();
}

void OfferWallLauncher::openQuMi()
{
    kit::AdNetworks::shared().configure(kQuMi, dictionary({{"appId", setting(AdNetworkSetting::QumiAppId)},
                                                           {"secretKey", setting(AdNetworkSetting::QumiSecretKey)},
                                                           {"appChannel", kQumiAppChannel}}));
    // Held in a member so the wall outlives this call; each open replaces the previous wall.
    heldWall_ = makeWall(kQuMi);
    heldWall_->setUserId(userId_);
    heldWall_->setOption("statusBarHidden", false);
    heldWall_->setOption("autoFetchPoints", false);
    heldWall_->present(screen());
}

// The task hall hears when the client has connected and when its wall was
// closed, and has nothing to do at either; it observes each once, however
// often the wall opens.
void OfferWallLauncher::observeWanPuNotifications()
{
    const auto hall = screen();
    // With the hall gone nothing is observed, and the wall still opens.
    if (!hall)
        return;
    auto& center = kit::NotificationCenter::defaultCenter();
    for (const char* name : {kit::AdNetworks::kConnectedNotification, kit::AdNetworks::kWallClosedNotification}) {
        center.removeObserver(hall.get(), name);
        center.addObserver(hall, name, [](const kit::Notification&) {});
    }
}

std::string OfferWallLauncher::offerWallApplicationKey(kit::OfferWall& wall)
{
    // Only one network's wall receives a key from here; every other wall gets an empty string.
    return wall.network() == kDianRu ? setting(AdNetworkSetting::DianruAppKey) : std::string();
}

std::string OfferWallLauncher::offerWallUserId(kit::OfferWall&)
{
    // The id read at the last showJFQ.
    return userId_;
}

std::shared_ptr<kit::ViewController> OfferWallLauncher::offerWallViewController(kit::OfferWall&)
{
    // Walls that ask for a controller are given the hall itself, or null once it is gone.
    return screen();
}
