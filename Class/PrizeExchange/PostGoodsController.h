#pragma once

#include "Presentation/HeadToolBar.h"
#include "Presentation/MScrollVIew.h"
#include "PrizeExchange/RegionList.h"
#include "UI/Label.h"
#include "UI/PickerView.h"
#include "UI/TextField.h"
#include "UI/Toolbar.h"
#include "UI/ViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class GoodsModel;

// The delivery-address form of a prize sent by post, pushed by the prize
// detail: the receiver's name, the region (province, city and district,
// chosen in a three-column picker over the package's region list), the
// street and an 11-digit mobile number. "立即兑换" checks them, with one
// toast for what is missing, and hands the order to the confirmation
// (DidRewardView), the region without its commas as the service takes it.
// After a paid order ("popview") the address is stored, and the next visit
// starts from it, the picker on the stored rows.
//
// The region shown and the rows stored with it always agree: a stored region
// is looked up in the list (its stored rows first), rows outside the list are
// moved inside it, and a stored region the list does not hold is not shown,
// so the user chooses again. The list's own districts are shown as they are.
//
// The picker and its toolbar exist only while shown. The form observes
// "hidAllKeyBoard" and "popview" from viewDidLoad until it is destroyed.
// Main thread only.
class PostGoodsController : public kit::ViewController,
                            public kit::PickerViewDataSource,
                            public kit::PickerViewDelegate,
                            public kit::TextFieldDelegate {
public:
    static constexpr const char* kTitle = "收货地址";
    static constexpr const char* kAreaPlaceholder = "所在地区";
    static constexpr const char* kNamePlaceholder = "收货人姓名";
    static constexpr const char* kStreetPlaceholder = "详细街道地址";
    static constexpr const char* kMobilePlaceholder = "手机号码";
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kConfirmTitle = "确定";
    static constexpr int kBackButtonTag = 1;
    static constexpr int kExchangeButtonTag = 2;
    static constexpr double kStatusStripHeight = 20;
    static constexpr double kFieldX = 15;
    static constexpr double kFieldWidth = 290;
    static constexpr double kRowPitch = 45;
    static constexpr double kFirstRowY = 15;
    static constexpr double kLabelHeight = 17;
    static constexpr double kFontSize = 16;
    static constexpr double kArrowRightMargin = 15;
    static constexpr double kSeparatorPitch = 44.5;
    static constexpr kit::Rect kExchangeButtonFrame{7, 185, 306, 40};
    static constexpr kit::Color kSeparatorColor = kit::Color::rgb(205, 205, 205);
    static constexpr kit::Color kPickerBackground = kit::Color::rgb(247, 247, 247);
    static constexpr kit::Size kToolbarButtonSize{60, 29};
    static constexpr double kToolbarTitleSize = 18;

    static std::shared_ptr<PostGoodsController> create();
    ~PostGoodsController() override;

    const std::shared_ptr<GoodsModel>& good() const { return good_; }
    void setGood(std::shared_ptr<GoodsModel> good) { good_ = std::move(good); }
    const std::string& goodsName() const { return goodsName_; }
    void setGoodsName(std::string name) { goodsName_ = std::move(name); }

    void viewDidLoad() override;

    // Reads the region list and fills the three columns from the stored rows.
    void getAreaData();
    // The region row: opens the picker and its toolbar, unless shown.
    void onClickAdressChoose();
    // "确定" and "取消" of the picker's toolbar.
    void confirmPickView();
    void pickViewHide();
    void onClickExchangeBtn();
    void onClickBackBtn();
    // "popview": the order was paid; the address is stored.
    void didRewardGoodsPopView();
    // "hidAllKeyBoard", and a tap on the form.
    void hidKeyBoard();
    void closeKeyboard();

    // What the form shows, for the screen's tests and the tour.
    const std::shared_ptr<kit::TextField>& topField() const { return topField_; }
    const std::shared_ptr<kit::Label>& secondField() const { return secondField_; }
    const std::shared_ptr<kit::Button>& areaButton() const { return areaButton_; }
    const std::shared_ptr<kit::TextField>& thirdField() const { return thirdField_; }
    const std::shared_ptr<kit::TextField>& fourField() const { return fourField_; }
    const std::shared_ptr<kit::Button>& exchangeButton() const { return exchangeButton_; }
    const std::shared_ptr<kit::PickerView>& pickView() const { return pickView_; }
    const std::shared_ptr<kit::Toolbar>& toolBar() const { return toolBar_; }
    const std::string& area() const { return area_; }

    // PickerViewDataSource and PickerViewDelegate.
    int numberOfComponentsInPickerView(kit::PickerView& pickerView) override;
    int pickerViewNumberOfRowsInComponent(kit::PickerView& pickerView, int component) override;
    std::string pickerViewTitleForRowForComponent(kit::PickerView& pickerView, int row, int component) override;
    void pickerViewDidSelectRowInComponent(kit::PickerView& pickerView, int row, int component) override;

    // TextFieldDelegate.
    void textFieldDidBeginEditing(kit::TextField& field) override;
    void textFieldDidEndEditing(kit::TextField& field) override;
    bool textFieldShouldReturn(kit::TextField& field) override;

private:
    std::shared_ptr<PostGoodsController> self();
    void observeNotifications();
    void addHeadBar();
    void addScrollView();
    void initViewContent();
    std::shared_ptr<kit::TextField> addField(int row, const char* placeholder, const std::string& stored);
    void addRegionRow();
    // The stored region when `list` holds it, with its rows.
    void restoreStoredRegion(const RegionList& list);
    void addPicker();
    void addToolbar();
    std::shared_ptr<kit::Button> toolbarButton(const char* title, void (PostGoodsController::*action)());
    void removePicker();
    void showArea();
    const std::vector<std::string>& column(int component) const;

    std::shared_ptr<GoodsModel> good_;
    std::string goodsName_;
    std::shared_ptr<HeadToolBar> headBar_;
    std::shared_ptr<MScrollVIew> ms_;
    std::shared_ptr<kit::TextField> topField_;
    std::shared_ptr<kit::Label> secondField_;
    std::shared_ptr<kit::Button> areaButton_;
    std::shared_ptr<kit::TextField> thirdField_;
    std::shared_ptr<kit::TextField> fourField_;
    std::shared_ptr<kit::Button> exchangeButton_;
    std::shared_ptr<kit::PickerView> pickView_;
    std::shared_ptr<kit::Toolbar> toolBar_;

    std::string area_;
    // The list while the form lives; read again each time the columns fill.
    RegionList areaList_;
    std::vector<std::string> provinces_;
    std::vector<std::string> citys_;
    std::vector<std::string> districts_;
    std::string selectedPro_;
    // The rows of the stored region, inside the list; nothing when none is stored.
    std::optional<RegionList::Rows> storedRows_;
    // The rows of the region shown (area_); stored with it after an order.
    std::optional<RegionList::Rows> shownRows_;
};
