/*
 * Drives the whole task hall against a fake service. It loads app tasks, opens one, taps its
 * install or screenshot row, and checks the store sheet, the browser, the download report, the
 * tracking requests, the sign-in after time spent in the task application, and the upload flow.
 * Each reply is registered with the service before the request that reads it is sent. loading
 * always costs two requests (SpecalMission and GetApps1), which is where the 2 in the request
 * counts comes from. stayInTheTaskApplication runs the real background and foreground path, so the
 * counter and the activation rule from the timing tests act here end to end.
 */
#include "AppTaskFixture.h"

#include "Base/MyUserDefault.h"
#include "Presentation/StatusBar.h"
#include "TaskHall/TaskAppSubCell.h"
#include "TaskHall/TaskViewController.h"
#include "TaskHall/UploadViewController.h"
#include "TaskHallDriver.h"
#include "UI/Application.h"
#include "UI/Button.h"
#include "UI/NavigationController.h"
#include "UI/StoreProductViewController.h"
#include "support/Wire/QuenmoorReplies.h"
#include "support/Wire/ServiceReplies.h"

#include <string>
#include <vector>

namespace {

using kit::IndexPath;

constexpr const char* kModule = "QuenmoorUI";
constexpr const char* kScheme = "taskapp";
constexpr int kAppId = 4711;
constexpr const char* kTaskName = "任务应用";
constexpr const char* kStoreAddress = "https://itunes.apple.com/cn/app/task/id4711?mt=8";
// The sign-in digest of app 4711 on the test's day, 15 November 2023 in Beijing.
constexpr const char* kSign = "508eac38fc9613ed66fd6b1130f67dc7";
// A refused sign-in; the hall does not read which refusal it is.
constexpr int kRefusalCode = -3;

// The task hall of the first tab, loaded with the app tasks a test gives; the
// tasks sit in one section (no featured cards, no walls).
class TaskHallAppTaskTest : public AppTaskFixture {
protected:
    // The placement decides where the hall's navigation is mounted; the subclass at the end uses
    // its own navigation.
    explicit TaskHallAppTaskTest(Placement placement = Placement::WindowRoot) : navigation(place(screen, placement))
    {
    }

    static std::string specialReply()
    {
        return QuenmoorReplies::specialMission(
            {.flags = QuenmoorReplies::featuredFlags(0, 0), .walls = std::vector<QuenmoorReplies::Wall>{}});
    }

    static std::string appsReply(const std::vector<kit::Value>& apps, int appOpen)
    {
        // appOpen is passed through as the page's flag; a value of 1 makes the install tap open
        // the address in the browser instead of the store sheet.
        return QuenmoorReplies::appsPage({.apps = apps, .appOpen = appOpen});
    }

    // The first login, answered with these tasks.
    void load(const std::vector<kit::Value>& apps, int appOpen = 0)
    {
        service.reply(kModule, "SpecalMission", specialReply());
        service.reply(kModule, "GetApps1", appsReply(apps, appOpen));
        // The first page load must succeed, or the test stops here.
        ASSERT_TRUE(hall.loadFirstList());
    }

    // The user leaves for the opened application for `seconds` and comes back.
    void stayInTheTaskApplication(double seconds)
    {
        kit::Application::shared().enterBackground();
        env.fastForwardBy(seconds);
        kit::Application::shared().enterForeground();
        // Running until idle lets the foreground handler's sign-in and reload requests run before
        // the checks.
        env.runUntilIdle();
    }

    // The task the tests open, its steps in these states, its application
    // signing in for `signIn` beans a day.
    static QuenmoorReplies::AppTask taskWithSteps(const std::vector<int>& stepStates, int signIn)
    {
        // A SignInState of 0 keeps today's sign-in open. Empty tracking addresses are skipped, so
        // by default an install tap sends no tracking request.
        return {.appId = kAppId,
                .name = kTaskName,
                .missionState = 1,
                .steps = QuenmoorReplies::stepsInStates(stepStates),
                .storeAddress = kStoreAddress,
                .scheme = kScheme,
                .signIn = signIn,
                .signInState = 0,
                .jumpTrackingAddress = "",
                .verifyTrackingAddress = ""};
    }

    // Two steps, the first done, whose application signs in for 5 beans.
    static QuenmoorReplies::AppTask signInTaskFields() { return taskWithSteps({2, 1}, 5); }
    static kit::Value signInTask() { return QuenmoorReplies::appTask(signInTaskFields()); }

    MyUserDefault& settings = MyUserDefault::standardUserDefaults();
    std::shared_ptr<TaskViewController> screen = TaskViewController::create();
    std::shared_ptr<kit::NavigationController> navigation;
    TaskHallDriver hall{env, touch, screen};
};

// Row 0 is the task's head row; opened with two steps and no description,
// rows 1 and 2 are its steps and row 3 its install row.
const IndexPath kInstallRow = IndexPath::indexPathForRowInSection(3, 0);

TEST_F(TaskHallAppTaskTest, AnInstallTapOffersTheStoreSheetAndSendsOneReportAndBothTrackingRequests)
{
    // Both tracking addresses point at the fake service, so their requests can be counted and
    // read.
    const std::string jump = service.baseURL() + "?c=Track&m=Jump";
    const std::string verify = service.baseURL() + "?c=Track&m=Verify";
    auto task = signInTaskFields();
    task.jumpTrackingAddress = jump;
    task.verifyTrackingAddress = verify;
    // The store id 123456 differs from the app id, which shows that the sheet's id comes from the
    // address.
    task.storeAddress = "https://itunes.apple.com/cn/app/task/id123456?mt=8";
    load({QuenmoorReplies::appTask(task)});
    ASSERT_TRUE(hall.openTask(kTaskName));
    ASSERT_EQ(hall.installRow(), kInstallRow);
    ASSERT_EQ(hall.installButton()->currentTitle(), "安装/打开");

    ASSERT_TRUE(hall.tapInstall());
    env.fastForwardBy(kit::ViewController::kPresentationSeconds);

    const auto sheet = std::dynamic_pointer_cast<kit::StoreProductViewController>(navigation->presentedViewController());
    ASSERT_NE(sheet, nullptr);
    // The sheet's item id is taken from the "id123456" part of the store address.
    EXPECT_EQ(sheet->requestedItemIdentifier(), "123456");
    ASSERT_TRUE(waitForRequests(kModule, "Appdown"));
    ASSERT_TRUE(waitForRequests("Track", "Jump"));
    ASSERT_TRUE(waitForRequests("Track", "Verify"));
    // The two loading requests plus the Appdown report and the Jump and Verify tracking requests.
    EXPECT_EQ(service.requestCount(), 2u + 3u);
    const kit::Value report = service.paramsFor(kModule, "Appdown").front();
    EXPECT_EQ(report["sid"], kit::Value(kSessionId));
    EXPECT_EQ(report["Tid"], kit::Value(kAppId));
    EXPECT_EQ(report["Status"], kit::Value("0"));
    // The Jump request is sent with this literal body.
    EXPECT_EQ(service.requestsFor("Track", "Jump").front().body, "PARAM=(null)");
    // When the store sheet is offered, no URL is opened.
    EXPECT_TRUE(kit::Application::shared().openedURLs().empty());

    // Cancel dismisses the sheet, and no controller is left presented.
    touch.tap(sheet->cancelButton());
    env.fastForwardBy(kit::ViewController::kPresentationSeconds);
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
}

TEST_F(TaskHallAppTaskTest, TheBrowserGetsTheAddressWhenTheServiceSaysSoAndEmptyTrackingAddressesAreSkipped)
{
    const std::string verify = service.baseURL() + "?c=Track&m=Verify";
    auto task = signInTaskFields();
    task.verifyTrackingAddress = verify;
    task.storeAddress = "www.example.com/task/id4711?from=hall";
    load({QuenmoorReplies::appTask(task)}, 1);
    ASSERT_TRUE(hall.openTask(kTaskName));

    ASSERT_TRUE(hall.tapInstall());

    EXPECT_EQ(kit::Application::shared().openedURLs(),
              std::vector<std::string>{"http://www.example.com/task/id4711?from=hall"});
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
    ASSERT_TRUE(waitForRequests(kModule, "Appdown"));
    ASSERT_TRUE(waitForRequests("Track", "Verify"));
    // Two loading requests, the report and only the Verify request, because the empty Jump address
    // is skipped.
    EXPECT_EQ(service.requestCount(), 2u + 2u);
}

TEST_F(TaskHallAppTaskTest, TheSignInButtonShowsOnlyOnceTheTaskApplicationIsInstalled)
{
    load({signInTask()});
    ASSERT_TRUE(hall.openTask(kTaskName));
    EXPECT_EQ(hall.installButton()->currentTitle(), "安装/打开");

    // The user installs the application elsewhere and comes back.
    kit::Application::shared().addInstalledScheme(kScheme);
    stayInTheTaskApplication(5);

    EXPECT_EQ(hall.installButton()->currentTitle(), "签到 +5金豆");
}

TEST_F(TaskHallAppTaskTest, TwentyNineSecondsOnlyReloadThirtySignInAndAnAcceptedSignInReloadsFromPageOne)
{
    // With the scheme installed, the tap opens it for a sign-in and sets the flag.
    kit::Application::shared().addInstalledScheme(kScheme);
    load({signInTask()});
    ASSERT_TRUE(hall.openTask(kTaskName));

    ASSERT_TRUE(hall.tapInstall());
    EXPECT_EQ(kit::Application::shared().openedURLs(), std::vector<std::string>{"taskapp://"});
    EXPECT_TRUE(settings.getIsOpenApp());

    stayInTheTaskApplication(29);
    // 29 seconds is below the 30-second threshold, so the rule only reloads and sends no SetSign.
    EXPECT_EQ(settings.getAppSchemesTime(kScheme), kit::Value(29));
    EXPECT_TRUE(service.requestsFor(kModule, "SetSign").empty());

    // The replies for the sign-in and the reload it triggers are registered before the 30th second
    // is reached: 29 stored + 1 = 30.
    service.reply(kModule, "SetSign", ServiceReplies::success(kit::Value::dictionary()));
    service.reply(kModule, "SpecalMission", specialReply());
    service.reply(kModule, "GetApps1", appsReply({signInTask()}, 0));
    stayInTheTaskApplication(1);
    ASSERT_TRUE(waitForRequests(kModule, "SetSign"));
    const kit::Value signIn = service.paramsFor(kModule, "SetSign").front();
    EXPECT_EQ(signIn["AppId"], kit::Value("4711"));
    EXPECT_EQ(signIn["sid"], kit::Value(kSessionId));
    EXPECT_EQ(signIn["Sign"], kit::Value(kSign));

    ASSERT_TRUE(waitForRequests(kModule, "GetApps1", 2));
    // After an accepted sign-in the hall reloads from page 1.
    EXPECT_EQ(service.paramsFor(kModule, "GetApps1").back()["PageNum"], kit::Value("1"));
    // The reload came a round trip after the sign-in: a sign-in sent at 29
    // seconds would have reached the service by now.
    EXPECT_EQ(service.requestsFor(kModule, "SetSign").size(), 1u);
}

TEST_F(TaskHallAppTaskTest, ThreeMinutesInTheTaskApplicationStoreAHundredSeconds)
{
    kit::Application::shared().addInstalledScheme(kScheme);
    load({signInTask()});
    ASSERT_TRUE(hall.openTask(kTaskName));
    ASSERT_TRUE(hall.tapInstall());

    // Even a refused sign-in is sent. The count stops at the 100-second cap and the app id stays
    // recorded.
    service.reply(kModule, "SetSign", ServiceReplies::failure(kRefusalCode));
    stayInTheTaskApplication(180);

    EXPECT_EQ(settings.getAppSchemesTime(kScheme), kit::Value(100));
    EXPECT_EQ(settings.getAppAppIdWithSchemes(kScheme), kit::Value("4711"));
    ASSERT_TRUE(waitForRequests(kModule, "SetSign"));
}

TEST_F(TaskHallAppTaskTest, ATaskWhoseFirstStepIsNotDoneOpensWithoutSigningIn)
{
    kit::Application::shared().addInstalledScheme(kScheme);
    // With the first step not done, the opening is plain: the counter never starts, so no scheme
    // or time is stored.
    load({QuenmoorReplies::appTask(taskWithSteps({1, 2}, 5))});
    ASSERT_TRUE(hall.openTask(kTaskName));

    ASSERT_TRUE(hall.tapInstall());
    stayInTheTaskApplication(60);

    EXPECT_EQ(kit::Application::shared().openedURLs(), std::vector<std::string>{"taskapp://"});
    EXPECT_FALSE(settings.getIsOpenApp());
    EXPECT_EQ(settings.getAppSchemesTime(kScheme), kit::Value());
    EXPECT_EQ(settings.getAppSchemes(), kit::Value());
}

class TaskHallScreenshotTest : public TaskHallAppTaskTest {
protected:
    explicit TaskHallScreenshotTest(Placement placement = Placement::WindowRoot) : TaskHallAppTaskTest(placement) {}

    static kit::Value screenshotTask(int firstStepState)
    {
        // The second step becomes a screenshot step needing one picture; no sign-in beans are set.
        auto task = taskWithSteps({firstStepState, 1}, 0);
        auto& screenshot = task.steps[1];
        screenshot.info1 = "评论后截图上传";
        screenshot.info2 = "截图须包含评论";
        screenshot.pictureCount = 1;
        return QuenmoorReplies::appTask(task);
    }

    std::shared_ptr<UploadViewController> uploadScreen()
    {
        return std::dynamic_pointer_cast<UploadViewController>(navigation->presentedViewController());
    }
};

// Row 2 is the second step, the screenshot step.
const IndexPath kScreenshotRow = IndexPath::indexPathForRowInSection(2, 0);

TEST_F(TaskHallScreenshotTest, BeforeAnyStepIsDoneAScreenshotStepOnlyShowsTheToast)
{
    load({screenshotTask(1)});
    ASSERT_TRUE(hall.openTask(kTaskName));

    // Before the first step is done, tapping the screenshot step only shows a toast.
    ASSERT_TRUE(hall.tapRow(kScreenshotRow));

    EXPECT_TRUE(StatusBar::sharedView()->isShowing());
    EXPECT_EQ(StatusBar::sharedView()->stringLabel()->text(), "请先完成首个任务再参与截图任务");
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
    // Runs out the toast's display time before the test ends.
    env.fastForwardBy(StatusBar::kShowSeconds);
}

TEST_F(TaskHallScreenshotTest, AfterADoneStepTheScreenshotStepOpensTheUploadScreenAndAnUploadShowsItUnderReview)
{
    load({screenshotTask(2)});
    ASSERT_TRUE(hall.openTask(kTaskName));

    ASSERT_TRUE(hall.tapRow(kScreenshotRow));
    env.fastForwardBy(kit::ViewController::kPresentationSeconds);

    const auto upload = uploadScreen();
    ASSERT_NE(upload, nullptr);
    ASSERT_NE(upload->taskPhoto(), nullptr);
    EXPECT_EQ(upload->taskPhoto()->taskPhoto_missionDes(), "评论后截图上传");
    EXPECT_EQ(upload->taskPhoto()->taskPhoto_appId(), kAppId);
    // The step number is counted from 1, so the second step is 2.
    EXPECT_EQ(upload->taskPhoto()->taskPhoto_step(), 2);
    ASSERT_NE(upload->delegate(), nullptr);

    // The upload screen's success: it closes and tells the hall.
    upload->dismissViewController(true);
    // The success callback marks the step as under review in the hall.
    upload->delegate()->uploadImageSuccess();
    env.fastForwardBy(kit::ViewController::kPresentationSeconds);

    // reveal scrolls the row into view and returns its cell.
    const auto cell = std::dynamic_pointer_cast<TaskAppSubCell>(hall.reveal(kScreenshotRow));
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->phoneLab()->isHidden());
    EXPECT_EQ(cell->phoneLab()->text(), "审核中");

    // Tapping it again under review opens nothing.
    ASSERT_TRUE(hall.tapRow(kScreenshotRow));
    // A step under review opens no upload screen.
    env.fastForwardBy(kit::ViewController::kPresentationSeconds);
    EXPECT_EQ(navigation->presentedViewController(), nullptr);

    // The task itself keeps the step under review: closed and opened
    // again, it still shows so.
    ASSERT_TRUE(hall.tapHeadRow(kTaskName));
    ASSERT_TRUE(hall.openTask(kTaskName));
    const auto reopened = std::dynamic_pointer_cast<TaskAppSubCell>(hall.reveal(kScreenshotRow));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->phoneLab()->text(), "审核中");
}

}

namespace {

class TaskHallScreenshotOwnNavigationTest : public TaskHallScreenshotTest {
protected:
    // The hall is placed inside a navigation controller of its own.
    TaskHallScreenshotOwnNavigationTest() : TaskHallScreenshotTest(Placement::OwnNavigation) {}
};

TEST_F(TaskHallScreenshotOwnNavigationTest, TheUploadScreenShowsOverTheHallsOwnNavigation)
{
    load({screenshotTask(2)});
    ASSERT_TRUE(hall.openTask(kTaskName));

    ASSERT_TRUE(hall.tapRow(kScreenshotRow));
    env.fastForwardBy(kit::ViewController::kPresentationSeconds);

    ASSERT_NE(uploadScreen(), nullptr);
    // The upload screen is presented on the hall's own navigation, so the window root's only
    // presented controller is that navigation.
    EXPECT_EQ(windowRoot->presentedViewController(), navigation) << "nothing over the key window's root";
}

}
