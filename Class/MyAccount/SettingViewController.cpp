/*
 * Runs the settings screen. viewDidLoad builds the head bar and then, through initViews, the row
 * titles and a table whose data source and delegate is the controller itself. The titles in array_
 * must keep the order of the row index constants that selection switches on. viewDidAppear runs a
 * silent version check from the stored offer, which records the download address in appUrl_ and
 * badges the first row when a newer build is offered. A tap on that row repeats the check and
 * answers with the alert or a toast. The alert's confirm button opens appUrl_ only if its scheme
 * is listed.
 */
#include "MyAccount/SettingViewController.h"

#include "Base/AppConfig.h"
#include "Base/MyUserDefault.h"
#include "Device/Device.h"
#include "Foundation/URLScheme.h"
#include "MyAccount/NewUserTableCell.h"
#include "MyAccount/VersionNumber.h"
#include "Presentation/ColorChangeTo.h"
#include "Presentation/ScreenMetrics.h"
#include "Presentation/StatusBar.h"
#include "UI/Application.h"
#include "UI/Button.h"
#include "UI/IndexPath.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"

#include <algorithm>
#include <array>

namespace {

// These indexes follow the order initViews pushes titles in. Index 2 exists only when the rating
// row was added, so a tap can reach it only then.
constexpr int kCheckVersionRowIndex = 0;
constexpr int kAboutRowIndex = 1;
constexpr int kRatingRowIndex = 2;

// The schemes an update address may have: a web page or the store.
constexpr std::array<const char*, 5> kUpdateAddressSchemes{"http", "https", "itms-apps", "itms-services", "itms"};

std::shared_ptr<const kit::Image> namedImage(const char* name)
{
    return kit::Image::named(name, kit::Screen::main().scale());
}

// A field of the stored offer as text: a text as it is, a number as its digits.
std::string offerText(const kit::Value& field)
{
    if (field.isText())
        return field.stringValue();
    if (field.isNumber())
        return field.description();
    return {};
}

bool isUpdateAddress(const std::string& address)
{
    // The address opens only when a scheme is found and equals one of the listed entries;
    // otherwise this returns false.
    const auto scheme = kit::URLScheme::of(address);
    return scheme && std::find(kUpdateAddressSchemes.begin(), kUpdateAddressSchemes.end(), *scheme) !=
                         kUpdateAddressSchemes.end();
}

}

std::shared_ptr<SettingViewController> SettingViewController::create()
{
    return std::make_shared<SettingViewController>();
}

std::shared_ptr<SettingViewController> SettingViewController::self()
{
    // This needs the controller to be owned by a shared_ptr, as create makes it. The result
    // registers the controller as button target, data source, delegate and alert delegate.
    return std::static_pointer_cast<SettingViewController>(shared_from_this());
}

std::string SettingViewController::ratingPageAddress()
{
    return "http://" + AppConfig::webSiteHost() + kRatingPath;
}

void SettingViewController::viewDidLoad()
{
    view()->setBackgroundColor(kit::Color::white());
    // The head bar is made before initViews, which places the table just below the bar's frame.
    headBar_ = HeadToolBar::create(kTitle, "返回", namedImage("back.png"), namedImage("back_sel.png"), kit::Value(),
                                   kOrange);
    if (const auto& back = headBar_->leftBtn()) {
        back->addTarget(self(), "onClickBackBtn:", &SettingViewController::onClickBackBtn,
                        kit::ControlEvents::TouchUpInside);
    }
    view()->addSubview(headBar_);
    initViews();
}

void SettingViewController::initViews()
{
    array_ = {kCheckVersionRow, kAboutRow};
    const kit::Value rating = MyUserDefault::standardUserDefaults().getAppStoreAdress();
    // Only a stored empty text says there is nothing to rate; a value never
    // stored leaves the row in.
    if (!(rating.isText() && rating.stringValue().empty()))
        array_.push_back(kRatingRow);

    const double top = headBar_->frame().maxY();
    // The table's height, screen height minus top, fills the screen below the head bar.
    settingTab_ = kit::TableView::create({0, top, ScreenMetrics::screenWidth(), ScreenMetrics::screenHeight() - top});
    settingTab_->setBackgroundColor(kit::Color::clear());
    settingTab_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    settingTab_->setDataSource(self());
    settingTab_->setDelegate(self());
    view()->addSubview(settingTab_);
}

void SettingViewController::viewWillAppear(bool)
{
    // The navigation bar is hidden because the screen draws its own head bar with a back button.
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(true);
}

void SettingViewController::viewDidAppear(bool)
{
    checkNewVersionIsClicked(VersionCheck::Silent);
}

void SettingViewController::checkNewVersionIsClicked(VersionCheck check)
{
    const kit::Value offer = MyUserDefault::standardUserDefaults().getUpdate();
    // With no stored offer, a silent check does nothing and leaves appUrl_ as it was.
    if (!offer.isDictionary()) {
        if (check == VersionCheck::Tapped)
            showLatestVersionToast();
        return;
    }
    // appUrl_ is stored before the version comparison, so even a silent check keeps the address
    // the alert's button will later open.
    appUrl_ = offerText(offer["Apk"]);
    const std::string stored = offerText(offer["Ver"]);
    if (!VersionNumber::isNewer(stored, kit::Device::current().buildVersion())) {
        if (check == VersionCheck::Tapped)
            showLatestVersionToast();
        return;
    }
    if (check == VersionCheck::Tapped)
        showUpdateAlert(offerText(offer["Content"]));
    else
        showUpdateTip();
}

void SettingViewController::showLatestVersionToast() const
{
    StatusBar::showTipMessageWithStatus(kLatestVersionToast, namedImage("laba.png"));
}

void SettingViewController::showUpdateAlert(const std::string& content)
{
    kit::AlertView::create(kUpdateAlertTitle, content, self(), std::string(kUpdateCancelTitle), {kUpdateNowTitle})
        ->show();
}

void SettingViewController::alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex)
{
    // The cancel button does nothing. The other button opens appUrl_ only if isUpdateAddress
    // accepts it.
    if (buttonIndex == alert.cancelButtonIndex())
        return;
    if (isUpdateAddress(appUrl_))
        kit::Application::shared().openURL(appUrl_);
}

void SettingViewController::showUpdateTip()
{
    // The badge views are made once and reused on later checks; each check adds them to the first
    // row's contentView again.
    if (!imageView_) {
        imageView_ = kit::ImageView::create(ColorChangeTo::createImageWithColor(kBadgeColor));
    }
    if (!show_) {
        show_ = kit::Label::create(kBadgeFrame);
        show_->setText(kUpdateBadgeText);
        show_->setTextAlignment(kit::TextAlignment::Center);
        show_->setTextColor(kit::Color::white());
        show_->setFont(kit::Font::systemFont(kBadgeFontSize));
        show_->setBackgroundColor(kit::Color::clear());
    }
    // The coloured image takes the label's frame and is added before the label, so it is the
    // badge's background behind the text.
    imageView_->setFrame(show_->frame());
    const auto row = settingTab_->cellForRowAtIndexPath(kit::IndexPath::indexPathForRowInSection(kCheckVersionRowIndex, 0));
    // When the first row has no cell on screen, no badge is shown.
    if (!row)
        return;
    row->contentView()->addSubview(imageView_);
    row->contentView()->addSubview(show_);
}

void SettingViewController::onClickBackBtn()
{
    if (const auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void SettingViewController::openAboutUs()
{
    // Each tap makes a new about screen and replaces the one au_ held.
    au_ = AboutUs::create();
    if (const auto navigation = navigationController())
        navigation->pushViewController(au_, true);
}

int SettingViewController::tableViewNumberOfRowsInSection(kit::TableView&, int)
{
    return static_cast<int>(array_.size());
}

std::shared_ptr<kit::TableViewCell> SettingViewController::tableViewCellForRowAtIndexPath(kit::TableView& tableView,
                                                                                          const kit::IndexPath& indexPath)
{
    // A dequeued cell of another class casts to null and a new cell is made instead.
    auto cell = std::dynamic_pointer_cast<NewUserTableCell>(tableView.dequeueReusableCellWithIdentifier(kReuseIdentifier));
    if (!cell)
        cell = NewUserTableCell::create(kReuseIdentifier);
    const int row = indexPath.row();
    // A null image gives every row the layout without an icon. A row outside array_ gets an empty
    // title.
    cell->setCellViewByType(1, nullptr, row >= 0 && row < static_cast<int>(array_.size()) ? array_[static_cast<std::size_t>(row)] : "");
    return cell;
}

double SettingViewController::tableViewHeightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    // Every settings row has the ordinary row's height of 55.
    return NewUserTableCell::kRowHeight;
}

void SettingViewController::tableViewDidSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    // The row is deselected before the action so its highlight fades even when the action pushes a
    // screen or leaves the application.
    tableView.deselectRowAtIndexPath(indexPath, kit::Animated::Yes);
    switch (indexPath.row()) {
    case kCheckVersionRowIndex:
        checkNewVersionIsClicked(VersionCheck::Tapped);
        break;
    case kAboutRowIndex:
        openAboutUs();
        break;
    case kRatingRowIndex:
        kit::Application::shared().openURL(ratingPageAddress());
        break;
    default:
        break;
    }
}
