/*
 * Builds the task hall's featured cards from a fixed table of six templates and the flags of a
 * reply body. featuredCardsForFlags walks the table in order and keeps each template whose flag
 * reads 1. It turns each kept template into an immutable Guise through create, calling the
 * template's page builder at that moment, so the page uses the host setting current then. Every
 * card carries the same bean text, and its icon is loaded at the main screen's scale.
 */
#include "TaskHall/Guise.h"

#include "Base/AppConfig.h"
#include "UI/Screen.h"

#include <array>

namespace {

// Only an integer reading of exactly 1 shows a card; 0, 2 or an absent flag all skip it.
constexpr int kShownFlagValue = 1;

// One card of the application's own set. The page is built from a host
// setting at the moment the card is made, so a changed setting takes effect
// at the next reply.
struct CardTemplate {
    const char* flag;
    const char* iconName;
    const char* title;
    const char* subTitle;
    const char* content;
    std::string (*page)();
    const char* buttonTitle;
};

std::string noPage()
{
    // The two cards that use this keep an empty page, which is what sends their detail button to
    // its title-based action.
    return {};
}

std::string shoppingPage()
{
    return "http://" + AppConfig::shoppingSiteHost() + "/?zomarvik";
}

std::string surveyPage()
{
    return "http://" + AppConfig::surveySiteHost() + "/jq/3628635.aspx";
}

std::string advertisementPage()
{
    return "http://" + AppConfig::webSiteHost() + "/ios_ad.html";
}

std::string socialPage()
{
    return "http://" + AppConfig::socialSiteHost() + "/";
}

// The table order is the order of the returned list. The two local cards take their titles from
// Guise's constants, so the detail screen's match by title stays in step with them.
const std::array<CardTemplate, 6> kCards = {{
    {"Ad", "ad", "网购返利", "淘宝购物，赚取金豆奖励",
     "通过zoMarvik购买淘宝店中任何产品，待商品确认收货后即可领取3000金豆奖励。", shoppingPage, "我要购物"},
    {"Dc", "dc", "问卷调查", "参与各种问卷调查，赚金豆奖励",
     "参与zoMarvik每日问卷调查，简单填写，即可赚取3000金豆奖励，每日都有新问卷哦，请及时参与。", surveyPage,
     "我要参与"},
    {"Fl", "fl", "欣赏广告", "看最新潮流广告，赚金豆奖励",
     "看广告也能赚金豆?是的\n每天可看一次广告,停留5秒后，即可赚取3000金豆奖励，连续7天欣赏广告，赚取的金豆会更多。",
     advertisementPage, "我要看广告"},
    {"Qd", "qd", Guise::kApprenticeTitle, "收徒弟，教徒弟，带徒弟一起赚金豆",
     "想赚更多的金豆？经营学徒无疑是最佳方式。\n招学徒，如果学徒赚取更多金豆，他的身价就会上升，你也可以相应赚取更多金豆"
     "奖励；但是如果学徒不给力的，他的身价就会一直不动，想要把你的金豆回到账上，只能靠系统收回。",
     noPage, "我要收徒"},
    {"Sd", "sd", Guise::kSignInTitle, "每日签到赚取金豆奖励，连续签到奖励更多",
     "点击我要签到，完成每日签到任务，获取3000金豆！", noPage, "我要签到"},
    {"Xt", "xt", "晒单有奖", "晒晒兑换的奖品，赚取金豆奖励",
     "把兑换过的奖品，拍照并分享到微博、微信、QQ空间等网站，并@zoMarvik，一经确认将奖励3000金豆。", socialPage,
     "我要晒单"},
}};

}

std::shared_ptr<Guise> Guise::create(std::shared_ptr<const kit::Image> iconImg, std::string titleStr,
                                     std::string subTitleStr, std::string subContentStr, std::string jindouCountStr,
                                     std::string urlStr, std::string btnStr)
{
    return std::make_shared<Guise>(std::move(iconImg), std::move(titleStr), std::move(subTitleStr),
                                   std::move(subContentStr), std::move(jindouCountStr), std::move(urlStr),
                                   std::move(btnStr));
}

Guise::Guise(std::shared_ptr<const kit::Image> iconImg, std::string titleStr, std::string subTitleStr,
             std::string subContentStr, std::string jindouCountStr, std::string urlStr, std::string btnStr)
    : iconImg_(std::move(iconImg))
    , titleStr_(std::move(titleStr))
    , subTitleStr_(std::move(subTitleStr))
    , subContentStr_(std::move(subContentStr))
    , jindouCountStr_(std::move(jindouCountStr))
    , url_(std::move(urlStr))
    , buttonStr_(std::move(btnStr))
{
}

std::vector<std::shared_ptr<Guise>> Guise::featuredCardsForFlags(const kit::Value& body)
{
    std::vector<std::shared_ptr<Guise>> cards;
    if (!body.isDictionary())
        return cards;
    // Read once per call and used for every icon.
    const double scale = kit::Screen::main().scale();
    for (const CardTemplate& card : kCards) {
        // Example: a body of {"Ad": 1, "Sd": "1", "Xt": 0} yields the "Ad" card and then the "Sd"
        // card; the other three flags are absent and read 0.
        if (body[card.flag].intValue() != kShownFlagValue)
            continue;
        cards.push_back(create(kit::Image::named(card.iconName, scale), card.title, card.subTitle, card.content,
                               kBeanText, card.page(), card.buttonTitle));
    }
    return cards;
}
