/*
 * Scripts replies that repeat for each request the tabs make as they are built and first shown,
 * and sets the two settings that keep the disclaimers away. It then builds the tab bar under a
 * fresh root navigation in the window and pumps until idle.
 */
#include "support/Application/TabBarTest.h"

#include "Base/MyUserDefault.h"
#include "support/Wire/AwardReplies.h"

void TabBarTest::answerTheTabsQuietly(const std::vector<kit::Value>& prizes, long long balance)
{
    // replyAlways answers every time, so building the tabs again for another case gets the same
    // replies.
    service.replyAlways("QuenmoorUI", "SpecalMission", R"({"flag":1,"body":{},"jf":[{"name":"有米"}]})");
    service.replyAlways("QuenmoorUI", "GetApps1",
                        R"({"flag":1,"body":{"Apps":[{"AppId":1,"MissionState":1}],"CurPage":1,"MaxPage":1}})");
    service.replyAlways("AwardUI", "GetAwardList", AwardReplies::awardPage({.awards = prizes, .bean = balance}));
    service.replyAlways("MyCenterUI", "GetUserInfo", AwardReplies::userInfo(balance));
    // The share-to-earn list asks for its first page as it is built.
    service.replyAlways("ActivityUI", "GetShareReward", R"({"flag":1,"body":{"MaxPage":0,"Shares":[]}})");
    auto& settings = MyUserDefault::standardUserDefaults();
    settings.setIsShowDutyView(1);
    settings.setActiveCenterDutyShow(1);
}

void TabBarTest::launchTabBar()
{
    tabBar = RVViewController::create();
    tabBar->setViews();
    root = RvNavigationController::create(tabBar);
    root->showAsRootOf(window);
    env.runUntilIdle();
}
