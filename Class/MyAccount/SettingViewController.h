#pragma once

#include "MyAccount/AboutUs.h"
#include "Presentation/HeadToolBar.h"
#include "UI/AlertView.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/TableView.h"
#include "UI/TableViewDataSource.h"
#include "UI/TableViewDelegate.h"
#include "UI/ViewController.h"

#include <memory>
#include <string>
#include <vector>

// The settings screen "设置", opened by the account tab's top bar: the rows
// "检测新版本" (check for a new version), "关于我们" (about us) and, unless
// the service said there is no store page to rate (an empty stored
// "AppStoreAdress"), "求五星评价" (rate us), which opens the rating page of
// the service's web site outside the application.
//
// The version check sends no request: it reads the update offer the last
// login stored ("Update": "Ver", "Content", "Apk") and offers an update
// only when "Ver" names a build newer than the running one, compared as
// version numbers. Each time the screen comes into view it checks silently
// and marks the first row "有更新" when there is one; a tap on the row
// shows the update alert ("立即更新" opens "Apk" outside the application),
// or the toast "您已经是最新版本了" when there is none.
//
// Each visit builds a new screen. Main thread only.
class SettingViewController : public kit::ViewController,
                              public kit::TableViewDataSource,
                              public kit::TableViewDelegate,
                              public kit::AlertViewDelegate {
public:
    static constexpr const char* kTitle = "设置";
    static constexpr const char* kCheckVersionRow = "检测新版本";
    static constexpr const char* kAboutRow = "关于我们";
    static constexpr const char* kRatingRow = "求五星评价";
    static constexpr const char* kLatestVersionToast = "您已经是最新版本了";
    static constexpr const char* kUpdateAlertTitle = "又有新版本啦";
    static constexpr const char* kUpdateCancelTitle = "取消";
    static constexpr const char* kUpdateNowTitle = "立即更新";
    static constexpr const char* kUpdateBadgeText = "有更新";
    static constexpr const char* kReuseIdentifier = "settingCell";
    static constexpr const char* kRatingPath = "/appstore";
    static constexpr kit::Color kOrange = kit::Color::rgb(255, 170, 25);
    static constexpr kit::Color kBadgeColor = kit::Color::rgb(239, 86, 104);
    static constexpr kit::Rect kBadgeFrame{234, 20, 55, 15};
    static constexpr double kBadgeFontSize = 13;

    // Whether the user asked for the check or the screen checks on its own.
    enum class VersionCheck { Silent, Tapped };

    static std::shared_ptr<SettingViewController> create();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void initViews();
    void checkNewVersionIsClicked(VersionCheck check);
    void showUpdateTip();
    void onClickBackBtn();

    // The address of the rating page: the service's web site and kRatingPath.
    static std::string ratingPageAddress();

    int tableViewNumberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> tableViewCellForRowAtIndexPath(kit::TableView& tableView,
                                                                       const kit::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;

    const std::shared_ptr<HeadToolBar>& headBar() const { return headBar_; }
    const std::shared_ptr<kit::TableView>& settingTab() const { return settingTab_; }
    const std::vector<std::string>& array() const { return array_; }
    const std::string& appUrl() const { return appUrl_; }
    const std::shared_ptr<AboutUs>& au() const { return au_; }
    // The badge's text, once it was needed.
    const std::shared_ptr<kit::Label>& show() const { return show_; }

private:
    std::shared_ptr<SettingViewController> self();
    void showLatestVersionToast() const;
    void showUpdateAlert(const std::string& content);
    void openAboutUs();

    std::shared_ptr<HeadToolBar> headBar_;
    std::shared_ptr<kit::TableView> settingTab_;
    std::vector<std::string> array_;
    std::string appUrl_;
    std::shared_ptr<AboutUs> au_;
    std::shared_ptr<kit::ImageView> imageView_;
    std::shared_ptr<kit::Label> show_;
};
