/*
 * Builds the about page. viewDidLoad fills the two row texts, then initViewContent lays out a head
 * bar and a scroll view holding the logo, the version label, a separator and a table, with this
 * controller as the table's data source and delegate. The table methods read the row texts. A
 * selection opens the site for row 0 or copies the business number for row 1. self() needs the
 * page to be owned by a shared_ptr, which create() gives.
 */
#include "MyAccount/AboutUs.h"

#include "Base/AppConfig.h"
#include "Device/Device.h"
#include "Device/Pasteboard.h"
#include "MyAccount/NewUserTableCell.h"
#include "Net/URL.h"
#include "Presentation/HeadToolBar.h"
#include "Presentation/MarvikLabel.h"
#include "Presentation/ScreenMetrics.h"
#include "Presentation/StatusBar.h"
#include "UI/Application.h"
#include "UI/ImageView.h"
#include "UI/IndexPath.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"

namespace {

constexpr int kSiteRowIndex = 0;
constexpr int kBusinessRowIndex = 1;
constexpr int kOnePage = 1;
// The page's content is this much higher than the view, so it can be pulled.
constexpr double kPullRoomPoints = 1;
constexpr int kOneLine = 1;
constexpr const char* kLabelGap = "  ";

std::shared_ptr<const kit::Image> namedImage(const char* name)
{
    return kit::Image::named(name, kit::Screen::main().scale());
}

}

std::shared_ptr<AboutUs> AboutUs::create()
{
    return std::make_shared<AboutUs>();
}

std::shared_ptr<AboutUs> AboutUs::self()
{
    // shared_from_this requires an owning shared_ptr to exist already, so pages must come from
    // create() and not be built on the stack.
    return std::static_pointer_cast<AboutUs>(shared_from_this());
}

std::string AboutUs::webSiteAddress()
{
    return "http://" + AppConfig::webSiteHost();
}

std::string AboutUs::webSiteHostName()
{
    const auto address = kit::URL::parse(webSiteAddress());
    // If the address fails to parse, the configured host is shown as it is.
    return address ? address->host() : AppConfig::webSiteHost();
}

void AboutUs::viewDidLoad()
{
    view()->setBackgroundColor(kit::Color::white());
    // Filled before the views are made, since the table reads array_ for its row count and cells.
    array_ = {std::string(kSiteLabel) + kLabelGap + webSiteHostName(),
              std::string(kBusinessLabel) + kLabelGap + kBusinessQQ};
    initViewContent();
}

void AboutUs::initViewContent()
{
    const auto headBar = HeadToolBar::create(kTitle, "返回", namedImage("back.png"), namedImage("back_sel.png"),
                                             kit::Value(), kOrange);
    // The head bar may have no left button; then no back action is wired.
    if (const auto& back = headBar->leftBtn()) {
        back->setTag(kBackButtonTag);
        back->addTarget(self(), "onClickBackBtn:", &AboutUs::onClickBackBtn, kit::ControlEvents::TouchUpInside);
    }
    view()->addSubview(headBar);

    const double width = ScreenMetrics::screenWidth();
    const double height = ScreenMetrics::screenHeight();
    // The scroll view starts under the head bar and is a full screen high, so it extends past the
    // screen's height by the head bar's height.
    ms_ = MScrollVIew::create({0, headBar->frame().maxY(), width, height}, kOnePage, nullptr);
    ms_->setContentSize({width, height + kPullRoomPoints});
    ms_->setBounces(true);
    view()->addSubview(ms_);

    auto logo = kit::ImageView::create(kLogoFrame);
    logo->setImage(namedImage("LOGO.png"));
    ms_->addSubview(logo);
    ms_->addSubview(MarvikLabel::create(kVersionFrame, kVersionFormat + kit::Device::current().buildVersion(),
                                        kit::Font::systemFont(kVersionFontSize), kVersionColor,
                                        kit::TextAlignment::Center, kOneLine));

    table_ = kit::TableView::create({0, kTableTop, width, height});
    table_->setBackgroundColor(kit::Color::clear());
    table_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    table_->setDataSource(self());
    table_->setDelegate(self());
    ms_->addSubview(table_);
    // The line sits its own height above the table's top, at y 205.5 for a table at 206.
    loadSperateLineWithFrame({kLineLeft, kTableTop - kLineHeight, kLineWidth, kLineHeight});
}

void AboutUs::loadSperateLineWithFrame(const kit::Rect& frame)
{
    auto line = kit::View::create(frame);
    line->setBackgroundColor(kLineColor);
    ms_->addSubview(line);
}

void AboutUs::onClickBackBtn(kit::Control& sender)
{
    // Only the tagged back button pops the page.
    if (sender.tag() != kBackButtonTag)
        return;
    if (const auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void AboutUs::copyBusinessNumber()
{
    kit::Pasteboard::generalPasteboard().setString(kBusinessQQ);
    StatusBar::showTipMessageWithStatus(kCopiedToast, namedImage("icon_yes.png"));
}

int AboutUs::tableViewNumberOfRowsInSection(kit::TableView&, int)
{
    return static_cast<int>(array_.size());
}

std::shared_ptr<kit::TableViewCell> AboutUs::tableViewCellForRowAtIndexPath(kit::TableView& tableView,
                                                                            const kit::IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<NewUserTableCell>(tableView.dequeueReusableCellWithIdentifier(kReuseIdentifier));
    // When there is no reusable cell for this identifier, or the one returned is of another class,
    // a new cell is made.
    if (!cell)
        cell = NewUserTableCell::create(kReuseIdentifier);
    const int row = indexPath.row();
    // A row outside array_ gets an empty text rather than indexing out of range.
    cell->setCellViewByType(1, nullptr,
                            row >= 0 && row < static_cast<int>(array_.size()) ? array_[static_cast<std::size_t>(row)]
                                                                             : "");
    return cell;
}

double AboutUs::tableViewHeightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return NewUserTableCell::kRowHeight;
}

void AboutUs::tableViewDidSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    // Deselected first, so the row does not stay highlighted after the action.
    tableView.deselectRowAtIndexPath(indexPath, kit::Animated::Yes);
    if (indexPath.row() == kSiteRowIndex)
        kit::Application::shared().openURL(webSiteAddress());
    else if (indexPath.row() == kBusinessRowIndex)
        copyBusinessNumber();
}
