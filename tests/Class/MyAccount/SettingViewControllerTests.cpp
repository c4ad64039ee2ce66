/*
 * Drives the settings screen and its about page through a simulated device, window and touch. The
 * fixture sets the running version and the web-site host, pushes a fresh settings screen for each
 * case, and then reads labels, alerts, toasts, opened URLs and the pasteboard. Stored defaults
 * such as the rating address and the update offer are written before open(), and the screen reads
 * them when it is shown. Table tests pop back to the root and run the loop until idle so that each
 * row starts from an empty stack.
 */
#include "MyAccount/SettingViewController.h"

#include "Base/AppConfig.h"
#include "Base/MyUserDefault.h"
#include "Device/Device.h"
#include "Device/Pasteboard.h"
#include "UI/Application.h"
#include "UI/IndexPath.h"
#include "UI/NavigationController.h"
#include "support/Application/ScreenTest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Update offers are compared against this build version, and the about page shows it.
constexpr const char* kRunningVersion = "1.4.2";

// The account tab's root, under which settings are pushed.
class AccountRoot : public kit::ViewController {};

class SettingViewControllerTest : public ScreenTest {
protected:
    SettingViewControllerTest()
    {
        kit::Device device = kit::Device::iPhone5();
        device.setBuildVersion(kRunningVersion);
        kit::Device::setCurrent(device);
        configure(AppConfig::kWebSiteHostVariable, "www.zomarvik.example");
    }

    // Waiting and then laying out lets the push animation finish, so that labels can be found by
    // their titles.
    std::shared_ptr<SettingViewController> open()
    {
        auto settings = SettingViewController::create();
        navigation->pushViewController(settings, true);
        touch.wait(1);
        window->layoutIfNeeded();
        return settings;
    }

    void storeOffer(const std::string& json)
    {
        // The JSON text must parse, because the result is dereferenced without a check.
        MyUserDefault::standardUserDefaults().setUpdate(*kit::Value::parseJson(json));
    }

    // Because ASSERT_TRUE sits in a void helper, a missing row ends only the helper, and the test
    // goes on to its next check.
    void tapRow(const std::string& title)
    {
        window->layoutIfNeeded();
        const auto label = labelShowing(title);
        ASSERT_TRUE(label) << title;
        touch.tap(label);
        touch.wait(1);
        window->layoutIfNeeded();
    }

    // Must be declared before navigation, because members start in declaration order and
    // show(root) needs root to exist.
    std::shared_ptr<AccountRoot> root = std::make_shared<AccountRoot>();
    std::shared_ptr<kit::NavigationController> navigation = show(root);
};

TEST_F(SettingViewControllerTest, TheRatingRowShowsUnlessTheServiceStoredAnEmptyAddress)
{
    struct Row {
        std::string name;
        kit::Value stored;
        int rows;
    };
    // Only a stored empty text hides the rating row. Both no value and a real address keep all
    // three rows.
    const std::vector<Row> rows = {
        {"never stored", kit::Value(), 3},
        {"an address", kit::Value("http://itunes.apple.com/cn/app/id600000000"), 3},
        {"the empty text", kit::Value(""), 2},
    };
    for (const auto& row : rows) {
        MyUserDefault::standardUserDefaults().setAppStoreAdress(row.stored);
        const auto settings = open();
        EXPECT_EQ(settings->settingTab()->numberOfRowsInSection(0), row.rows) << row.name;
        EXPECT_TRUE(labelShowing("检测新版本")) << row.name;
        EXPECT_TRUE(labelShowing("关于我们")) << row.name;
        EXPECT_EQ(labelShowing("求五星评价") != nullptr, row.rows == 3) << row.name;
        navigation->popToRootViewControllerAnimated(false);
        env.runUntilIdle();
    }
}

TEST_F(SettingViewControllerTest, TheVersionCheckOffersAnUpdateOnlyForANewerStoredVersion)
{
    struct Row {
        std::string name;
        std::optional<std::string> offer;
        bool update;
    };
    // Versions compare part by part as numbers: "1.10" beats "1.4.2" because 10 > 4 in the second
    // part, even though the text sorts lower. An offer with no version, or with the same or an
    // older version, shows neither the badge nor the alert.
    const std::vector<Row> rows = {
        {"no stored offer", std::nullopt, false},
        {"the running version", R"({"Ver":"1.4.2","Content":"新版本","Apk":"http://up.example/a"})", false},
        {"an older version", R"({"Ver":"1.4.1","Content":"旧版本","Apk":"http://up.example/a"})", false},
        {"no version at all", R"({"Content":"无版本","Apk":"http://up.example/a"})", false},
        {"a newer version", R"({"Ver":"1.10","Content":"修复了已知问题","Apk":"http://up.example/a"})", true},
    };
    for (const auto& row : rows) {
        if (row.offer)
            storeOffer(*row.offer);
        else
            MyUserDefault::standardUserDefaults().setUpdate(kit::Value());
        const auto settings = open();
        EXPECT_EQ(labelShowing("有更新") != nullptr, row.update) << row.name;
        tapRow("检测新版本");
        EXPECT_EQ(alertShowing("又有新版本啦"), row.update) << row.name;
        EXPECT_EQ(toastShows("您已经是最新版本了"), !row.update) << row.name;
        if (row.update) {
            // Cancelling closes the alert, so the next row starts without a dialog on screen.
            ASSERT_TRUE(tapAlertButton("取消")) << row.name;
        }
        // Lets this row's alert or toast run its course before the screen is popped.
        touch.wait(3);
        navigation->popToRootViewControllerAnimated(false);
        env.runUntilIdle();
    }
    // No row opened a URL, because cancelling or having no update leaves the opened URL list
    // empty.
    EXPECT_TRUE(kit::Application::shared().openedURLs().empty()) << "cancelling opens nothing";
}

TEST_F(SettingViewControllerTest, UpdateNowOpensTheUpdateAddressOutside)
{
    storeOffer(R"({"Ver":"2.0","Content":"修复了已知问题","Apk":"http://up.example/zomarvik.ipa"})");
    const auto settings = open();
    tapRow("检测新版本");
    ASSERT_TRUE(alertShowing("又有新版本啦", "修复了已知问题"));
    ASSERT_TRUE(tapAlertButton("立即更新"));
    // The offer's Apk address opens exactly as it is stored.
    EXPECT_EQ(kit::Application::shared().openedURLs(), (std::vector<std::string>{"http://up.example/zomarvik.ipa"}));
}

TEST_F(SettingViewControllerTest, AnUpdateAddressThatIsNoWebOrStorePageIsNotOpened)
{
    // A file: address is not a web or store page, so choosing to update opens nothing.
    storeOffer(R"({"Ver":"2.0","Content":"新版本","Apk":"file:///etc/passwd"})");
    open();
    tapRow("检测新版本");
    ASSERT_TRUE(tapAlertButton("立即更新"));
    EXPECT_TRUE(kit::Application::shared().openedURLs().empty());
}

TEST_F(SettingViewControllerTest, TheRatingRowOpensTheRatingPageOfTheWebSite)
{
    open();
    tapRow("求五星评价");
    // The rating page is the configured site host with the path /appstore under http.
    EXPECT_EQ(kit::Application::shared().openedURLs(),
              (std::vector<std::string>{"http://www.zomarvik.example/appstore"}));
}

TEST_F(SettingViewControllerTest, TheAboutPageShowsTheVersionOpensTheSiteAndCopiesTheQQNumber)
{
    const auto settings = open();
    tapRow("关于我们");
    ASSERT_TRUE(settings->au());
    EXPECT_EQ(navigation->topViewController(), settings->au());
    EXPECT_TRUE(labelShowing("关于我们"));
    EXPECT_TRUE(labelShowing(std::string("版本号：") + kRunningVersion));

    tapRow("官网:  www.zomarvik.example");
    EXPECT_EQ(kit::Application::shared().openedURLs(), (std::vector<std::string>{"http://www.zomarvik.example"}));

    // Tapping the QQ row copies the number to the general pasteboard and confirms the copy with a
    // toast.
    tapRow(std::string("商务联系QQ:  ") + AboutUs::kBusinessQQ);
    EXPECT_EQ(kit::Pasteboard::generalPasteboard().string(), std::string(AboutUs::kBusinessQQ));
    EXPECT_TRUE(toastShows("QQ号复制成功"));

    // The back button pops the about page and returns to settings.
    touch.tap(buttonShowing("返回"));
    touch.wait(1);
    EXPECT_EQ(navigation->topViewController(), settings);
}

TEST_F(SettingViewControllerTest, TheSiteRowNamesTheHostWithoutItsPortAndOpensTheWholeAddress)
{
    // The host carries a port: the row label drops it, while the opened address keeps it.
    configure(AppConfig::kWebSiteHostVariable, "127.0.0.1:34115");
    open();
    tapRow("关于我们");
    EXPECT_FALSE(labelShowing("官网:  127.0.0.1:34115"));
    tapRow("官网:  127.0.0.1");
    EXPECT_EQ(kit::Application::shared().openedURLs(), (std::vector<std::string>{"http://127.0.0.1:34115"}));
}

}
