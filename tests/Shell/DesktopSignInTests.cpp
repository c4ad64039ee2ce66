// A task's daily sign-in played in the desktop shell, window and all (SDL's
// dummy video driver), against the real web service: the user installs the
// task's application from the store sheet; the operator confirms the
// install and lets a day pass; the user comes back the next day (a new run
// over the same data directory), opens the application from the install
// row, stays the counting seconds (on the clock), comes back with the home
// key, and the row reads "已签到".

#include "Application/AppDelegate.h"
#include "Application/AppMilestones.h"
#include "Application/MyUserDefault.h"
#include "Application/RVViewController.h"
#include "DesktopDevice.h"
#include "Device/AppStore.h"
#include "Device/Device.h"
#include "Foundation/Clock.h"
#include "MouseTouchInput.h"
#include "ScreenWindow.h"
#include "ShellCommands.h"
#include "ShellLoop.h"
#include "ShellOptions.h"
#include "ShellTestFixture.h"
#include "TaskHall/GameGroup.h"
#include "TaskHall/InstallButtonStyle.h"
#include "TaskHall/TaskAppCell.h"
#include "TaskHall/TaskAppSubCell.h"
#include "TaskHall/TaskTableView.h"
#include "TaskHall/TaskViewController.h"
#include "Testing/ChildProcess.h"
#include "UI/Application.h"
#include "UI/Screen.h"
#include "UI/StoreProductViewController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr int kTaskId = 1;
constexpr const char* kScheme = "xingkongreader";
constexpr const char* kSignInTitle = "签到 +50金豆";
// The demo's "signFreshTime", and a second of margin.
constexpr double kCountingSeconds = 31;
constexpr double kRealWaitSeconds = 40;
// Each pass of the loop lets this much time go by on the clock, so that
// animations and presentations end as they would.
constexpr double kClockStepSeconds = 0.05;
constexpr double kSettleSeconds = 1;

int listeningPort(kit::ChildProcess& service)
{
    int port = 0;
    if (const auto line = service.readLineStartingWith("listening on ", 20))
        std::sscanf(line->c_str(), "listening on %*[^:]:%d", &port);
    return port;
}

// One run of the shell: its window, its loop and the mouse and keys as the
// program wires them, and the application launched in it.
class ShellRun {
public:
    explicit ShellRun(kit::UITestEnvironment& env) : env_(env)
    {
        std::string error;
        window_ = ScreenWindow::open(kit::Screen::main(), "zomarvik", error);
        EXPECT_NE(window_, nullptr) << error;
        loop_ = std::make_unique<ShellLoop>(*window_, [this](const SDL_Event& event) {
            if (!commands_.handle(event))
                mouse_.handle(event);
        });
        kit::Application::shared().launch(delegate_);
    }

    ~ShellRun() { kit::Application::shared().terminate(); }

    const std::shared_ptr<AppDelegate>& delegate() const { return delegate_; }
    std::shared_ptr<TaskViewController> taskHall() const { return delegate_->wel()->task(); }
    // What shows modally over the screens, presented from the root of their parents.
    std::shared_ptr<kit::ViewController> presented() const
    {
        const auto root = std::dynamic_pointer_cast<kit::ViewController>(delegate_->window()->rootController());
        return root ? root->presentedViewController() : nullptr;
    }

    bool pumpUntil(const std::function<bool()>& condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(int(kRealWaitSeconds));
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            loop_->runOnce(0.01);
            env_.fastForwardBy(kClockStepSeconds);
        }
        return true;
    }

    // Lets the rows' animations end.
    void settle()
    {
        env_.fastForwardBy(kSettleSeconds);
        pumpUntil([] { return true; });
    }

    // A mouse click at the centre of `view`, as the window receives it, once
    // the screen is still.
    void click(const std::shared_ptr<kit::View>& view)
    {
        ASSERT_NE(view, nullptr);
        settle();
        const kit::Rect bounds = view->bounds();
        const kit::Point centre = view->convertPointToScreen({bounds.midX(), bounds.midY()});
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = int(centre.x * ScreenWindow::kWindowScale);
            event.button.y = int(centre.y * ScreenWindow::kWindowScale);
            SDL_PushEvent(&event);
        }
        pumpUntil([] { return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 0; });
    }

    void pressHomeKey()
    {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = SDLK_F1;
        SDL_PushEvent(&event);
        pumpUntil([] { return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 0; });
    }

    // The row of the task in one of the hall's lists, or -1.
    int rowOfTask(int list) const
    {
        const auto& rows = taskHall()->shownRows(list);
        for (std::size_t row = 0; row < rows.size(); ++row) {
            if (rows[row].kind() == TaskHallRow::Kind::Group && rows[row].gameGroup()->appId() == kTaskId)
                return int(row);
        }
        return -1;
    }

    int rowOfInstall(int list) const
    {
        const auto& rows = taskHall()->shownRows(list);
        for (std::size_t row = 0; row < rows.size(); ++row) {
            if (rows[row].kind() == TaskHallRow::Kind::Install)
                return int(row);
        }
        return -1;
    }

    std::shared_ptr<kit::TableViewCell> revealRow(int list, int row)
    {
        const auto indexPath = kit::IndexPath::indexPathForRowInSection(row, taskHall()->getCurrentSectionWithIndex(list));
        taskHall()->tableView()->scrollToRowAtIndexPath(indexPath, kit::TableViewScrollPosition::Middle, kit::Animated::No);
        pumpUntil([] { return true; });
        settle();
        return taskHall()->tableView()->cellForRowAtIndexPath(indexPath);
    }

    // Opens the task in `list` and gives its install row's button.
    std::shared_ptr<kit::Button> openTaskAndFindInstallButton(int list)
    {
        EXPECT_TRUE(pumpUntil([&] { return rowOfTask(list) >= 0; })) << "the task is not in list " << list;
        click(revealRow(list, rowOfTask(list)));
        EXPECT_TRUE(pumpUntil([&] { return rowOfInstall(list) >= 0; })) << "the task did not open";
        settle();
        const auto cell = std::dynamic_pointer_cast<TaskAppSubCell>(revealRow(list, rowOfInstall(list)));
        return cell ? cell->installBtn() : nullptr;
    }

private:
    kit::UITestEnvironment& env_;
    std::unique_ptr<ScreenWindow> window_;
    ShellCommands commands_;
    MouseTouchInput mouse_{kit::Screen::main(), ScreenWindow::kWindowScale};
    std::unique_ptr<ShellLoop> loop_;
    std::shared_ptr<AppDelegate> delegate_ = std::make_shared<AppDelegate>();
};

class DesktopSignInTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The clock stays virtual, but starts at the real time, so that the
        // sign-in's day is the service's day.
        kit::Clock::advanceVirtualTo(
            std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count());
        const kit::Device device = *kit::Device::named(ShellOptions::kDefaultDevice);
        kit::Device::setCurrent(device);
        kit::Screen::main().configureForDevice(device);
        port = listeningPort(service);
        ASSERT_GT(port, 0);
        serviceURL.set("http://127.0.0.1:" + std::to_string(port) + "/index.php");
        dataDirectory.set(directory.string());
    }

    int admin(const std::vector<std::string>& words)
    {
        std::vector<std::string> arguments{ZOMARVIK_SERVICE_PROGRAM, "admin", "--db", database.string()};
        arguments.insert(arguments.end(), words.begin(), words.end());
        kit::ChildProcess command(arguments);
        // The command prints one line and exits; its line says it is done.
        return command.readLine(20) ? 0 : 1;
    }

    const std::filesystem::path database = directory / "service.db";
    kit::ChildProcess service{{ZOMARVIK_SERVICE_PROGRAM, "--port", "0", "--db", database.string()}};
    int port = 0;
};

TEST_F(DesktopSignInTest, InstallFromTheStoreSheetThenNextDayOpenStayAndComeBackSignsIn)
{
    std::string userId;
    {
        DesktopDevice::setUp(ShellOptions{});
        ShellRun run(env);
        ASSERT_TRUE(run.pumpUntil([&] { return AppMilestones::showsLoadedTaskList(*run.delegate()); }));
        const auto install = run.openTaskAndFindInstallButton(TaskViewController::kNotJoinedList);
        ASSERT_NE(install, nullptr);
        EXPECT_EQ(install->title(kit::ControlState::Normal), InstallButtonStyle::kInstallTitle);
        run.click(install);

        std::shared_ptr<kit::StoreProductViewController> sheet;
        ASSERT_TRUE(run.pumpUntil([&] {
            sheet = std::dynamic_pointer_cast<kit::StoreProductViewController>(run.presented());
            return sheet && sheet->product() && !sheet->installButton()->isHidden();
        })) << "the store sheet did not show the product";
        EXPECT_EQ(sheet->nameLabel()->text(), "星空阅读");
        run.click(sheet->installButton());
        EXPECT_TRUE(kit::Application::shared().canOpenURL(std::string(kScheme) + "://"));
        EXPECT_EQ(sheet->installButton()->title(kit::ControlState::Normal),
                  kit::StoreProductViewController::kInstalledTitle);
        run.click(sheet->cancelButton());
        ASSERT_TRUE(run.pumpUntil([&] { return !run.presented(); }));
        userId = MyUserDefault::standardUserDefaults().getUserId().description();
    }

    // What the ad network reports and a day going by, played by the operator.
    ASSERT_EQ(admin({"complete-step", userId, std::to_string(kTaskId), "1"}), 0);
    ASSERT_EQ(admin({"next-day", userId}), 0);

    // The next day the application starts again over the same data.
    kit::Application::resetShared();
    DesktopDevice::setUp(ShellOptions{});
    ASSERT_TRUE(kit::Application::shared().canOpenURL(std::string(kScheme) + "://")) << "the install was not kept";
    ShellRun run(env);
    ASSERT_TRUE(run.pumpUntil([&] { return AppMilestones::showsLoadedTaskList(*run.delegate()); }));
    const auto signIn = run.openTaskAndFindInstallButton(TaskViewController::kJoinedList);
    ASSERT_NE(signIn, nullptr);
    ASSERT_EQ(signIn->title(kit::ControlState::Normal), kSignInTitle);

    run.click(signIn);
    ASSERT_TRUE(run.pumpUntil([] { return kit::Application::shared().state() == kit::ApplicationState::Background; }))
        << "opening the application did not leave this one";
    env.fastForwardBy(kCountingSeconds);
    run.pressHomeKey();
    ASSERT_TRUE(run.pumpUntil([] { return kit::Application::shared().state() == kit::ApplicationState::Active; }));

    std::shared_ptr<TaskAppCell> head;
    ASSERT_TRUE(run.pumpUntil([&] {
        const int row = run.rowOfTask(TaskViewController::kJoinedList);
        if (row < 0)
            return false;
        head = std::dynamic_pointer_cast<TaskAppCell>(run.revealRow(TaskViewController::kJoinedList, row));
        return head && !head->canSign()->isHidden() && head->canSign()->text() == TaskAppCell::kSignedText;
    })) << "the row does not read " << TaskAppCell::kSignedText;
}

}
