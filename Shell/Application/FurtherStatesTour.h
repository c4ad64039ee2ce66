#pragma once

#include "Tour.h"

#include <functional>
#include <memory>

class AppDelegate;

// The tour's last stops, after the focused field: states of screens that the
// stops before pass by without photographing. The composer's photo sheet
// ("拍照", "从相册选择") and the alert that leaving it with a text asks for
// ("放弃本次编辑？"); the phone-credit and Tenpay forms' confirmations, an
// account typed in (each cancelled); the delivery-address form filled in,
// its region chosen in the picker; a prize's detail opened by a push ("jp")
// while the application was in the background; the exchange records opened
// by a push ("fh"), after the operator, when there is one, delivered the
// tour's order; the settings with an update offer stored, its row marked
// "有更新", and the update alert that the row's tap shows (the tour then puts
// back the offer it found); and the number guess after the operator, when
// there is one, closed the period. The records' and the guess's stops are
// named by what they show: "exchange-records-delivered" or
// "exchange-records-waiting", "number-guess-closed" or "number-guess-open",
// and each waits until its screen shows that state.
class FurtherStatesTour {
public:
    // What the service's operator does for the stops, when the tour has one
    // (a test has; the program's own tour has not, and shows the order
    // waiting and the period open).
    struct Operator {
        std::function<void()> deliverOrders;
        std::function<void()> closeGuessPeriod;
    };

    static void addTo(Tour& tour, std::shared_ptr<AppDelegate> delegate, Operator acts = {});
};
