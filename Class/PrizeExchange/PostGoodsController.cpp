/*
 * Runs the delivery-address form: a name field, a region row, a street field and a mobile field
 * inside a scroll view, plus a three-column province/city/district picker with a toolbar that
 * exist only while the region row is open. viewDidLoad builds everything in a fixed order: the
 * stored region and its rows are restored, the picker columns are filled from those rows, and only
 * then are the rows drawn, because the region label reads area_. Confirming the picker updates
 * area_ and shownRows_. Only didRewardGoodsPopView writes the address back and moves shownRows_
 * into storedRows_, which the next picker opens on.
 */
#include "PrizeExchange/PostGoodsController.h"

#include "Base/AppNotifications.h"
#include "Foundation/NotificationCenter.h"
#include "Presentation/ScreenMetrics.h"
#include "PrizeExchange/DeliveryAddress.h"
#include "PrizeExchange/DidRewardView.h"
#include "PrizeExchange/ExchangeEntryRules.h"
#include "PrizeExchange/ExchangeFormParts.h"
#include "PrizeExchange/GoodsModel.h"
#include "UI/BarButtonItem.h"
#include "UI/NavigationController.h"
#include "UI/TapGestureRecognizer.h"

#include <algorithm>

namespace {

enum class Column { Province = 0, City = 1, District = 2 };
constexpr int kColumnCount = 3;

// Takes the string by value and returns the edited copy, so the caller's text is untouched; every
// comma is removed, e.g. "A,B," becomes "AB".
std::string withoutCommas(std::string text)
{
    std::erase(text, ',');
    return text;
}

}

std::shared_ptr<PostGoodsController> PostGoodsController::create()
{
    return std::make_shared<PostGoodsController>();
}

PostGoodsController::~PostGoodsController()
{
    // The observers were added with a weak pointer to this form, and this call removes them by the
    // same object, so nothing is delivered to a destroyed form.
    kit::NotificationCenter::defaultCenter().removeObserver(this);
}

std::shared_ptr<PostGoodsController> PostGoodsController::self()
{
    // This works only once a shared_ptr owns the controller, as create() arranges. Every
    // registration below (observers, targets, delegates and data sources) goes through it.
    return std::static_pointer_cast<PostGoodsController>(shared_from_this());
}

void PostGoodsController::viewDidLoad()
{
    view()->setBackgroundColor(kit::Color::white());
    if (ScreenMetrics::isModernSystem()) {
        auto strip = kit::View::create({0, 0, ScreenMetrics::screenWidth(), kStatusStripHeight});
        strip->setBackgroundColor(kit::Color::black());
        view()->addSubview(strip);
    }
    // The order matters: restoreStoredRegion sets storedRows_, which getAreaData reads to fill the
    // columns, and initViewContent shows area_ through addRegionRow.
    observeNotifications();
    addHeadBar();
    addScrollView();
    restoreStoredRegion(RegionList::load());
    getAreaData();
    initViewContent();
}

void PostGoodsController::observeNotifications()
{
    auto& center = kit::NotificationCenter::defaultCenter();
    const std::weak_ptr<PostGoodsController> weak = self();
    // The closures capture the weak pointer and do nothing once the form is gone, so the
    // notification center never keeps the form alive.
    center.addObserver(weak, AppNotifications::kHideKeyboardsNotification, [weak](const kit::Notification&) {
        if (const auto form = weak.lock()) {
            form->hidKeyBoard();
        }
    });
    center.addObserver(weak, DidRewardView::kPopViewNotification, [weak](const kit::Notification&) {
        if (const auto form = weak.lock()) {
            form->didRewardGoodsPopView();
        }
    });
}

void PostGoodsController::addHeadBar()
{
    headBar_ = HeadToolBar::create(kTitle, ExchangeFormParts::kBackTitle, ExchangeFormParts::image("back.png"),
                                   ExchangeFormParts::image("back_sel.png"), kit::Value(),
                                   ExchangeFormParts::kTopBarColor);
    if (const auto& back = headBar_->leftBtn()) {
        back->setTag(kBackButtonTag);
        back->addTarget(self(), "onClickBackBtn", &PostGoodsController::onClickBackBtn,
                        kit::ControlEvents::TouchUpInside);
    }
    view()->addSubview(headBar_);
}

void PostGoodsController::addScrollView()
{
    const double top = headBar_->frame().maxY();
    const double width = ScreenMetrics::screenWidth();
    ms_ = MScrollVIew::create({0, top, width, ScreenMetrics::screenHeight() - top}, 1, nullptr);
    ms_->setBounces(true);
    // The content is one point taller than the frame, so the scroll view scrolls and bounces even
    // when every row fits on screen.
    ms_->setContentSize({width, ms_->frame().height() + 1});
    auto tap = kit::TapGestureRecognizer::create();
    // A tap anywhere on the form ends editing in the three text fields; the picker stays open.
    tap->addTarget(self(), [weak = std::weak_ptr<PostGoodsController>(self())](kit::GestureRecognizer&) {
        if (const auto form = weak.lock()) {
            form->closeKeyboard();
        }
    });
    kit::GestureRecognizer::addToView(tap, ms_);
    view()->addSubview(ms_);
}

void PostGoodsController::getAreaData()
{
    areaList_ = RegionList::load();
    // Rows come from the stored region when there is one, otherwise from {0,0,0}, clamped into the
    // list. With an empty list all three columns are empty and selectedPro_ is "".
    const RegionList::Rows rows = areaList_.clamped(storedRows_.value_or(RegionList::Rows{}));
    provinces_ = areaList_.provinces();
    selectedPro_ = rows.province < static_cast<int>(provinces_.size()) ? provinces_[rows.province] : std::string();
    citys_ = areaList_.cities(rows.province);
    districts_ = areaList_.districts(rows.province, rows.city);
}

void PostGoodsController::restoreStoredRegion(const RegionList& list)
{
    const DeliveryAddress stored = DeliveryAddress::stored();
    if (stored.area.empty()) {
        return;
    }
    // The stored rows are tried first, then the whole list is searched. If no rows give back
    // exactly the stored text, area_ stays empty, the placeholder shows, and storedRows_ stays
    // unset.
    shownRows_ = list.rowsForRegionText(stored.area, list.clamped(stored.rows.value_or(RegionList::Rows{})));
    if (shownRows_) {
        area_ = stored.area;
        storedRows_ = shownRows_;
    }
}

void PostGoodsController::initViewContent()
{
    const DeliveryAddress stored = DeliveryAddress::stored();
    topField_ = addField(0, kNamePlaceholder, stored.name);
    addRegionRow();
    thirdField_ = addField(2, kStreetPlaceholder, stored.address);
    fourField_ = addField(3, kMobilePlaceholder, stored.phoneNumber);
    // The separators sit at y = 44.5, 89, 133.5 and 178, one under each of the four rows, and the
    // exchange button starts at 185 below the last one.
    for (int line = 1; line <= 4; ++line) {
        ms_->addSubview(ExchangeFormParts::loadSperateLineWithFrame(
            {7, kSeparatorPitch * line, 313, ExchangeFormParts::kLineHeight}, kSeparatorColor));
    }
    exchangeButton_ = ExchangeFormParts::loadBtnWithFrame(kExchangeButtonFrame, ExchangeFormParts::kExchangeTitle,
                                                          kit::Font::systemFont(ExchangeFormParts::kExchangeTitleSize));
    exchangeButton_->setTag(kExchangeButtonTag);
    exchangeButton_->addTarget(self(), "onClickExchangeBtn", &PostGoodsController::onClickExchangeBtn,
                               kit::ControlEvents::TouchUpInside);
    ms_->addSubview(exchangeButton_);
}

std::shared_ptr<kit::TextField> PostGoodsController::addField(int row, const char* placeholder,
                                                              const std::string& stored)
{
    // The field covers its whole row, so that a tap anywhere in it edits;
    // its text stands centred where the row's line of text goes.
    const double textTop = kFirstRowY + kRowPitch * row;
    // Worked numbers: row 0 has textTop 15, so the field runs from y = 15 + 8.5 − 22.5 = 1 with
    // height 44. Row 2 has textTop 105 and starts at y = 91.
    auto field = kit::TextField::create(
        {kFieldX, textTop + kLabelHeight / 2 - kRowPitch / 2, kFieldWidth, kRowPitch - 1});
    field->setFont(kit::Font::systemFont(kFontSize));
    field->setPlaceholder(placeholder);
    field->setReturnKeyType(kit::ReturnKeyType::Done);
    field->setDelegate(self());
    field->setText(stored);
    // A field with stored text shows the entry colour; an empty one shows the untouched colour
    // until it is first edited.
    field->setTextColor(stored.empty() ? ExchangeFormParts::kUntouchedEntryColor : ExchangeFormParts::kEntryColor);
    ms_->addSubview(field);
    return field;
}

void PostGoodsController::addRegionRow()
{
    // The region row is row 1, so its label starts at y = 60.
    const double top = kFirstRowY + kRowPitch;
    secondField_ = kit::Label::create({kFieldX, top, kFieldWidth, kLabelHeight});
    secondField_->setFont(kit::Font::systemFont(kFontSize));
    secondField_->setTextColor(ExchangeFormParts::kEntryColor);
    ms_->addSubview(secondField_);
    showArea();

    const double width = ScreenMetrics::screenWidth();
    auto arrow = kit::ImageView::create(ExchangeFormParts::image("more.png"));
    const kit::Size arrowSize = arrow->frame().size;
    // The arrow's right edge is 15 points from the screen edge, and it is centred vertically on
    // the 17-point label.
    arrow->setFrame({width - kArrowRightMargin - arrowSize.width, top + (kLabelHeight - arrowSize.height) / 2,
                     arrowSize.width, arrowSize.height});
    ms_->addSubview(arrow);

    // Added after the label and the arrow so that it lies on top of them; like a field, it covers
    // the whole 44-point row from y = 46.
    areaButton_ = kit::Button::create({kFieldX, top + kLabelHeight / 2 - kRowPitch / 2, kFieldWidth, kRowPitch - 1});
    areaButton_->addTarget(self(), "onClickAdressChoose", &PostGoodsController::onClickAdressChoose,
                           kit::ControlEvents::TouchUpInside);
    ms_->addSubview(areaButton_);
}

void PostGoodsController::showArea()
{
    // An empty area_ shows the placeholder, so the label's text is never empty. That is why the
    // exchange check tests area_ and not the label.
    secondField_->setText(area_.empty() ? std::string(kAreaPlaceholder) : area_);
}

void PostGoodsController::onClickAdressChoose()
{
    closeKeyboard();
    // Each part is created only when absent, so a second tap while the picker is open adds
    // nothing. addToolbar needs pickView_, which is why the picker is created first.
    if (!pickView_) {
        addPicker();
    }
    if (!toolBar_) {
        addToolbar();
    }
}

void PostGoodsController::addPicker()
{
    const double width = ScreenMetrics::screenWidth();
    const double height = ScreenMetrics::screenHeight();
    pickView_ = kit::PickerView::create({0, height - kit::PickerView::kHeightPoints, width,
                                         kit::PickerView::kHeightPoints});
    pickView_->setDataSource(self());
    pickView_->setDelegate(self());
    pickView_->setShowsSelectionIndicator(true);
    pickView_->setBackgroundColor(kPickerBackground);
    pickView_->setAutoresizingMask(kit::Autoresizing::FlexibleWidth | kit::Autoresizing::FlexibleHeight);
    // The columns were filled by getAreaData from these same rows, clamped, so each selected row
    // exists in its column. Without stored rows the picker starts on its first rows.
    if (storedRows_) {
        pickView_->selectRow(storedRows_->province, static_cast<int>(Column::Province), kit::Animated::Yes);
        pickView_->selectRow(storedRows_->city, static_cast<int>(Column::City), kit::Animated::Yes);
        pickView_->selectRow(storedRows_->district, static_cast<int>(Column::District), kit::Animated::Yes);
    }
    view()->addSubview(pickView_);
}

void PostGoodsController::addToolbar()
{
    const double width = ScreenMetrics::screenWidth();
    // The toolbar sits directly above the picker, at the same width.
    const double top = pickView_->frame().minY() - kit::Toolbar::kHeightPoints;
    toolBar_ = kit::Toolbar::create({0, top, width, kit::Toolbar::kHeightPoints});
    toolBar_->setItems({kit::BarButtonItem::withCustomView(toolbarButton(kCancelTitle, &PostGoodsController::pickViewHide)),
                        kit::BarButtonItem::flexibleSpace(),
                        kit::BarButtonItem::withCustomView(
                            toolbarButton(kConfirmTitle, &PostGoodsController::confirmPickView))});
    view()->addSubview(toolBar_);
}

std::shared_ptr<kit::Button> PostGoodsController::toolbarButton(const char* title,
                                                                void (PostGoodsController::*action)())
{
    auto button = kit::Button::create({{0, 0}, kToolbarButtonSize});
    button->setTitle(std::string(title), kit::ControlState::Normal);
    button->titleLabel()->setFont(kit::Font::systemFont(kToolbarTitleSize));
    // From system version 7 buttons are the system's: the tint on a clear
    // background. The plainer buttons before that keep the same colours, so
    // that the title reads on the light bar.
    button->setTitleColor(kit::BarButtonItem::kTintColor, kit::ControlState::Normal);
    button->setTitleColor(kit::BarButtonItem::kTintColor.withAlpha(0.3), kit::ControlState::Highlighted);
    button->addTarget(self(), title, action, kit::ControlEvents::TouchUpInside);
    return button;
}

int PostGoodsController::numberOfComponentsInPickerView(kit::PickerView&)
{
    return kColumnCount;
}

const std::vector<std::string>& PostGoodsController::column(int component) const
{
    // Any component other than 0 or 1 falls to districts_; the public callers reject components
    // outside 0–2 before getting here.
    switch (static_cast<Column>(component)) {
    case Column::Province:
        return provinces_;
    case Column::City:
        return citys_;
    default:
        return districts_;
    }
}

int PostGoodsController::pickerViewNumberOfRowsInComponent(kit::PickerView&, int component)
{
    return component >= 0 && component < kColumnCount ? static_cast<int>(column(component).size()) : 0;
}

std::string PostGoodsController::pickerViewTitleForRowForComponent(kit::PickerView&, int row, int component)
{
    if (component < 0 || component >= kColumnCount) {
        return {};
    }
    const auto& names = column(component);
    return row >= 0 && row < static_cast<int>(names.size()) ? names[row] : std::string();
}

void PostGoodsController::pickerViewDidSelectRowInComponent(kit::PickerView& pickerView, int row, int component)
{
    // Choosing a district changes no state; confirmPickView reads the picker's selected rows
    // directly.
    if (component == static_cast<int>(Column::Province)) {
        if (row < 0 || row >= static_cast<int>(provinces_.size())) {
            return;
        }
        selectedPro_ = provinces_[row];
        // A new province resets the city and district columns to their first rows, so the
        // districts shown always belong to city 0 of that province.
        citys_ = areaList_.cities(row);
        districts_ = areaList_.districts(row, 0);
        pickerView.selectRow(0, static_cast<int>(Column::City), kit::Animated::Yes);
        pickerView.selectRow(0, static_cast<int>(Column::District), kit::Animated::Yes);
        pickerView.reloadComponent(static_cast<int>(Column::City));
        pickerView.reloadComponent(static_cast<int>(Column::District));
    } else if (component == static_cast<int>(Column::City)) {
        // The province's index is found again from its name. If selectedPro_ is not in provinces_,
        // the index equals provinces_.size(), and districts() then returns an empty column.
        const auto province = std::find(provinces_.begin(), provinces_.end(), selectedPro_);
        districts_ = areaList_.districts(static_cast<int>(province - provinces_.begin()), row);
        pickerView.selectRow(0, static_cast<int>(Column::District), kit::Animated::Yes);
        pickerView.reloadComponent(static_cast<int>(Column::District));
    }
}

void PostGoodsController::confirmPickView()
{
    if (!pickView_) {
        return;
    }
    // The toolbar's button that called is among what goes away here.
    const auto keepToolbar = toolBar_;
    const auto keepPicker = pickView_;
    const RegionList::Rows rows{pickView_->selectedRowInComponent(static_cast<int>(Column::Province)),
                                pickView_->selectedRowInComponent(static_cast<int>(Column::City)),
                                pickView_->selectedRowInComponent(static_cast<int>(Column::District))};
    // If any selected row is outside the list, for example when the district column is empty,
    // regionText gives nothing and the previously shown region and rows stay as they are.
    if (const auto text = areaList_.regionText(rows)) {
        area_ = *text;
        shownRows_ = rows;
        showArea();
    }
    // The user moves on to the street field. Its begin-editing delegate also removes the picker;
    // removePicker checks each member, so the call below then does nothing.
    thirdField_->becomeFirstResponder();
    removePicker();
    // The columns are refilled from storedRows_, not from the rows just chosen, so they match what
    // the next addPicker will select.
    getAreaData();
}

void PostGoodsController::pickViewHide()
{
    // The copy keeps the toolbar, which owns the cancel button that called this, alive through
    // removePicker. Unlike confirm, the selection is discarded and the columns go back to the
    // stored rows.
    const auto keepToolbar = toolBar_;
    removePicker();
    getAreaData();
}

void PostGoodsController::removePicker()
{
    // Each part is checked and reset separately, so repeated calls, or calls when nothing is
    // shown, do nothing.
    if (toolBar_) {
        toolBar_->removeFromSuperview();
        toolBar_.reset();
    }
    if (pickView_) {
        pickView_->removeFromSuperview();
        pickView_.reset();
    }
}

void PostGoodsController::onClickExchangeBtn()
{
    // The confirmation is filled before validation and is simply dropped when a check fails.
    auto confirmation = DidRewardView::create(view()->bounds());
    confirmation->setIsAdress(true);
    confirmation->setGoods(good_);
    confirmation->setName(topField_->text());
    confirmation->setArea(secondField_->text());
    confirmation->setAdress(thirdField_->text());
    confirmation->setPhoneNumber(fourField_->text());

    // The region is judged by area_, because the label shows the placeholder when no region is
    // chosen. The mobile number counts only when isMobileNumber accepts it.
    const auto problem = ExchangeEntryRules::deliveryAddressProblem({.nameEmpty = topField_->text().empty(),
                                                                     .areaEmpty = area_.empty(),
                                                                     .streetEmpty = thirdField_->text().empty(),
                                                                     .mobileGood = ExchangeEntryRules::isMobileNumber(
                                                                         fourField_->text())});
    // Editing and the picker are closed whether or not the entry passes, so the refusal or the
    // confirmation is not covered.
    closeKeyboard();
    removePicker();
    if (problem) {
        ExchangeFormParts::showRefusal(*problem);
        return;
    }
    // The area was copied from the label with its commas, e.g. "A,B,"; the confirmation gets "AB".
    confirmation->setArea(withoutCommas(confirmation->area()));
    confirmation->presentOn(view());
}

void PostGoodsController::onClickBackBtn()
{
    if (const auto navigation = navigationController()) {
        navigation->popViewControllerAnimated(true);
    }
}

void PostGoodsController::didRewardGoodsPopView()
{
    DeliveryAddress address;
    address.name = topField_->text();
    address.area = area_;
    address.address = thirdField_->text();
    address.phoneNumber = fourField_->text();
    // shownRows_ is unset if the region came from nothing the user chose or restored, and then no
    // rows are stored with the area.
    address.rows = shownRows_;
    address.store();
    // From now on the picker opens on these rows, and getAreaData fills the columns from them.
    storedRows_ = shownRows_;
}

void PostGoodsController::hidKeyBoard()
{
    closeKeyboard();
    removePicker();
}

void PostGoodsController::closeKeyboard()
{
    // The fields are null until initViewContent, which runs after the observers and the tap are
    // registered, so each one is checked first.
    for (const auto& field : {topField_, thirdField_, fourField_}) {
        if (field) {
            field->resignFirstResponder();
        }
    }
}

void PostGoodsController::textFieldDidBeginEditing(kit::TextField& field)
{
    // Only the mobile field gets the number pad, and it is set as editing begins.
    if (&field == fourField_.get()) {
        field.setKeyboardType(kit::KeyboardType::NumberPad);
    }
    field.setTextColor(ExchangeFormParts::kEntryColor);
    // Opening any field closes the region picker, so the picker and the keyboard are never both
    // shown.
    removePicker();
}

void PostGoodsController::textFieldDidEndEditing(kit::TextField& field)
{
    field.setTextColor(ExchangeFormParts::kEntryColor);
}

bool PostGoodsController::textFieldShouldReturn(kit::TextField& field)
{
    // The Done key ends editing; returning true lets the field finish its return.
    field.resignFirstResponder();
    return true;
}
