/*
 * Drives ShareTableView and its ShareFeed on a test screen against a scripted service. Page
 * replies are built from Entry descriptions, and replies are held, released, timed out or answered
 * with unreadable text. The tests check rows, cell layout, cell reuse, paging, the share sheet,
 * share rewards, praises and the loading animation. ShareTableViewTest puts the list straight on a
 * root screen, where the feed reports only through callbacks. ShareOnCentreTest opens the list
 * inside ActivityCenterViewController, which turns those reports into toasts and alerts.
 */
#include "ActivityCentre/ShareTableView.h"

#include "ActivityCentre/ActivityCenterViewController.h"
#include "ActivityCentre/ShareFeed.h"
#include "Base/MyUserDefault.h"
#include "Foundation/UserDefaults.h"
#include "Graphics/Image.h"
#include "Presentation/ActionNotice.h"
#include "Presentation/LoadingView.h"
#include "Presentation/MarvikLabel.h"
#include "Presentation/NetPrompt.h"
#include "Presentation/SDWebCacheCategory.h"
#include "Presentation/StatusBar.h"
#include "Services/SocialSharing.h"
#include "UI/AlertView.h"
#include "UI/Label.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "Wire/ServiceRequest.h"
#include "support/Application/ScreenPixels.h"
#include "support/Application/ScreenTest.h"
#include "support/Wire/ActivityCentreReplies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// Module and method names the scripted service matches requests against.
constexpr const char* kModule = "ActivityUI";
constexpr const char* kPage = "GetShareReward";
constexpr const char* kReward = "GetShareRewardGold";
constexpr const char* kPraise = "PutShareRewardUp";
// The timestamp every built entry carries, so each cell shows the same date text.
constexpr long long kMarch7 = 1394123400;

// Describes one entry of a page reply. praises and pictures are raw JSON fragments pasted into the
// reply, so the quotes in "\"3\"" make PraiseNum a text. taskGold gives one task per value.
struct Entry {
    int id = 1;
    std::string praises = "\"3\"";
    int isPra = 0;
    std::string pictures = "[]";
    std::vector<int> taskGold = {10, 8};
    std::string content = "春季读书月开始啦";
};

std::string entryJson(const Entry& entry)
{
    std::string tasks = "[";
    for (std::size_t index = 0; index < entry.taskGold.size(); ++index) {
        // Task IDs are entry.id*100 + index, so entry 15's tasks are 1500 and 1501, the numbers
        // behind the mark key "15_1500" checked below.
        tasks += (index ? "," : "") + std::string(R"({"ShareId":)") + std::to_string(entry.id * 100 + index) +
                 R"(,"Glod":)" + std::to_string(entry.taskGold[index]) + R"(,"IsShare":0})";
    }
    tasks += "]";
    return R"({"ShareId":)" + std::to_string(entry.id) + R"(,"Content":")" + entry.content +
           R"(","Content2":"【导语】","Url":"http://127.0.0.1/s/)" + std::to_string(entry.id) + R"(","PraiseNum":)" +
           entry.praises + R"(,"Time":)" + std::to_string(kMarch7) + R"(,"IsPra":)" + std::to_string(entry.isPra) +
           R"(,"Pic":)" + entry.pictures + R"(,"ShareList":)" + tasks + "}";
}

std::string pageReply(int maxPage, const std::vector<Entry>& entries)
{
    std::string shares = "[";
    for (std::size_t index = 0; index < entries.size(); ++index)
        shares += (index ? "," : "") + entryJson(entries[index]);
    // Every reply says CurPage 1; the list is expected to track the page itself rather than read
    // it from the reply.
    return R"({"flag":1,"body":{"CurPage":1,"MaxPage":)" + std::to_string(maxPage) + R"(,"Shares":)" + shares + "]}}";
}

// Entries with consecutive IDs from first, all other fields at their defaults.
std::vector<Entry> entries(int first, int count)
{
    std::vector<Entry> made;
    for (int id = first; id < first + count; ++id)
        made.push_back(Entry{.id = id});
    return made;
}

// Rows that differ from their neighbours: texts of one to four lines' worth,
// a picture on every odd row (of varied proportions), praise counts of
// their own; only the first row is praised, and it has a picture.
std::vector<Entry> variedEntries(int count)
{
    std::vector<Entry> made;
    for (int row = 0; row < count; ++row) {
        // Row r has r*7 praises, so a reused cell showing another row's count is caught; only row
        // 0 has IsPra 1.
        Entry entry{.id = row + 1, .praises = "\"" + std::to_string(row * 7) + "\"", .isPra = row == 0 ? 1 : 0};
        if (row % 2 == 1 || row == 0) {
            // The picture height is 150 + (r mod 5)*60, from 150 up to 390, all at width 580, so
            // pictured rows differ in height.
            entry.pictures = R"([{"Url":"http://pics/)" + std::to_string(row) + R"(.png","Width":580,"Height":)" +
                             std::to_string(150 + row % 5 * 60) + "}]";
        }
        entry.content.clear();
        // Row r repeats the sentence (r mod 4)*3 + 1 times: 1, 4, 7 or 10 parts, each carrying the
        // row number so texts never repeat.
        for (int part = 0; part <= row % 4 * 3; ++part)
            entry.content += "第" + std::to_string(row) + "条春季读书月开始啦";
        made.push_back(entry);
    }
    return made;
}

// A fling's travel in one frame.
constexpr double kFlingStepPoints = 60;

class ShareTableViewTest : public ScreenTest {
protected:
    // Signs in as "sid-5", which page requests must carry as sid, and connects every share
    // platform so that the sheet can offer all of them.
    ShareTableViewTest()
    {
        signIn("sid-5");
        auto& sharing = kit::SocialSharing::shared();
        sharing.connectSinaWeibo("3921700954", "secret", "http://sns.whalecloud.com/sina2/callback");
        sharing.connectTencentWeibo("801307650", "secret", "http://www.zomarvik.com");
        sharing.connectQZone("100424468", "secret");
        sharing.connectQQ("100424468");
        sharing.connectWeChatSession("wxd930ea5d5a258f4f");
        sharing.connectWeChatTimeline("wxd930ea5d5a258f4f");
    }
    // Releases every held reply so that none arrives after the test's objects are gone.
    ~ShareTableViewTest() override { service.releaseAll(); }

    // The list on the screen that holds it, with its feed, which the test keeps
    // as the screen would, and page 1 asked for; what the feed tells goes to
    // `told`.
    std::shared_ptr<ShareTableView> open(ShareFeed::Told told = {})
    {
        // The list sits below a 64-point top bar and leaves 51 points at the bottom.
        const double top = 64;
        auto list = ShareTableView::create({0, top, kit::Screen::main().bounds().width(),
                                            kit::Screen::main().bounds().height() - top - 51});
        root->view()->addSubview(list);
        // The test keeps the feed in a member, as the holding screen would, since nothing else
        // here owns it.
        feed = ShareFeed::create(list, std::make_shared<ScreenRequests>(), root, std::move(told));
        // The screen that holds the list opens the share sheet of a share tap.
        list->setOnShare([weak = std::weak_ptr<ShareFeed>(feed)](int row) {
            if (const auto shown = weak.lock())
                shown->openShareSheet(row);
        });
        return list;
    }

    bool waitForPage(const std::shared_ptr<ShareTableView>& list, std::size_t requests = 1)
    {
        // Waits until the service has seen `requests` page requests in all and then until the list
        // has stopped requesting, so the reply has been applied.
        return waitForRequests(kModule, kPage, requests) && env.runUntil([&] { return !list->isRequesting(); });
    }

    std::shared_ptr<ShareCell> cell(const std::shared_ptr<ShareTableView>& list, int row)
    {
        // Runs pending work first so that rows laid out by the last change have cells.
        env.runUntilIdle();
        return list->visibleCell(row);
    }

    static std::vector<std::string> sheetTitles()
    {
        std::vector<std::string> titles;
        for (const auto& item : kit::SocialSharing::shared().shareSheetItems())
            titles.push_back(item.title);
        return titles;
    }

    // The loading view counts as showing while it has an animation view.
    static bool loading() { return LoadingView::showLoadingView().animationView() != nullptr; }

    // Pictures arrive, fades and row animations end.
    void settle()
    {
        env.runUntilIdle();
        // One second of fake time lets timed fades and row animations finish between two drains of
        // pending work.
        env.fastForwardBy(1);
        env.runUntilIdle();
    }

    // Moves the list to `offset` as a frame of a fling does and lays it out.
    void scrollTo(ShareTableView& list, double offset)
    {
        // Clamped to the range a real scroll can reach, so a frame past the end stops at the
        // bottom.
        list.setContentOffset({0, std::clamp(offset, 0.0, bottomOf(list))});
        window->layoutIfNeeded();
    }

    static double bottomOf(ShareTableView& list)
    {
        // Zero when the content is shorter than the list, so scrolling never goes negative.
        return std::max(0.0, list.contentSize().height - list.bounds().height());
    }

    std::shared_ptr<kit::ViewController> root = std::make_shared<kit::ViewController>();
    std::shared_ptr<kit::NavigationController> navigation = show(root);
    std::shared_ptr<ShareFeed> feed;
};

// The share list on its page of the activity centre, which shows what the
// list's feed tells: toasts and the praise alert.
class ShareOnCentreTest : public ShareTableViewTest {
protected:
    ShareOnCentreTest()
    {
        // Turning both duty flags on lets the centre open without its first-run prompts, which
        // these tests assume do not show.
        auto& settings = MyUserDefault::standardUserDefaults();
        settings.setActiveCenterDutyShow(kit::Value(1));
        settings.setShareCenterDutyShow(kit::Value(1));
        // The centre's other lists always get a reply, so they never hold requests or the loading
        // view while a test runs.
        service.replyAlways(kModule, "GetActList", ActivityCentreReplies::activityList({}));
        service.replyAlways(kModule, "GetShowOrderList",
                            R"({"flag":1,"body":{"Uid":"0","MaxPage":1,"CurNum":1,"ShowNum":0,"Shines":[]}})");
    }

    std::shared_ptr<ShareTableView> open()
    {
        centre = ActivityCenterViewController::create();
        navigation = show(centre);
        // The feed is the centre's own, so calls on feed go through the same object that shows
        // toasts and alerts.
        feed = centre->shareFeed();
        touch.tap(buttonShowing(ActivityCenterViewController::kShareTab));
        // Switching to the share tab is animated; the wait lets the list appear before the test
        // uses it.
        touch.wait(1);
        return centre->shareTableView();
    }

    std::shared_ptr<ActivityCenterViewController> centre;
};

// Every picture address answers a picture of its own size.
class ShareTableViewPicturesTest : public ShareTableViewTest {
protected:
    ShareTableViewPicturesTest()
    {
        // Any address fetches the same 58x30 blue picture, so pictures load without a network and
        // render the same every time.
        SDWebCacheCategory::setFetcher([](const std::string&) -> std::optional<kit::Bytes> {
            return kit::Image::withColor(kit::Color::rgb(40, 80, 220))->scaledTo({58, 30})->pngData();
        });
    }
    // The fetcher is global, so it is reset before the next test runs.
    ~ShareTableViewPicturesTest() override { SDWebCacheCategory::setFetcher({}); }
};

TEST_F(ShareTableViewTest, PageOneShowsEachEntryWithItsDateTextPictureAndButtons)
{
    // Three entries: a numeric praise count, a picture with zero size, and a 580x290 picture.
    service.reply(kModule, kPage,
                  pageReply(1, {Entry{.id = 15, .praises = "12"},
                                Entry{.id = 16, .pictures = R"([{"Url":"http://127.0.0.1:1/p.png","Width":0,"Height":0}])"},
                                Entry{.id = 17, .pictures = R"([{"Url":"http://127.0.0.1:1/q.png","Width":580,"Height":290}])"}}));
    const auto list = open();
    ASSERT_TRUE(waitForPage(list));

    // The first request asks for page 1, carries the session ID, and includes a random number.
    EXPECT_EQ(lastParams(kModule, kPage)["PageNum"], kit::Value(1));
    EXPECT_EQ(lastParams(kModule, kPage)["sid"], kit::Value("sid-5"));
    EXPECT_TRUE(lastParams(kModule, kPage)["randNum"].isNumber());
    EXPECT_FALSE(loading());
    ASSERT_EQ(list->numberOfRowsInSection(0), 3);

    const auto first = cell(list, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->dateLab()->text(), "03月07日");
    EXPECT_EQ(first->contentLab()->text(), "春季读书月开始啦");
    EXPECT_EQ(first->praiseBtn()->title(kit::ControlState::Normal), "12") << "a number of praises shows as text";
    // Layout rule: with no picture, the buttons start 17 points below the text, and the cell ends
    // 8 points below the praise button.
    EXPECT_DOUBLE_EQ(first->praiseBtn()->frame().minY(), first->contentLab()->frame().maxY() + 17)
        << "without a picture the buttons sit 17 points under the text";
    // The share button sits at the left margin of 15 plus half of the 290-point picture width,
    // less half a point.
    EXPECT_DOUBLE_EQ(first->shareBtn()->frame().minX(), 15 + 145 - 0.5);
    EXPECT_DOUBLE_EQ(first->getShareCellHeight(), first->praiseBtn()->frame().maxY() + 8);

    const auto square = cell(list, 1);
    ASSERT_TRUE(square);
    EXPECT_DOUBLE_EQ(square->pictureView()->frame().width(), 290);
    // A picture with zero width and height is shown as a 290x290 square.
    EXPECT_DOUBLE_EQ(square->pictureView()->frame().height(), 290) << "no proportion: a square";
    // The table's row heights must be the heights the cells compute, or rows would overlap or
    // leave gaps.
    for (const auto& [row, shown] : {std::pair{0, first}, std::pair{1, square}}) {
        EXPECT_DOUBLE_EQ(list->rectForRowAtIndexPath(kit::IndexPath::indexPathForRowInSection(row, 0)).height(),
                         shown->getShareCellHeight())
            << "row " << row << ": the list's height is the cell's";
    }
    const auto scaled = cell(list, 2);
    // The third row may be below the visible area on small screens, so its check runs only when it
    // has a cell.
    if (scaled) {
        EXPECT_DOUBLE_EQ(scaled->pictureView()->frame().height(), 145);
    }
}

TEST_F(ShareTableViewTest, FlingingDownAndBackThroughManyRowsMakesFewMoreCellsThanShow)
{
    // 120 rows of varied height make a table far taller than the screen, so scrolling has to reuse
    // cells.
    service.reply(kModule, kPage, pageReply(1, variedEntries(120)));
    const auto list = open();
    ASSERT_TRUE(waitForPage(list));
    settle();

    std::set<std::shared_ptr<kit::TableViewCell>> made;
    std::size_t mostShown = 0;
    const auto frame = [&](double offset) {
        scrollTo(*list, offset);
        const auto cells = list->visibleCells();
        mostShown = std::max(mostShown, cells.size());
        made.insert(cells.begin(), cells.end());
    };
    // Down in 60-point frames to the bottom, back up the same way, then one last frame at the top.
    for (double offset = 0; offset < bottomOf(*list); offset += kFlingStepPoints)
        frame(offset);
    for (double offset = bottomOf(*list); offset > 0; offset -= kFlingStepPoints)
        frame(offset);
    frame(0);

    ASSERT_EQ(list->numberOfRowsInSection(0), 120);
    // Allowing four cells beyond the most shown at once covers rows entering and leaving within a
    // frame; more would mean cells are not being reused.
    EXPECT_LE(made.size(), mostShown + 4) << "cells made for " << mostShown << " shown at most";
}

TEST_F(ShareTableViewPicturesTest, ACellScrolledOffShowsItsNewRowAsAFreshCellShowsIt)
{
    const std::vector<Entry> rows = variedEntries(40);
    service.reply(kModule, kPage, pageReply(1, rows));
    const auto list = open();
    ASSERT_TRUE(waitForPage(list));
    settle();
    // Row 0 is the one praised, pictured row, so its cell must drop both states when reused for a
    // plain row.
    const auto praisedCell = cell(list, 0);
    ASSERT_TRUE(praisedCell);
    ASSERT_TRUE(ShareCell::showsPraised(*praisedCell->praiseBtn()));
    ASSERT_FALSE(praisedCell->pictureView()->isHidden());

    // Down, a frame at a time, until the praised row's cell shows another row.
    std::optional<kit::IndexPath> shown;
    // Stops at the first frame at which the table reports the old row 0 cell at some other index
    // path.
    for (double offset = kFlingStepPoints; offset < bottomOf(*list); offset += kFlingStepPoints) {
        scrollTo(*list, offset);
        shown = list->indexPathForCell(*praisedCell);
        if (shown && shown->row() != 0)
            break;
    }
    ASSERT_TRUE(shown && shown->row() != 0) << "the cell of the praised row came back for another row";
    const int row = shown->row();
    const Entry& entry = rows[std::size_t(row)];
    // Lets the new row's picture load before the cell's contents are compared.
    settle();
    EXPECT_EQ(praisedCell->contentLab()->text(), entry.content);
    EXPECT_EQ(praisedCell->praiseBtn()->title(kit::ControlState::Normal), std::to_string(row * 7));
    EXPECT_FALSE(ShareCell::showsPraised(*praisedCell->praiseBtn())) << "row " << row << " is not praised";
    EXPECT_EQ(praisedCell->pictureView()->isHidden(), entry.pictures == "[]");
    // The buttons' tags are what taps use to find their row, so a stale tag would act on the wrong
    // entry.
    EXPECT_EQ(praisedCell->praiseBtn()->tag(), row);
    EXPECT_EQ(praisedCell->shareBtn()->tag(), row);
    EXPECT_DOUBLE_EQ(praisedCell->getShareCellHeight(),
                     list->rectForRowAtIndexPath(kit::IndexPath::indexPathForRowInSection(row, 0)).height());

    // The screen the scrolled list shows, against a fresh list put straight there.
    const kit::Point offset = list->contentOffset();
    const kit::Bytes scrolled = renderPNG();
    // The old list is removed so that only the fresh one draws; the fresh one makes the second
    // page request.
    list->removeFromSuperview();
    service.reply(kModule, kPage, pageReply(1, rows));
    const auto fresh = open();
    ASSERT_TRUE(waitForPage(fresh, 2));
    settle();
    // The fresh list is moved to the same offset, so both renders show the same rows.
    fresh->setContentOffset(offset);
    settle();
    EXPECT_EQ(renderPNG(), scrolled) << "reused cells draw their rows as fresh cells do";
}

TEST_F(ShareTableViewTest, TheEndOfTheRowsAsksForTheNextPageUntilMaxPage)
{
    // MaxPage 2 with five entries on page 1.
    service.reply(kModule, kPage, pageReply(2, entries(1, 5)));
    const auto list = open();
    ASSERT_TRUE(waitForPage(list));
    env.runUntilIdle();

    service.reply(kModule, kPage, pageReply(2, entries(6, 2)));
    // Resting at the very bottom is what triggers the next page.
    list->setContentOffset({0, list->contentSize().height - list->bounds().height()});
    list->scrollViewDidEndDecelerating(*list);
    // The footer shows while the next page is being fetched and hides once it comes.
    EXPECT_FALSE(list->footer()->isHidden());
    ASSERT_TRUE(waitForPage(list, 2));
    EXPECT_EQ(lastParams(kModule, kPage)["PageNum"], kit::Value(2));
    EXPECT_EQ(list->numberOfRowsInSection(0), 7);
    EXPECT_TRUE(list->footer()->isHidden());

    env.runUntilIdle();
    list->setContentOffset({0, list->contentSize().height - list->bounds().height()});
    list->scrollViewDidEndDecelerating(*list);
    env.runUntilIdle();
    // After page 2 of MaxPage 2, reaching the end again sends no request.
    EXPECT_EQ(service.requestsFor(kModule, kPage).size(), 2u) << "page 3 is beyond MaxPage";

    service.reply(kModule, kPage, pageReply(1, entries(20, 1)));
    // A reload keeps the seven rows until page 1's reply replaces them with its single entry.
    feed->loadFromFirstPage();
    EXPECT_EQ(list->numberOfRowsInSection(0), 7) << "the rows stay until page 1 comes";
    ASSERT_TRUE(waitForPage(list, 3));
    EXPECT_EQ(lastParams(kModule, kPage)["PageNum"], kit::Value(1));
    EXPECT_EQ(list->numberOfRowsInSection(0), 1);
}

TEST_F(ShareTableViewTest, ALateOrStalePageShowsEachEntryOnce)
{
    service.reply(kModule, kPage, pageReply(3, entries(1, 5)));
    const auto list = open();
    ASSERT_TRUE(waitForPage(list));
    env.runUntilIdle();
    auto toTheEnd = [&] {
        list->setContentOffset({0, list->contentSize().height - list->bounds().height()});
        list->scrollViewDidEndDecelerating(*list);
    };

    // Page 2 times out and goes again; the resend's reply is taken, the
    // first request's late reply adds nothing.
    const auto late = service.replyHeld(kModule, kPage, pageReply(3, entries(6, 2)));
    toTheEnd();
    ASSERT_TRUE(waitForRequests(kModule, kPage, 2));
    service.reply(kModule, kPage, pageReply(3, entries(6, 2)));
    env.fastForwardBy(10);
    ASSERT_TRUE(waitForPage(list, 3));
    // Requests so far are page 1, page 2 and page 2 resent; the third is checked to be page 2.
    EXPECT_EQ(service.paramsFor(kModule, kPage)[2]["PageNum"], kit::Value(2));
    EXPECT_EQ(list->numberOfRowsInSection(0), 7);
    // The held reply now arrives late and must not add rows 6 and 7 a second time.
    late->release();
    ASSERT_TRUE(waitForRepliesToArrive());
    EXPECT_EQ(list->numberOfRowsInSection(0), 7) << "the late reply of page 2";

    // A page asked for before a reload is stale once page 1 is asked for again.
    env.runUntilIdle();
    // Page 3 is asked for and its reply held; then the reload asks for page 1, which answers with
    // entries 1 to 3.
    const auto stale = service.replyHeld(kModule, kPage, pageReply(3, entries(8, 2)));
    toTheEnd();
    ASSERT_TRUE(waitForRequests(kModule, kPage, 4));
    EXPECT_EQ(service.paramsFor(kModule, kPage)[3]["PageNum"], kit::Value(3));
    service.reply(kModule, kPage, pageReply(3, entries(1, 3)));
    feed->loadFromFirstPage();
    ASSERT_TRUE(waitForPage(list, 5));
    EXPECT_EQ(list->numberOfRowsInSection(0), 3);
    stale->release();
    ASSERT_TRUE(waitForRepliesToArrive());
    EXPECT_EQ(list->numberOfRowsInSection(0), 3) << "the reply of page 3 asked for before the reload";
    std::vector<int> ids;
    for (const auto& entry : list->allShares())
        ids.push_back(entry["ShareId"].intValue());
    // Only the reload's entries remain after the stale page 3 reply arrives.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(list->isRequesting());
}

TEST_F(ShareTableViewTest, EveryOutcomeOfThePageRequestClearsTheRequestFlag)
{
    enum class Kind { Json, NotJson, Dropped };
    struct Row {
        const char* what;
        std::string reply;
        Kind kind;
    };
    // A refusal, an empty page, a reply that is not JSON and a dropped connection must each end
    // the request, hide the loading view and footer, and leave the table empty.
    const std::vector<Row> rows = {
        {"refused", R"({"flag":2,"message":-1003})", Kind::Json},
        {"no entries", R"({"flag":1,"body":{"MaxPage":0,"Shares":[]}})", Kind::Json},
        {"not JSON", "<html>busy</html>", Kind::NotJson},
        {"a dropped connection", "", Kind::Dropped},
    };
    std::size_t requests = 0;
    std::shared_ptr<ShareTableView> list;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.kind == Kind::NotJson)
            service.replyNotJSON(kModule, kPage, row.reply);
        else if (row.kind == Kind::Dropped)
            service.replyDroppingConnection(kModule, kPage);
        else
            service.reply(kModule, kPage, row.reply);
        // The first row opens the list, which asks for page 1 itself; later rows reload through
        // the feed.
        if (!list)
            list = open();
        else
            feed->loadFromFirstPage();
        ASSERT_TRUE(waitForPage(list, ++requests));
        EXPECT_FALSE(loading());
        EXPECT_TRUE(list->footer()->isHidden());
        EXPECT_EQ(list->numberOfRowsInSection(0), 0);
    }
}

TEST_F(ShareTableViewTest, ThreeTimeOutsInARowSendTwiceThenTheNetworkAlertAsksAgain)
{
    std::vector<std::shared_ptr<ScriptedServer::Hold>> holds;
    // Three held replies, one for each send, so every send waits until it times out.
    for (int attempt = 0; attempt < 3; ++attempt)
        holds.push_back(service.replyHeld(kModule, kPage, pageReply(1, entries(1, 1))));
    const auto list = open();
    // Each attempt waits for its request, sees the list requesting, then fast-forwards 10 seconds
    // so that it times out.
    for (std::size_t attempt = 1; attempt <= 3; ++attempt) {
        ASSERT_TRUE(waitForRequests(kModule, kPage, attempt));
        EXPECT_TRUE(list->isRequesting());
        env.fastForwardBy(10);
        env.runUntilIdle();
    }
    // Three sends in all, the first and two more, and then the list gives up.
    EXPECT_EQ(service.requestsFor(kModule, kPage).size(), 3u);
    EXPECT_FALSE(list->isRequesting());
    EXPECT_FALSE(loading());
    ASSERT_TRUE(alertShowing(NetPrompt::kTitle, NetPrompt::kMessage));

    service.reply(kModule, kPage, pageReply(1, entries(1, 2)));
    // The alert's button asks for page 1 again, which now gets an immediate reply as a fourth
    // request.
    ASSERT_TRUE(tapAlertButton(NetPrompt::kButtonTitle));
    ASSERT_TRUE(waitForPage(list, 4));
    EXPECT_FALSE(NetPrompt::isInit());
    EXPECT_EQ(list->numberOfRowsInSection(0), 2);
    for (const auto& hold : holds)
        hold->release();
}

TEST_F(ShareTableViewTest, TheFeedTellsItsScreenWhatHappenedInOrderAndShowsNothingItself)
{
    // Entry 15 has one task worth 10; entry 16 is already praised.
    service.reply(kModule, kPage, pageReply(1, {Entry{.id = 15, .taskGold = {10}}, Entry{.id = 16, .isPra = 1}}));
    std::vector<std::string> told;
    // The callbacks only record what they are told, so their order can be compared at the end.
    const auto list = open({
        .shareRewarded = [&](int gold) { told.push_back("shared +" + std::to_string(gold)); },
        .alreadyPraised = [&] { told.push_back("praised before"); },
        .praiseRewarded = [&](int gold) { told.push_back("praise paid +" + std::to_string(gold)); },
        .answerUnknown = [&] { told.push_back("answer unknown"); },
    });
    ASSERT_TRUE(waitForPage(list));

    service.reply(kModule, kReward, R"({"flag":1,"body":{"Gold":10}})");
    touch.tap(cell(list, 0)->shareBtn());
    // Chooses the first sheet item directly, as a user's choice would.
    kit::SocialSharing::shared().chooseShareSheetItem(0);
    ASSERT_TRUE(waitForRequests(kModule, kReward));
    ASSERT_TRUE(env.runUntil([&] { return told.size() == 1; }));

    // Tapping the already-praised row sends nothing and reports "praised before"; the next tap
    // praises row 0 and is paid 5.
    touch.tap(cell(list, 1)->praiseBtn());
    service.reply(kModule, kPraise, R"({"flag":1,"body":{"Status":0,"Gold":5}})");
    touch.tap(cell(list, 0)->praiseBtn());
    ASSERT_TRUE(waitForRequests(kModule, kPraise));
    ASSERT_TRUE(env.runUntil([&] { return told.size() == 3; }));

    // A reward reply that cannot be read is reported as an unknown answer, not as a failure.
    service.replyNotJSON(kModule, kReward, "<html>busy</html>");
    touch.tap(cell(list, 0)->shareBtn());
    kit::SocialSharing::shared().chooseShareSheetItem(0);
    ASSERT_TRUE(waitForRequests(kModule, kReward, 2));
    ASSERT_TRUE(env.runUntil([&] { return told.size() == 4; }));

    EXPECT_EQ(told, (std::vector<std::string>{"shared +10", "praised before", "praise paid +5", "answer unknown"}));
    // Without the centre, nothing is shown on screen: the feed only reports.
    EXPECT_FALSE(kit::AlertView::visibleAlert()) << "the screen shows the alerts";
    EXPECT_FALSE(StatusBar::sharedView()->isShowing()) << "and the toasts";
}

TEST_F(ShareOnCentreTest, ASuccessfulShareIsRewardedAndMarksItsPlatform)
{
    service.reply(kModule, kPage, pageReply(1, {Entry{.id = 15, .taskGold = {10, 8}}}));
    const auto list = open();
    ASSERT_TRUE(waitForPage(list));

    touch.tap(cell(list, 0)->shareBtn());
    ASSERT_TRUE(kit::SocialSharing::shared().isShareSheetShowing());
    EXPECT_EQ(sheetTitles(), (std::vector<std::string>{"+10", "+8"}));
    const auto sheet = kit::SocialSharing::shared().shareSheetView();
    ASSERT_TRUE(sheet) << "the sheet shows over the screen that holds the list";
    // The sheet is added to the window, not to the list's screen, so it also covers the tab bar.
    EXPECT_EQ(sheet->superview(), window) << "over the whole screen, a tab bar included";

    service.reply(kModule, kReward, R"({"flag":1,"body":{"Gold":10}})");
    touch.tap(sheet->itemButtons()[0]);
    ASSERT_TRUE(waitForRequests(kModule, kReward));
    const kit::Value sent = lastParams(kModule, kReward);
    EXPECT_EQ(sent["Shid"], kit::Value(15));
    // Shid is the entry ID as a number; ShareId is the task ID 1500 as text; Sign is computed from
    // the session, entry and task.
    EXPECT_EQ(sent["ShareId"], kit::Value("1500"));
    EXPECT_EQ(sent["Sign"], kit::Value(ActivityUI::shareRewardSign("sid-5", "15", "1500")));
    EXPECT_TRUE(sent["timeRan"].isNumber());
    ASSERT_TRUE(env.runUntil([] { return toastShows(ActivityCenterViewController::kSharedToast); }));
    EXPECT_EQ(StatusBar::sharedView()->coinLabel()->text(), "+10");
    // The platform's mark key "15_1500" is set to 1 only after the reward reply, so the sheet can
    // title that task as shared.
    EXPECT_EQ(kit::UserDefaults::standardUserDefaults().objectForKey("15_1500"), kit::Value(1));
    EXPECT_EQ(kit::SocialSharing::shared().calls().back().arguments["platform"], kit::Value(1));
    EXPECT_FALSE(sheet->superview()) << "choosing a platform closes the sheet";

    touch.tap(cell(list, 0)->shareBtn());
    // The first task now shows as shared, while the second keeps its "+8".
    EXPECT_EQ(sheetTitles(), (std::vector<std::string>{"已分享", "+8"})) << "the mark shows the next time";
}

TEST_F(ShareOnCentreTest, ScriptedShareStatesDecideWhetherTheRewardIsAskedFor)
{
    struct Row {
        const char* what;
        kit::ShareState state;
        const char* reply;
        std::size_t rewardRequests;
        bool toast;
        bool marked;
    };
    // rewardRequests counts all reward requests so far, so the later rows expect 1 and then 2. A
    // cancel or a failure sends none. A refusal sends one but neither toasts nor marks. A reward
    // of 0 still toasts and marks.
    const std::vector<Row> rows = {
        {"cancelled", kit::ShareState::Cancel, nullptr, 0, false, false},
        {"failed", kit::ShareState::Fail, nullptr, 0, false, false},
        {"refused by the service", kit::ShareState::Success, R"({"flag":2,"message":-1002})", 1, false, false},
        {"rewarded with nothing", kit::ShareState::Success, R"({"flag":1,"body":{"Gold":0}})", 2, true, true},
    };
    service.reply(kModule, kPage, pageReply(1, {Entry{.id = 15, .taskGold = {10}}}));
    const auto list = open();
    ASSERT_TRUE(waitForPage(list));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The sharing service is told how the next share ends before the sheet item is chosen.
        kit::SocialSharing::shared().setShareResult(row.state);
        if (row.reply)
            service.reply(kModule, kReward, row.reply);
        touch.tap(cell(list, 0)->shareBtn());
        kit::SocialSharing::shared().chooseShareSheetItem(0);
        if (row.reply) {
            ASSERT_TRUE(waitForRequests(kModule, kReward, row.rewardRequests));
            // Waits until the scripted reply has been taken, so the checks below see its effect.
            ASSERT_TRUE(env.runUntil([&] { return service.pendingReplies(kModule, kReward) == 0; }));
        }
        if (row.toast) {
            ASSERT_TRUE(env.runUntil([] { return toastShows(ActivityCenterViewController::kSharedToast); }));
        }
        // Runs pending work twice so that work posted while handling the reply also runs before
        // the checks.
        env.runUntilIdle();
        env.runUntilIdle();
        EXPECT_EQ(service.requestsFor(kModule, kReward).size(), row.rewardRequests);
        EXPECT_EQ(toastShows(ActivityCenterViewController::kSharedToast), row.toast);
        EXPECT_EQ(kit::UserDefaults::standardUserDefaults().objectForKey("15_1500").intValue() == 1, row.marked);
    }
    // A zero reward still shows the toast, but without a "+0" coin text.
    EXPECT_FALSE(labelShowing("+0")) << "a reward of nothing shows no coin text";
}

TEST_F(ShareOnCentreTest, AShareRewardOrPraiseIsTheSameRequestUntilTheServiceSaysHowItEnded)
{
    service.reply(kModule, kPage, pageReply(1, {Entry{.id = 15, .taskGold = {10, 8}}}));
    const auto list = open();
    ASSERT_TRUE(waitForPage(list));
    // Collects the RequestToken sent with each request of one method, in order.
    const auto tokensOf = [&](const char* method) {
        std::vector<kit::Value> tokens;
        for (const kit::Value& sent : service.paramsFor(kModule, method))
            tokens.push_back(sent["RequestToken"]);
        return tokens;
    };
    // Each write is answered in turn by a reply that could not be read
    // (nullptr), a refusal and a payment.
    constexpr const char* kUnreadable = nullptr;
    constexpr const char* kRefusal = R"({"flag":2,"message":-1002})";
    // A null reply scripts a body that is not JSON; any other text is the reply as given.
    const auto script = [&](const char* method, const char* reply) {
        if (!reply)
            service.replyNotJSON(kModule, method, "<html>busy</html>");
        else
            service.reply(kModule, method, reply);
    };

    const auto share = [&](int platform, const char* reply) {
        script(kReward, reply);
        const auto sent = service.requestsFor(kModule, kReward).size();
        touch.tap(cell(list, 0)->shareBtn());
        kit::SocialSharing::shared().chooseShareSheetItem(platform);
        ASSERT_TRUE(waitForRequests(kModule, kReward, sent + 1));
    };
    // Share 0, unreadable: the outcome is unknown, so nothing is marked and the next try must
    // reuse its token.
    share(0, kUnreadable);
    ASSERT_TRUE(env.runUntil([] { return toastShows(ActionNotice::kUnknownText); }));
    EXPECT_FALSE(kit::UserDefaults::standardUserDefaults().objectForKey("15_1500")) << "not marked shared";
    // The toast has to disappear before the next one can be waited for.
    env.fastForwardBy(StatusBar::kShowSeconds);
    // Share 1 reuses the token and is refused. Share 2, on the other platform, is paid 8. Share 3,
    // on the first platform again, must use a new token, since the refusal was a definite end.
    share(0, kRefusal);
    // The other platform's reward, paid, shows once the refusal before it came.
    share(1, R"({"flag":1,"body":{"Gold":8}})");
    ASSERT_TRUE(env.runUntil([] { return toastShows(ActivityCenterViewController::kSharedToast); }));
    env.fastForwardBy(StatusBar::kShowSeconds);
    share(0, R"({"flag":1,"body":{"Gold":10}})");
    ASSERT_TRUE(env.runUntil([] { return toastShows(ActivityCenterViewController::kSharedToast); }));
    env.fastForwardBy(StatusBar::kShowSeconds);
    const auto shares = tokensOf(kReward);
    EXPECT_FALSE(shares[0].stringValue().empty());
    EXPECT_EQ(shares[1], shares[0]) << "an unreadable reply told nothing";
    EXPECT_NE(shares[3], shares[1]) << "after a refusal, a new request";

    const auto praise = [&](const char* reply) {
        script(kPraise, reply);
        // The page as the service still has it: not praised.
        const auto pages = service.requestsFor(kModule, kPage).size();
        // Every praise starts from a fresh page that shows the entry unpraised, so each tap sends
        // a praise.
        service.reply(kModule, kPage, pageReply(1, {Entry{.id = 15, .taskGold = {10}}}));
        feed->loadFromFirstPage();
        ASSERT_TRUE(waitForPage(list, pages + 1));
        const auto sent = service.requestsFor(kModule, kPraise).size();
        touch.tap(cell(list, 0)->praiseBtn());
        ASSERT_TRUE(waitForRequests(kModule, kPraise, sent + 1));
        ASSERT_TRUE(env.runUntil([&] { return !loading(); }));
    };
    // Praise 1 is unreadable; praise 2 keeps its token and is refused; praise 3 must use a new
    // one.
    praise(kUnreadable);
    EXPECT_TRUE(toastShows(ActionNotice::kUnknownText));
    // An unknown outcome leaves IsPra at 0 from the page reply.
    EXPECT_EQ(list->allShares()[0]["IsPra"], kit::Value(0)) << "not marked praised";
    env.fastForwardBy(StatusBar::kShowSeconds);
    praise(kRefusal);
    praise(R"({"flag":1,"body":{"Status":1,"Gold":0}})");
    const auto praises = tokensOf(kPraise);
    EXPECT_FALSE(praises[0].stringValue().empty());
    EXPECT_EQ(praises[1], praises[0]) << "an unreadable reply told nothing";
    EXPECT_NE(praises[2], praises[1]) << "after a refusal, a new request";
}

TEST_F(ShareOnCentreTest, PraiseShowsAtOnceAndItsAlertsComeInOrder)
{
    service.reply(kModule, kPage, pageReply(1, {Entry{.id = 15, .praises = "\"3\""}, Entry{.id = 16}}));
    const auto list = open();
    ASSERT_TRUE(waitForPage(list));
    // The praise reply is held, so the state while it is in flight can be checked.
    const auto praised = service.replyHeld(kModule, kPraise, R"({"flag":1,"body":{"Status":0,"Gold":5}})");

    const auto button = cell(list, 0)->praiseBtn();
    touch.tap(button);
    // The count and the praised look change at the tap, before any reply: 3 becomes 4.
    EXPECT_EQ(button->title(kit::ControlState::Normal), "4");
    EXPECT_TRUE(ShareCell::showsPraised(*button));
    ASSERT_TRUE(waitForRequests(kModule, kPraise));
    const kit::Value sent = lastParams(kModule, kPraise);
    EXPECT_EQ(sent["Shid"], kit::Value(15));
    EXPECT_EQ(sent["Sign"], kit::Value(ActivityUI::praiseSign("sid-5", "15")));
    EXPECT_TRUE(loading());

    // A second tap while the first is in flight shows the already-praised alert and sends nothing
    // more.
    touch.tap(button);
    ASSERT_TRUE(alertShowing(ActivityCenterViewController::kPraiseAlertTitle, ActivityCenterViewController::kAlreadyPraisedMessage))
        << "a praise still on its way: the button shows it already";
    EXPECT_EQ(service.requestsFor(kModule, kPraise).size(), 1u);

    praised->release();
    ASSERT_TRUE(env.runUntil([&] { return !loading(); })) << "the praise's reply stops the animation";
    // The reward alert queues behind the alert that is already showing instead of replacing it.
    EXPECT_EQ(kit::AlertView::waitingAlerts().size(), 1u);
    EXPECT_EQ(list->allShares()[0]["IsPra"], kit::Value("1"));
    EXPECT_EQ(list->allShares()[0]["PraiseNum"], kit::Value("4"));
    ASSERT_TRUE(alertShowing(ActivityCenterViewController::kPraiseAlertTitle, ActivityCenterViewController::kAlreadyPraisedMessage))
        << "the reward waits for the alert in front";

    // Dismissing the front alert brings up the reward of 5; choosing share from it opens the sheet
    // of the same entry.
    ASSERT_TRUE(tapAlertButton(ActivityCenterViewController::kEnoughTitle));
    touch.wait(1);
    ASSERT_TRUE(alertShowing(ActivityCenterViewController::kPraiseAlertTitle, "通过点赞获取5 金豆奖励，分享内容可获取更多金豆奖励"));
    EXPECT_FALSE(kit::SocialSharing::shared().isShareSheetShowing());
    ASSERT_TRUE(tapAlertButton(ActivityCenterViewController::kShareTitle));
    touch.wait(1);
    ASSERT_TRUE(kit::SocialSharing::shared().isShareSheetShowing());
    EXPECT_EQ(sheetTitles(), (std::vector<std::string>{"+10", "+8"})) << "the sheet of the praised row";
}

TEST_F(ShareOnCentreTest, AnEntryPraisedBeforeOffersTheSheetInsteadOfAPraise)
{
    service.reply(kModule, kPage, pageReply(1, {Entry{.id = 15, .isPra = 1}, Entry{.id = 16, .isPra = 2}}));
    const auto list = open();
    ASSERT_TRUE(waitForPage(list));
    EXPECT_TRUE(ShareCell::showsPraised(*cell(list, 0)->praiseBtn()));

    // An IsPra of 2 is neither 0 nor 1, so the tap does nothing at all.
    touch.tap(cell(list, 1)->praiseBtn());
    env.runUntilIdle();
    EXPECT_FALSE(kit::AlertView::visibleAlert()) << "neither praised nor unpraised: nothing happens";

    // An entry already praised in the page offers the share sheet from its alert and sends no
    // praise request.
    touch.tap(cell(list, 0)->praiseBtn());
    ASSERT_TRUE(alertShowing(ActivityCenterViewController::kPraiseAlertTitle, ActivityCenterViewController::kAlreadyPraisedMessage));
    ASSERT_TRUE(tapAlertButton(ActivityCenterViewController::kShareTitle));
    touch.wait(1);
    ASSERT_TRUE(kit::SocialSharing::shared().isShareSheetShowing());
    EXPECT_TRUE(service.requestsFor(kModule, kPraise).empty());
}


TEST_F(ShareOnCentreTest, APraiseLeavesItsButtonAsItWasOnlyWhenItsOutcomeIsUnknown)
{
    struct Row {
        const char* what;
        // The praise's reply; nullptr for one that cannot be read.
        const char* reply;
        bool staysPraised;
        const char* count;
    };
    // An unreadable reply puts the button back to unpraised with its count 3. A refusal and a
    // success both leave it praised with its count 4.
    const std::vector<Row> rows = {
        {"unknown", nullptr, false, "3"},
        {"refused", R"({"flag":2,"message":-1002})", true, "4"},
        {"done", R"({"flag":1,"body":{"Status":1,"Gold":0}})", true, "4"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto pages = service.requestsFor(kModule, kPage).size();
        service.reply(kModule, kPage, pageReply(1, {Entry{.id = 15, .praises = "\"3\""}, Entry{.id = 16}}));
        // Each row opens a new list on a fresh page with the entry unpraised; the old list is
        // removed at the end of the row.
        const auto list = open();
        ASSERT_TRUE(waitForPage(list, pages + 1));
        if (row.reply)
            service.reply(kModule, kPraise, row.reply);
        else
            service.replyNotJSON(kModule, kPraise, "<html>busy</html>");
        const auto praises = service.requestsFor(kModule, kPraise).size();

        touch.tap(cell(list, 0)->praiseBtn());
        ASSERT_TRUE(waitForRequests(kModule, kPraise, praises + 1));
        ASSERT_TRUE(env.runUntil([&] { return !loading(); }));
        touch.wait(1);
        // The cell is fetched again after the wait, so the check sees the button as the list last
        // drew it.
        const auto button = cell(list, 0)->praiseBtn();
        EXPECT_EQ(ShareCell::showsPraised(*button), row.staysPraised);
        EXPECT_EQ(button->title(kit::ControlState::Normal), row.count);
        EXPECT_EQ(toastShows(ActionNotice::kUnknownText), !row.reply);
        env.fastForwardBy(StatusBar::kShowSeconds);
        list->removeFromSuperview();
    }
}

TEST_F(ShareOnCentreTest, APraiseWhoseOutcomeIsUnknownIsTriedAgainByTheSameTapUnderItsToken)
{
    service.reply(kModule, kPage, pageReply(1, {Entry{.id = 15, .praises = "\"3\""}, Entry{.id = 16}}));
    const auto list = open();
    ASSERT_TRUE(waitForPage(list));
    service.replyNotJSON(kModule, kPraise, "<html>busy</html>");
    touch.tap(cell(list, 0)->praiseBtn());
    ASSERT_TRUE(waitForRequests(kModule, kPraise));
    ASSERT_TRUE(env.runUntil([] { return toastShows(ActionNotice::kUnknownText); }));
    env.fastForwardBy(StatusBar::kShowSeconds);

    // The retry is scripted to succeed, paying 5.
    service.reply(kModule, kPraise, R"({"flag":1,"body":{"Status":0,"Gold":5}})");
    touch.tap(cell(list, 0)->praiseBtn());
    // After an unknown outcome the button shows unpraised, so the tap praises again instead of
    // alerting.
    EXPECT_FALSE(kit::AlertView::visibleAlert()) << "the praise goes again, no alert says it was made";
    ASSERT_TRUE(waitForRequests(kModule, kPraise, 2));
    const auto sent = service.paramsFor(kModule, kPraise);
    EXPECT_FALSE(sent[0]["RequestToken"].stringValue().empty());
    // The retry carries the first try's token, so the service can treat both as one action.
    EXPECT_EQ(sent[1]["RequestToken"], sent[0]["RequestToken"]) << "the same action as the first tap";
    ASSERT_TRUE(env.runUntil([&] { return !loading(); }));
    ASSERT_TRUE(alertShowing(ActivityCenterViewController::kPraiseAlertTitle, "通过点赞获取5 金豆奖励，分享内容可获取更多金豆奖励"));
    const auto button = cell(list, 0)->praiseBtn();
    EXPECT_TRUE(ShareCell::showsPraised(*button));
    EXPECT_EQ(button->title(kit::ControlState::Normal), "4");
    EXPECT_EQ(list->allShares()[0]["IsPra"], kit::Value("1"));
}

// What comes to an end while a praise waits for its reply: another list of
// the centre, a page of the share list itself, or another praise, whose own
// claim on the animation is held meanwhile and let go as it ends.
enum class OtherEnd { BoardPageTaken, DailyListGivesUp, BoardGivesUp, NextSharePageTaken, AnotherPraiseAnswered };

struct PraiseWhileRow {
    const char* name;
    OtherEnd end;
};

class PraiseAnimationTest : public ShareOnCentreTest, public ::testing::WithParamInterface<PraiseWhileRow> {
protected:
    // The centre's daily list and board, which share the loading animation with praises.
    static constexpr const char* kDaily = "GetActList";
    static constexpr const char* kBoard = "GetShowOrderList";
    // The row of the other praise, and of the praise the test follows.
    static constexpr int kOtherPraisedRow = 3;
    // Entries 15 to 19 give rows 0 to 4; row 4 is the praise the test follows and row 3 is the
    // other praise.
    static constexpr int kPraisedRow = 4;
    // Far fewer of the animation's pixels than a render shows of it.
    static constexpr std::size_t kDrawnPixels = 20;

    // The replies of the lists, before the centre opens.
    void script(OtherEnd end)
    {
        switch (end) {
        case OtherEnd::BoardPageTaken:
            // The board's only reply is held, so the board is requesting until the test releases
            // it.
            held_.push_back(service.replyHeld(kModule, kBoard, kEmptyBoard));
            break;
        case OtherEnd::DailyListGivesUp:
        case OtherEnd::BoardGivesUp:
            // Three held replies that cannot be used, one per send, so the list keeps timing out
            // until it gives up.
            for (int send = 0; send < 3; ++send)
                held_.push_back(service.replyHeld(kModule, end == OtherEnd::BoardGivesUp ? kBoard : kDaily, "{}"));
            break;
        case OtherEnd::NextSharePageTaken:
        case OtherEnd::AnotherPraiseAnswered:
            break;
        }
        // MaxPage 2 only for the next-page case, so that scrolling to the end asks for page 2,
        // whose reply is held.
        service.reply(kModule, kPage, pageReply(end == OtherEnd::NextSharePageTaken ? 2 : 1, entries(15, 5)));
        if (end == OtherEnd::NextSharePageTaken)
            held_.push_back(service.replyHeld(kModule, kPage, pageReply(2, entries(20, 2))));
    }

    // Brings the other end up to the moment before it comes: its request
    // under way, at most a few seconds from its last time-out.
    void bringNear(OtherEnd end, const std::shared_ptr<ShareTableView>& list)
    {
        switch (end) {
        case OtherEnd::BoardPageTaken:
            ASSERT_TRUE(waitForRequests(kModule, kBoard));
            return;
        case OtherEnd::DailyListGivesUp:
        case OtherEnd::BoardGivesUp:
            for (std::size_t send = 1; send <= 3; ++send) {
                ASSERT_TRUE(waitForRequests(kModule, end == OtherEnd::BoardGivesUp ? kBoard : kDaily, send));
                // The first two sends run to their full time-out; the third stops halfway, so its
                // end is half a time-out away.
                env.fastForwardBy(ServiceRequest::kTimeOutSeconds / (send < 3 ? 1 : 2));
            }
            return;
        case OtherEnd::NextSharePageTaken:
            ASSERT_TRUE(waitForRequests(kModule, kPage, 2));
            return;
        case OtherEnd::AnotherPraiseAnswered:
            held_.push_back(service.replyHeld(kModule, kPraise, R"({"flag":1,"body":{"Status":1,"Gold":0}})"));
            // The other praise is sent on row 3 with its reply held, claiming the animation before
            // the followed praise does.
            touch.tap(cell(list, kOtherPraisedRow)->praiseBtn());
            ASSERT_TRUE(waitForRequests(kModule, kPraise));
            return;
        }
    }

    // The other list's end comes, while the praise's own time-out is still
    // ahead.
    void letItEnd(OtherEnd end, const std::shared_ptr<ShareTableView>& list)
    {
        switch (end) {
        case OtherEnd::BoardPageTaken:
            held_.front()->release();
            // The held board page is the only one held in this case, hence the front.
            ASSERT_TRUE(env.runUntil([&] { return !centre->showPostsFeed()->board().isRequesting(); }));
            return;
        case OtherEnd::DailyListGivesUp:
            // Just past the third send's remaining half time-out, so the list gives up while the
            // praise is still waiting.
            env.fastForwardBy(ServiceRequest::kTimeOutSeconds / 2 + 1);
            ASSERT_FALSE(centre->takePartFeed()->list().isRequesting()) << "the daily list gave up";
            return;
        case OtherEnd::BoardGivesUp:
            env.fastForwardBy(ServiceRequest::kTimeOutSeconds / 2 + 1);
            ASSERT_FALSE(centre->showPostsFeed()->board().isRequesting()) << "the board gave up";
            return;
        case OtherEnd::NextSharePageTaken:
            held_.back()->release();
            // Entries 20 and 21 of page 2 bring the rows to 7.
            ASSERT_TRUE(env.runUntil([&] { return list->numberOfRowsInSection(0) == 7; }));
            return;
        case OtherEnd::AnotherPraiseAnswered:
            held_.back()->release();
            // Row 3's entry turns praised once its held reply arrives.
            ASSERT_TRUE(env.runUntil([&] { return list->allShares()[kOtherPraisedRow]["IsPra"] == kit::Value("1"); }));
            return;
        }
    }

    static constexpr const char* kEmptyBoard =
        R"({"flag":1,"body":{"Uid":"0","MaxPage":1,"CurNum":1,"ShowNum":0,"Shines":[]}})";
    std::vector<std::shared_ptr<ScriptedServer::Hold>> held_;
};

TEST_P(PraiseAnimationTest, APraisesAnimationStaysDrawnUntilItsReplyWhateverEndsMeanwhile)
{
    const OtherEnd end = GetParam().end;
    script(end);
    const auto list = open();
    ASSERT_TRUE(waitForPage(list));
    // The list comes to rest at its end, where the praised row shows.
    list->setContentOffset({0, bottomOf(*list)});
    list->scrollViewDidEndDecelerating(*list);
    bringNear(end, list);
    settle();

    const auto praised = service.replyHeld(kModule, kPraise, R"({"flag":1,"body":{"Status":1,"Gold":0}})");
    const auto praisesBefore = service.requestsFor(kModule, kPraise).size();
    touch.tap(cell(list, kPraisedRow)->praiseBtn());
    ASSERT_TRUE(waitForRequests(kModule, kPraise, praisesBefore + 1));
    settle();
    // The animation counts as drawn when its pixels on screen exceed the threshold.
    EXPECT_GT(ScreenPixels::loadingAnimationInk(), kDrawnPixels) << "the praise is on its way";

    letItEnd(end, list);
    settle();
    // The other request's end must not remove the animation that the pending praise still needs.
    EXPECT_GT(ScreenPixels::loadingAnimationInk(), kDrawnPixels) << "the praise is still on its way";

    praised->release();
    ASSERT_TRUE(env.runUntil([&] { return list->allShares()[kPraisedRow]["IsPra"] == kit::Value("1"); }));
    settle();
    EXPECT_FALSE(loading()) << "the praise's reply ends its animation";
    // After the last claim ends, none of the animation's pixels remain.
    EXPECT_EQ(ScreenPixels::loadingAnimationInk(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    WhileAPraiseWaits, PraiseAnimationTest,
    ::testing::Values(PraiseWhileRow{"TheBoardsPageIsTaken", OtherEnd::BoardPageTaken},
                      PraiseWhileRow{"TheDailyListGivesUp", OtherEnd::DailyListGivesUp},
                      PraiseWhileRow{"TheBoardGivesUp", OtherEnd::BoardGivesUp},
                      PraiseWhileRow{"TheShareListsNextPageIsTaken", OtherEnd::NextSharePageTaken},
                      PraiseWhileRow{"AnotherPraiseIsAnswered", OtherEnd::AnotherPraiseAnswered}),
    [](const ::testing::TestParamInfo<PraiseWhileRow>& info) { return std::string(info.param.name); });

}
