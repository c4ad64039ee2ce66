#pragma once

#include "Presentation/MScrollVIew.h"
#include "UI/Button.h"
#include "UI/TableView.h"
#include "UI/TableViewDataSource.h"
#include "UI/TableViewDelegate.h"
#include "UI/ViewController.h"

#include <memory>
#include <string>
#include <vector>

// The about page "关于我们", pushed from the settings screen: the product's
// logo, the running build's version, and two rows, the service's web site
// ("官网:"), which opens outside the application, and the maker's business
// contact on QQ ("商务联系QQ:"), whose number alone a tap copies to the
// pasteboard with the toast "QQ号复制成功". The page can be pulled a little
// and springs back.
//
// A new page is made for each tap of its row; it keeps no state beyond its
// views. Main thread only.
class AboutUs : public kit::ViewController, public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    static constexpr const char* kTitle = "关于我们";
    static constexpr const char* kSiteLabel = "官网:";
    static constexpr const char* kBusinessLabel = "商务联系QQ:";
    static constexpr const char* kBusinessQQ = "2850036127";
    static constexpr const char* kCopiedToast = "QQ号复制成功";
    static constexpr const char* kVersionFormat = "版本号：";
    static constexpr const char* kReuseIdentifier = "settingCell";
    static constexpr int kBackButtonTag = 1;
    static constexpr kit::Color kOrange = kit::Color::rgb(255, 170, 25);
    static constexpr kit::Color kVersionColor = kit::Color::rgb(137, 142, 145);
    static constexpr kit::Color kLineColor = kit::Color::rgb(205, 205, 205);
    static constexpr kit::Rect kLogoFrame{114, 33, 90, 132};
    static constexpr kit::Rect kVersionFrame{0, 169, 320, 14};
    static constexpr double kVersionFontSize = 11;
    static constexpr double kTableTop = 206;
    static constexpr double kLineLeft = 7;
    static constexpr double kLineWidth = 313;
    static constexpr double kLineHeight = 0.5;

    static std::shared_ptr<AboutUs> create();

    void viewDidLoad() override;
    void initViewContent();
    void loadSperateLineWithFrame(const kit::Rect& frame);
    void onClickBackBtn(kit::Control& sender);

    // The service's web site, opened by the first row.
    static std::string webSiteAddress();
    // The site's host name, as the first row names it (no port).
    static std::string webSiteHostName();

    int tableViewNumberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> tableViewCellForRowAtIndexPath(kit::TableView& tableView,
                                                                       const kit::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    const std::vector<std::string>& array() const { return array_; }
    const std::shared_ptr<MScrollVIew>& ms() const { return ms_; }
    const std::shared_ptr<kit::TableView>& table() const { return table_; }

private:
    std::shared_ptr<AboutUs> self();
    void copyBusinessNumber();

    std::vector<std::string> array_;
    std::shared_ptr<MScrollVIew> ms_;
    std::shared_ptr<kit::TableView> table_;
};
