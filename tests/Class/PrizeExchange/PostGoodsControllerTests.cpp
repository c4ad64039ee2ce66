/*
 * Drives the delivery-address form for a posted prize through simulated taps and typing. It covers
 * the empty-form toast, the three-wheel region picker whose columns follow the wheel to their
 * left, the order request and the address kept for the next launch, and the correction of stored
 * picker rows against the stored region text. Phone validation and a notification that closes the
 * picker are covered as well. Each test builds the form through open(), and orderAndPay queues the
 * service reply before tapping, confirms, then waits for the loading view to finish.
 */
#include "PrizeExchange/PostGoodsController.h"

#include "Application/AppDelegate.h"
#include "Base/AppNotifications.h"
#include "Base/MyUserDefault.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/UserDefaults.h"
#include "Presentation/LoadingView.h"
#include "PrizeExchange/DeliveryAddress.h"
#include "PrizeExchange/GoodsModel.h"
#include "UI/Keyboard.h"
#include "UI/NavigationController.h"
#include "support/Application/ScreenTest.h"
#include "support/Wire/AwardReplies.h"
#include "support/Wire/ServiceReplies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Component indices of the picker wheels, from left to right.
constexpr int kProvince = 0;
constexpr int kCity = 1;
constexpr int kDistrict = 2;

// The delivery-address form pushed for a prize sent by post, with a signed-in
// user rich enough for it.
class PostGoodsControllerTest : public ScreenTest {
protected:
    PostGoodsControllerTest()
    {
        signIn();
        // 10000 beans covers the prize's needBean of 800.
        MyUserDefault::standardUserDefaults().setUserBeanNum(10000);
    }

    std::shared_ptr<PostGoodsController> open()
    {
        auto form = PostGoodsController::create();
        // Type 2 gives orderType 4, which is what the order request's Type carries later on.
        form->setGood(GoodsModel::initGoodsModelByDictionary(
            AwardReplies::prize({.awardId = 21, .introduce = "保温杯", .needBean = 800, .type = 2})));
        form->setGoodsName("保温杯");
        // The root navigation of the application shows no bar of its own.
        show(form)->setNavigationBarHidden(true);
        env.runUntilIdle();
        return form;
    }

    void type(const std::shared_ptr<kit::TextField>& field, const std::string& text)
    {
        // Tapping first makes the field first responder, so the typed text goes into it.
        touch.tap(field);
        touch.typeText(text);
    }

    // Turns a wheel of the picker by tapping the rows it shows, as a person
    // does, until `row` stands in the band.
    void turn(const std::shared_ptr<kit::PickerView>& picker, int component, int row)
    {
        // Each pass is clamped to three rows, so going from row 0 to row 9 taps rows 3, 6 and 9.
        // The 20-pass cap ends the loop if the wheel never reaches the row, leaving the assert
        // below to fail.
        for (int step = 0; step < 20 && picker->selectedRowInComponent(component) != row; ++step) {
            const int from = picker->selectedRowInComponent(component);
            const int next = from + std::clamp(row - from, -3, 3);
            const kit::Rect rect = picker->rectForRow(next, component);
            touch.tap(picker->convertPointToScreen(rect.center()));
            // Lets the wheel settle before its selection is read again.
            touch.wait(1);
        }
        ASSERT_EQ(picker->selectedRowInComponent(component), row);
    }

    // Collects every row title of one wheel in order.
    std::vector<std::string> titles(const std::shared_ptr<kit::PickerView>& picker, int component)
    {
        std::vector<std::string> names;
        for (int row = 0; row < picker->numberOfRowsInComponent(component); ++row) {
            names.push_back(picker->titleForRow(row, component));
        }
        return names;
    }

    // Writes an address straight into storage, so open() starts from it. The rows are saved beside
    // the area text and need not agree with it.
    void store(const std::string& area, RegionList::Rows rows)
    {
        DeliveryAddress address{.name = "张三", .area = area, .address = "中山路1号", .phoneNumber = "13800138000",
                                .rows = rows};
        address.store();
    }

    // Places the order the form shows and lets the service pay it.
    ::testing::AssertionResult orderAndPay(const std::shared_ptr<PostGoodsController>& form)
    {
        // Counting earlier PayOrder requests lets the wait below look for exactly one more, so a
        // second order in the same test is still detected.
        const std::size_t ordersBefore = service.requestsFor("AwardUI", "PayOrder").size();
        // The reply is queued before the tap, so the request has an answer waiting when it goes
        // out.
        service.reply("AwardUI", "PayOrder", ServiceReplies::success());
        touch.tap(form->exchangeButton());
        env.runUntilIdle();
        if (!alertShowing("兑换确认"))
            return ::testing::AssertionFailure() << "no confirmation";
        if (!tapAlertButton("确定"))
            return ::testing::AssertionFailure() << "no confirm button";
        if (!waitForRequests("AwardUI", "PayOrder", ordersBefore + 1))
            return ::testing::AssertionFailure() << "no order sent";
        // The loading view losing its animation view marks the reply as handled.
        if (!env.runUntil([] { return LoadingView::showLoadingView().animationView() == nullptr; }))
            return ::testing::AssertionFailure() << "no answer";
        env.runUntilIdle();
        return ::testing::AssertionSuccess();
    }
};

TEST_F(PostGoodsControllerTest, AFirstVisitShowsThePlaceholdersAndAnExchangeAsksForTheWholeAddress)
{
    const auto form = open();
    EXPECT_TRUE(labelShowing("收货地址"));
    EXPECT_TRUE(labelShowing("所在地区"));
    for (const char* placeholder : {"收货人姓名", "详细街道地址", "手机号码"}) {
        EXPECT_TRUE(labelShowing(placeholder)) << placeholder;
    }
    touch.tap(form->exchangeButton());
    env.runUntilIdle();
    // With every field empty, the form refuses with a toast and never asks for confirmation.
    EXPECT_TRUE(toastShows("请填写完整收货信息"));
    EXPECT_FALSE(alertShowing("兑换确认"));

    // The mobile field asks for the number pad when editing begins.
    touch.tap(form->fourField());
    EXPECT_EQ(kit::Keyboard::shared().keyboardType(), kit::KeyboardType::NumberPad);
    // Letters are dropped, so typing 138a00 keeps only the digits 13800.
    touch.typeText("138a00");
    EXPECT_EQ(form->fourField()->text(), "13800");
}

TEST_F(PostGoodsControllerTest, ThePickersThreeColumnsFollowTheProvinceAndTheCityAndShowTheListsOwnDistricts)
{
    const auto form = open();
    touch.tap(form->areaButton());
    const auto picker = form->pickView();
    ASSERT_TRUE(picker);
    ASSERT_TRUE(form->toolBar());
    // On a 320 by 568 screen the 216-high picker sits at the bottom, and the 44-high toolbar sits
    // directly above it at y = 568 - 216 - 44 = 308.
    EXPECT_EQ(picker->frame(), (kit::Rect{0, 568 - 216, 320, 216}));
    EXPECT_EQ(form->toolBar()->frame(), (kit::Rect{0, 568 - 216 - 44, 320, 44}));
    ASSERT_EQ(picker->numberOfComponents(), 3);
    // Province row 0 starts with a single city and 16 districts.
    EXPECT_EQ(picker->numberOfRowsInComponent(kProvince), 31);
    EXPECT_EQ(titles(picker, kCity), (std::vector<std::string>{"市辖区"}));
    EXPECT_EQ(picker->numberOfRowsInComponent(kDistrict), 16);

    // A second tap on the region row changes nothing.
    touch.tap(form->areaButton());
    // The same picker object remains; no second picker is created.
    EXPECT_EQ(form->pickView(), picker);

    turn(picker, kProvince, 9);
    EXPECT_EQ(picker->numberOfRowsInComponent(kCity), 13);
    EXPECT_EQ(picker->titleForRow(2, kCity), "徐州市");
    EXPECT_EQ(picker->titleForRow(0, kDistrict), "玄武区");
    // Changing the province resets the city wheel to its first row, and the district column then
    // lists that city's districts.
    EXPECT_EQ(picker->selectedRowInComponent(kCity), 0);

    turn(picker, kCity, 2);
    EXPECT_EQ(picker->numberOfRowsInComponent(kDistrict), 11);
    EXPECT_EQ(picker->titleForRow(1, kDistrict), "云龙区");
    turn(picker, kCity, 0);
    turn(picker, kDistrict, 1);

    // Province row 9, city row 0: the district is the list's own.
    touch.tap(buttonShowing("确定"));
    env.runUntilIdle();
    // The field joins province, city and district with commas.
    EXPECT_EQ(form->secondField()->text(), "江苏省,南京市,秦淮区");
    // Confirming removes the picker and toolbar and moves focus to the street field.
    EXPECT_FALSE(form->pickView());
    EXPECT_FALSE(form->toolBar());
    EXPECT_TRUE(form->thirdField()->isFirstResponder());
}

TEST_F(PostGoodsControllerTest, TheOrderCarriesTheRegionWithoutCommasAndTheAddressComesBackAfterARestart)
{
    const auto form = open();
    type(form->topField(), "张三");
    touch.tap(form->areaButton());
    turn(form->pickView(), kProvince, 9);
    turn(form->pickView(), kCity, 2);
    touch.tap(buttonShowing("确定"));
    env.runUntilIdle();
    touch.typeText("中山路1号");
    type(form->fourField(), "13800138000");

    ASSERT_TRUE(orderAndPay(form));
    // The token is random, so only its length is checked before it is removed and the rest is
    // compared as fixed JSON.
    kit::Value sent = lastParams("AwardUI", "PayOrder");
    EXPECT_EQ(sent["RequestToken"].stringValue().size(), 32u) << "an order names its action";
    sent.remove("RequestToken");
    // Area drops the commas the field shows, and Type 4 is the orderType of prize type 2.
    EXPECT_EQ(sent.jsonText(), R"({"Address":"中山路1号","Area":"江苏省徐州市鼓楼区","AwardId":"21","Name":"张三",)"
                               R"("Phone":"13800138000","Type":"4","sid":"5f1c0b6e2d9a4e87"})");

    // Reloading the settings from their file means the values read next came through storage, not
    // from memory.
    kit::UserDefaults::resetStandard(stores.settingsFile());
    const DeliveryAddress stored = DeliveryAddress::stored();
    EXPECT_EQ(stored.area, "江苏省,徐州市,鼓楼区");
    // The rows are the province, city and district wheel positions 9, 2 and 0.
    EXPECT_EQ(stored.rows, (RegionList::Rows{9, 2, 0}));

    const auto next = open();
    EXPECT_EQ(next->topField()->text(), "张三");
    EXPECT_EQ(next->secondField()->text(), "江苏省,徐州市,鼓楼区");
    EXPECT_EQ(next->thirdField()->text(), "中山路1号");
    EXPECT_EQ(next->fourField()->text(), "13800138000");
    touch.tap(next->areaButton());
    touch.wait(1);
    const auto picker = next->pickView();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->selectedRowInComponent(kProvince), 9);
    EXPECT_EQ(picker->selectedRowInComponent(kCity), 2);
    EXPECT_EQ(picker->selectedRowInComponent(kDistrict), 0);
    EXPECT_EQ(picker->numberOfRowsInComponent(kCity), 13);
}

TEST_F(PostGoodsControllerTest, StoredRowsAreMovedInsideTheListAndAlwaysMatchTheStoredRegion)
{
    struct Case {
        const char* area;
        RegionList::Rows storedRows;
        const char* shown;
        RegionList::Rows pickerRows;
    };
    // Out-of-range rows of 99, and zero rows that disagree with the text, are both replaced by the
    // rows found by name, {9, 0, 0}. Rows that match, such as {0, 0, 5}, are kept. An unknown
    // region shows the placeholder and opens the picker at the first rows.
    for (const Case& c : std::vector<Case>{{"江苏省,南京市,玄武区", {99, 99, 99}, "江苏省,南京市,玄武区", {9, 0, 0}},
                                           {"江苏省,南京市,玄武区", {0, 0, 0}, "江苏省,南京市,玄武区", {9, 0, 0}},
                                           {"北京市,市辖区,海淀区", {0, 0, 5}, "北京市,市辖区,海淀区", {0, 0, 5}},
                                           {"火星,某市,某区", {3, 1, 2}, "所在地区", {0, 0, 0}}}) {
        SCOPED_TRACE(c.area);
        store(c.area, c.storedRows);
        const auto form = open();
        EXPECT_EQ(form->secondField()->text(), c.shown);
        touch.tap(form->areaButton());
        touch.wait(1);
        const auto picker = form->pickView();
        ASSERT_TRUE(picker);
        EXPECT_EQ((RegionList::Rows{picker->selectedRowInComponent(kProvince), picker->selectedRowInComponent(kCity),
                                    picker->selectedRowInComponent(kDistrict)}),
                  c.pickerRows);
        // Cancel closes the picker as well.
        touch.tap(buttonShowing("取消"));
        EXPECT_FALSE(form->pickView());
    }

    // An order placed without touching the picker stores the rows of the region it shows.
    store("江苏省,南京市,玄武区", {99, 99, 99});
    const auto form = open();
    ASSERT_TRUE(orderAndPay(form));
    EXPECT_EQ(lastParams("AwardUI", "PayOrder")["Area"].stringValue(), "江苏省南京市玄武区");
    // Placing the order also rewrites the stored rows to the corrected ones.
    EXPECT_EQ(DeliveryAddress::stored().rows, (RegionList::Rows{9, 0, 0}));
}

TEST_F(PostGoodsControllerTest, ACheckRefusesWhatIsMissingOrWrongAndTheNetworkWatchClosesThePicker)
{
    store("北京市,市辖区,东城区", {0, 0, 0});
    const auto form = open();
    // Ten digits after a leading space are refused as a phone number, so no order is sent.
    form->fourField()->setText(" 1380013800");
    touch.tap(form->exchangeButton());
    env.runUntilIdle();
    EXPECT_TRUE(toastShows("请输入正确的手机号"));
    EXPECT_FALSE(alertShowing("兑换确认"));
    EXPECT_TRUE(service.requestsFor("AwardUI", "PayOrder").empty());

    touch.tap(form->areaButton());
    ASSERT_TRUE(form->pickView());
    // Posting this notification closes the picker and its toolbar, just as the cancel button does.
    kit::NotificationCenter::defaultCenter().post(AppNotifications::kHideKeyboardsNotification);
    EXPECT_FALSE(form->pickView());
    EXPECT_FALSE(form->toolBar());
}

}
