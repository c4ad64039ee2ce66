#pragma once

#include "Foundation/Value.h"
#include "Tour.h"

#include <memory>
#include <vector>

class AppDelegate;
class GoodsModel;

// The tour's closing stops, after the offer wall: the prompts and panels a
// person meets that no stop before photographs. The update prompt "又有新版本啦"
// over the task hall, as the launch's version check shows it once a login
// has stored an optional update offer (63; the tour stores one as the
// login reply would, declines it with "取消" and then puts back the offer and
// the declined version it found); the prize tab's disclaimer "免责声明" that
// its top bar's left button shows again (64); the low-balance alert
// "金豆余额不足" over the detail of the dearest prize on sale, the prize list
// pulled for its next page until it has every page, closed with "赚金豆",
// which returns to the task hall (65); the message centre's sheet
// "删除" that a long press on a message brings up, as the account tab's
// messages row opens it, cancelled (66); the alert of the featured card
// "每日签到", whose "立即签到" shows "温馨提示" (67); and the Tenpay form
// "财付通" that the prize tab's fourth button opens, with the service's
// prices (68); and the activity centre's disclaimer "免责声明", as its first
// appearance after installing shows it (69).
class ClosingTour {
public:
    static void addTo(Tour& tour, std::shared_ptr<AppDelegate> delegate);

    // The optional update offer the tour stores as a login reply carrying
    // one would: a version after this build's, what it brings, its address.
    static kit::Value optionalOffer();

    // The place among `prizes` of the prize whose detail the low-balance
    // alert is shown over: of those that cost more than `balance`, the
    // dearest on sale (a sold-out prize only when none on sale costs that
    // much); -1 when none costs more.
    static int prizeBeyondBalance(const std::vector<std::shared_ptr<GoodsModel>>& prizes, long long balance);
};
