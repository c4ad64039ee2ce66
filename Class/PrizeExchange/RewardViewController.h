#pragma once

#include "Foundation/Value.h"
#include "UI/ViewController.h"

#include <memory>
#include <vector>

// The root screen of the third tab, the prize tab, in its least form: the top
// bar "奖品兑换", what the root tab bar reads and sets when the tab is chosen
// (the prize list, whether a list or a balance request is under way, the
// reload from page 1, the balance request), and its observer of "PushReward".
// The prize list, its requests, the balance shown in the top bar and the
// prize detail that a push opens arrive with the prize exchange itself; until
// then the list stays empty unless set, reloads and balance requests are only
// counted, and a push is recorded (the id of the prize it names) without
// opening anything.
//
// The root tab bar creates the screen once and keeps it for the whole run;
// the screen observes "PushReward" from its creation until it is destroyed.
// Main thread only.
class RewardViewController : public kit::ViewController {
public:
    static constexpr const char* kPushRewardNotification = "PushReward";

    static std::shared_ptr<RewardViewController> create();
    ~RewardViewController() override;

    void viewDidLoad() override;

    bool isRequesting() const { return isRequesting_; }
    void setIsRequesting(bool requesting) { isRequesting_ = requesting; }
    bool isRequestingWithGold() const { return isRequestingWithGold_; }
    void setIsRequestingWithGold(bool requesting) { isRequestingWithGold_ = requesting; }

    // The loaded prizes, a list.
    const kit::Value& allGoodsAry() const { return allGoodsAry_; }
    void setAllGoodsAry(kit::Value goods) { allGoodsAry_ = std::move(goods); }

    // Reloads the list from page 1; here it counts the reloads asked for.
    void initWithObjects() { ++reloadCount_; }
    int reloadCount() const { return reloadCount_; }
    // Asks for the bean balance; here it counts the requests asked for.
    void requestForUserBeans() { ++beanRequestCount_; }
    int beanRequestCount() const { return beanRequestCount_; }

    // The prize ids ("jp" read as an integer) of the pushes received, in order.
    const std::vector<int>& pushedPrizeIds() const { return pushedPrizeIds_; }

private:
    void getPushRewardGoods(const kit::Value& payload);

    bool isRequesting_ = false;
    bool isRequestingWithGold_ = false;
    kit::Value allGoodsAry_ = kit::Value::list();
    int reloadCount_ = 0;
    int beanRequestCount_ = 0;
    std::vector<int> pushedPrizeIds_;
};
