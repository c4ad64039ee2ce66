#include "AppTaskFixture.h"

#include "Application/MyUserDefault.h"
#include "Application/NetPrompt.h"
#include "Foundation/NotificationCenter.h"
#include "LB_Utilities/LoadingView.h"
#include "LB_Utilities/StatusBar.h"
#include "TaskHall/GameGroup.h"
#include "TaskHall/TaskAppSubCell.h"
#include "TaskHall/TaskTableView.h"
#include "TaskHall/TaskViewController.h"
#include "TaskHall/UploadViewController.h"
#include "UI/Application.h"
#include "UI/NavigationController.h"
#include "UI/StoreProductViewController.h"
#include "UI/Window.h"

#include <string>
#include <vector>

namespace {

using kit::IndexPath;

constexpr const char* kModule = "QuenmoorUI";
constexpr const char* kScheme = "taskapp";
constexpr int kAppId = 4711;
// The sign-in digest of app 4711 on the test's day, 15 November 2023 in Beijing.
constexpr const char* kSign = "508eac38fc9613ed66fd6b1130f67dc7";
// Longer than the first opening's delay and the scroll that reveals the rows.
constexpr double kOpeningSeconds = 0.5;

// The task hall of the first tab, loaded with the app tasks a test gives; the
// tasks sit in one section (no featured cards, no walls).
class TaskHallAppTaskTest : public AppTaskFixture {
protected:
    TaskHallAppTaskTest()
    {
        NetPrompt::resetNetAlertNil();
        navigation->showAsRootOf(window);
        env.runUntilIdle();
    }

    ~TaskHallAppTaskTest() override
    {
        LoadingView::showLoadingView().actViewStopAnimation();
        NetPrompt::resetNetAlertNil();
    }

    static std::string specialReply() { return R"({"flag":1,"body":{"Mz":0,"Hd":0},"jf":[]})"; }

    static std::string appsReply(const std::vector<kit::Value>& apps, int appOpen)
    {
        kit::Value list = kit::Value::list();
        for (const auto& task : apps) {
            list.append(task);
        }
        kit::Value body = kit::Value::dictionary();
        body.set("Apps", list);
        body.set("AppOpen", appOpen);
        body.set("MaxNum", int(apps.size()));
        body.set("CurPage", 1);
        body.set("MaxPage", 1);
        kit::Value reply = kit::Value::dictionary();
        reply.set("flag", 1);
        reply.set("body", body);
        return reply.jsonText();
    }

    void waitUntilLoaded()
    {
        ASSERT_TRUE(env.runUntil([&] { return !screen->isRequesting(); }));
        env.runUntilIdle();
    }

    // The first login, answered with these tasks.
    void load(const std::vector<kit::Value>& apps, int appOpen = 0)
    {
        service.reply(kModule, "SpecalMission", specialReply());
        service.reply(kModule, "GetApps1", appsReply(apps, appOpen));
        kit::NotificationCenter::defaultCenter().post("requestToSpecialMisson");
        waitUntilLoaded();
    }

    TaskTableView& table() { return *screen->tableView(); }

    std::shared_ptr<kit::TableViewCell> cellAt(int row)
    {
        const IndexPath path = IndexPath::indexPathForRowInSection(row, 0);
        table().scrollToRowAtIndexPath(path, kit::TableViewScrollPosition::None, kit::Animated::No);
        env.runUntilIdle();
        return table().cellForRowAtIndexPath(path);
    }

    void tapRow(int row)
    {
        const auto cell = cellAt(row);
        ASSERT_NE(cell, nullptr) << "row " << row;
        touch.tap(cell);
        env.runUntilIdle();
    }

    // Opens the task whose head row is `row`.
    void openTask(int row)
    {
        tapRow(row);
        env.fastForwardBy(kOpeningSeconds);
    }

    std::shared_ptr<kit::Button> installButtonAt(int row)
    {
        const auto cell = std::dynamic_pointer_cast<TaskAppSubCell>(cellAt(row));
        return cell ? cell->installBtn() : nullptr;
    }

    void tapInstall(int row)
    {
        const auto button = installButtonAt(row);
        ASSERT_NE(button, nullptr) << "no install row at " << row;
        touch.tap(button);
        env.runUntilIdle();
    }

    // The user leaves for the opened application for `seconds` and comes back.
    void stayInTheTaskApplication(double seconds)
    {
        kit::Application::shared().enterBackground();
        env.fastForwardBy(seconds);
        kit::Application::shared().enterForeground();
        env.runUntilIdle();
    }

    static kit::Value signInTask(const std::string& urlJump = "", const std::string& urlVerify = "")
    {
        kit::Value task = appTask(kAppId, kScheme, 1, 5, 0, {2, 1});
        task.set("UrlJump", urlJump);
        task.set("UrlVerify", urlVerify);
        return task;
    }

    MyUserDefault& settings = MyUserDefault::standardUserDefaults();
    std::shared_ptr<kit::Window> window = env.makeKeyWindow();
    std::shared_ptr<TaskViewController> screen = TaskViewController::create();
    std::shared_ptr<kit::NavigationController> navigation = kit::NavigationController::create(screen);
};

// Row 0 is the task's head row; opened with two steps and no description,
// rows 1 and 2 are its steps and row 3 its install row.
constexpr int kInstallRow = 3;

TEST_F(TaskHallAppTaskTest, AnInstallTapOffersTheStoreSheetAndSendsOneReportAndBothTrackingRequests)
{
    const std::string jump = service.baseURL() + "?c=Track&m=Jump";
    const std::string verify = service.baseURL() + "?c=Track&m=Verify";
    kit::Value task = signInTask(jump, verify);
    task.set("AppUrl", "https://itunes.apple.com/cn/app/task/id123456?mt=8");
    load({task});
    openTask(0);
    ASSERT_EQ(installButtonAt(kInstallRow)->currentTitle(), "安装/打开");

    tapInstall(kInstallRow);
    env.fastForwardBy(kit::ViewController::kPresentationSeconds);

    const auto sheet = std::dynamic_pointer_cast<kit::StoreProductViewController>(navigation->presentedViewController());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->requestedItemIdentifier(), "123456");
    waitForRequests(kModule, "Appdown", 1);
    waitForRequests("Track", "Jump", 1);
    waitForRequests("Track", "Verify", 1);
    EXPECT_EQ(service.requestCount(), 2u + 3u);
    const kit::Value report = service.paramsFor(kModule, "Appdown").front();
    EXPECT_EQ(report["sid"], kit::Value(kSid));
    EXPECT_EQ(report["Tid"], kit::Value(kAppId));
    EXPECT_EQ(report["Status"], kit::Value("0"));
    EXPECT_EQ(service.requestsFor("Track", "Jump").front().body, "PARAM=(null)");
    EXPECT_TRUE(kit::Application::shared().openedURLs().empty());

    touch.tap(sheet->cancelButton());
    env.fastForwardBy(kit::ViewController::kPresentationSeconds);
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
}

TEST_F(TaskHallAppTaskTest, TheBrowserGetsTheAddressWhenTheServiceSaysSoAndEmptyTrackingAddressesAreSkipped)
{
    const std::string verify = service.baseURL() + "?c=Track&m=Verify";
    kit::Value task = signInTask("", verify);
    task.set("AppUrl", "www.example.com/task/id4711?from=hall");
    load({task}, 1);
    openTask(0);

    tapInstall(kInstallRow);

    EXPECT_EQ(kit::Application::shared().openedURLs(),
              std::vector<std::string>{"http://www.example.com/task/id4711?from=hall"});
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
    waitForRequests(kModule, "Appdown", 1);
    waitForRequests("Track", "Verify", 1);
    EXPECT_EQ(service.requestCount(), 2u + 2u);
}

TEST_F(TaskHallAppTaskTest, TheSignInButtonShowsOnlyOnceTheTaskApplicationIsInstalled)
{
    load({signInTask()});
    openTask(0);
    EXPECT_EQ(installButtonAt(kInstallRow)->currentTitle(), "安装/打开");

    // The user installs the application elsewhere and comes back.
    kit::Application::shared().addInstalledScheme(kScheme);
    stayInTheTaskApplication(5);

    EXPECT_EQ(installButtonAt(kInstallRow)->currentTitle(), "签到 +5金豆");
}

TEST_F(TaskHallAppTaskTest, TwentyNineSecondsOnlyReloadThirtySignInAndAnAcceptedSignInReloadsFromPageOne)
{
    kit::Application::shared().addInstalledScheme(kScheme);
    load({signInTask()});
    openTask(0);

    tapInstall(kInstallRow);
    EXPECT_EQ(kit::Application::shared().openedURLs(), std::vector<std::string>{"taskapp://"});
    EXPECT_TRUE(settings.getIsOpenApp());

    stayInTheTaskApplication(29);
    EXPECT_EQ(settings.getAppSchemesTime(kScheme), kit::Value(29));
    EXPECT_TRUE(service.requestsFor(kModule, "SetSign").empty());

    service.reply(kModule, "SetSign", R"({"flag":1,"body":{}})");
    service.reply(kModule, "SpecalMission", specialReply());
    service.reply(kModule, "GetApps1", appsReply({signInTask()}, 0));
    stayInTheTaskApplication(1);
    waitForRequests(kModule, "SetSign", 1);
    const kit::Value signIn = service.paramsFor(kModule, "SetSign").front();
    EXPECT_EQ(signIn["AppId"], kit::Value("4711"));
    EXPECT_EQ(signIn["sid"], kit::Value(kSid));
    EXPECT_EQ(signIn["Sign"], kit::Value(kSign));

    waitForRequests(kModule, "GetApps1", 2);
    EXPECT_EQ(service.paramsFor(kModule, "GetApps1").back()["PageNum"], kit::Value("1"));
    // The reload came a round trip after the sign-in: a sign-in sent at 29
    // seconds would have reached the service by now.
    EXPECT_EQ(service.requestsFor(kModule, "SetSign").size(), 1u);
}

TEST_F(TaskHallAppTaskTest, ThreeMinutesInTheTaskApplicationStoreAHundredSeconds)
{
    kit::Application::shared().addInstalledScheme(kScheme);
    load({signInTask()});
    openTask(0);
    tapInstall(kInstallRow);

    service.reply(kModule, "SetSign", R"({"flag":2,"message":-3})");
    stayInTheTaskApplication(180);

    EXPECT_EQ(settings.getAppSchemesTime(kScheme), kit::Value(100));
    EXPECT_EQ(settings.getAppAppIdWithSchemes(kScheme), kit::Value("4711"));
    waitForRequests(kModule, "SetSign", 1);
}

TEST_F(TaskHallAppTaskTest, ATaskWhoseFirstStepIsNotDoneOpensWithoutSigningIn)
{
    kit::Application::shared().addInstalledScheme(kScheme);
    load({appTask(kAppId, kScheme, 1, 5, 0, {1, 2})});
    openTask(0);

    tapInstall(kInstallRow);
    stayInTheTaskApplication(60);

    EXPECT_EQ(kit::Application::shared().openedURLs(), std::vector<std::string>{"taskapp://"});
    EXPECT_FALSE(settings.getIsOpenApp());
    EXPECT_EQ(settings.getAppSchemesTime(kScheme), kit::Value());
    EXPECT_EQ(settings.getAppSchemes(), kit::Value());
}

class TaskHallScreenshotTest : public TaskHallAppTaskTest {
protected:
    static kit::Value screenshotTask(int firstStepState)
    {
        kit::Value task = appTask(kAppId, kScheme, 1, 0, 0, {firstStepState, 1});
        kit::Value steps = task["Tasks"];
        kit::Value screenshot = steps[1];
        screenshot.set("Info1", "评论后截图上传");
        screenshot.set("Info2", "截图须包含评论");
        screenshot.set("Pic_num", "1");
        kit::Value list = kit::Value::list();
        list.append(steps[0]);
        list.append(screenshot);
        task.set("Tasks", list);
        return task;
    }

    std::shared_ptr<UploadViewController> uploadScreen()
    {
        return std::dynamic_pointer_cast<UploadViewController>(navigation->presentedViewController());
    }
};

constexpr int kScreenshotRow = 2;

TEST_F(TaskHallScreenshotTest, BeforeAnyStepIsDoneAScreenshotStepOnlyShowsTheToast)
{
    load({screenshotTask(1)});
    openTask(0);

    tapRow(kScreenshotRow);

    EXPECT_TRUE(StatusBar::sharedView()->isShowing());
    EXPECT_EQ(StatusBar::sharedView()->stringLabel()->text(), "请先完成首个任务再参与截图任务");
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
    env.fastForwardBy(StatusBar::kShowSeconds);
}

TEST_F(TaskHallScreenshotTest, AfterADoneStepTheScreenshotStepOpensTheUploadScreenAndAnUploadShowsItUnderReview)
{
    load({screenshotTask(2)});
    openTask(0);

    tapRow(kScreenshotRow);
    env.fastForwardBy(kit::ViewController::kPresentationSeconds);

    const auto upload = uploadScreen();
    ASSERT_NE(upload, nullptr);
    ASSERT_NE(upload->taskPhoto(), nullptr);
    EXPECT_EQ(upload->taskPhoto()->taskPhoto_missionDes(), "评论后截图上传");
    EXPECT_EQ(upload->taskPhoto()->taskPhoto_appId(), kAppId);
    EXPECT_EQ(upload->taskPhoto()->taskPhoto_step(), 2);
    ASSERT_NE(upload->delegate(), nullptr);

    // The upload screen's success: it closes and tells the hall.
    upload->dismissViewController(true);
    upload->delegate()->uploadImageSuccess();
    env.fastForwardBy(kit::ViewController::kPresentationSeconds);

    const auto cell = std::dynamic_pointer_cast<TaskAppSubCell>(cellAt(kScreenshotRow));
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->phoneLab()->isHidden());
    EXPECT_EQ(cell->phoneLab()->text(), "审核中");

    // Tapping it again under review opens nothing.
    tapRow(kScreenshotRow);
    env.fastForwardBy(kit::ViewController::kPresentationSeconds);
    EXPECT_EQ(navigation->presentedViewController(), nullptr);

    // The task itself keeps the step under review: closed and opened
    // again, it still shows so.
    tapRow(0);
    openTask(0);
    const auto reopened = std::dynamic_pointer_cast<TaskAppSubCell>(cellAt(kScreenshotRow));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->phoneLab()->text(), "审核中");
}

}
