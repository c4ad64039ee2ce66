#pragma once

#include "Tour.h"

#include <memory>
#include <string>

class AppDelegate;

// The tour's last stops, after every tab's own: the screens and alerts a
// person meets that no stop before has shown. From the task hall: the store
// sheet that an open task's "安装/打开" presents, the application on it
// (47); the invitation card that the QR panel's "保存" saves to the photo
// album, written as the album holds it (48); the upload screen of a task's
// screenshot step as the task hall presents it, its sample pictures, the
// screenshot picker over it (listing a screenshot the tour takes of the task
// hall, as a person would), the slot filled and the alert that leaving then
// asks for (49-53); the QQ coins and Alipay exchange forms with the
// service's prices, each with the confirmation it asks for (54-57); the
// photo library and camera pickers that the profile's avatar sheet opens
// (58-59); the network alert that airplane mode brings up (60), after which
// the tour turns airplane mode off and taps "点击刷新"; and, back in the task
// hall, the notice that an offer wall's tile shows and the wall that its
// button opens (61-62).
class RemainingTour {
public:
    static void addTo(Tour& tour, std::shared_ptr<AppDelegate> delegate);

    // Stops that type `account` into the phone-credit, Alipay or Tenpay form
    // on top of the root navigation and tap its exchange button; the stop
    // `name` shows the confirmation it asks for, which is then cancelled.
    static void addPaymentConfirmation(Tour& tour, const std::shared_ptr<AppDelegate>& delegate,
                                       const std::string& name, const std::string& account);
};
