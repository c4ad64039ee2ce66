#pragma once

#include "Services/BannerView.h"
#include "Services/BannerViewDelegate.h"
#include "UI/View.h"
#include "UI/ViewController.h"

#include <memory>

// The task hall's advertising banner, shown when a login asks for it: a
// banner of the banner network (identifiers from AppConfig) 50 points high
// across the screen, just above the root tab bar, that refreshes itself. A
// failed load is tried again, at most kMaxReloads times for each banner.
// Showing the banner shortens the task table by the banner's height, once:
// a table already shorter than at its set-up keeps its height.
//
// A later show replaces the banner: the earlier one leaves the screen, so
// banners never pile up at the same place.
//
// The task hall owns it; it holds the screen weakly. Main thread only.
class TaskHallBanner : public kit::BannerViewDelegate, public std::enable_shared_from_this<TaskHallBanner> {
public:
    static constexpr const char* kNetwork = "banner";
    static constexpr double kBannerHeight = 50;
    static constexpr double kTabBarHeight = 51;
    static constexpr double kStatusBarHeight = 20;
    static constexpr int kMaxReloads = 5;

    static std::shared_ptr<TaskHallBanner> create(std::weak_ptr<kit::ViewController> screen);

    explicit TaskHallBanner(std::weak_ptr<kit::ViewController> screen);

    // Shows a new banner on the screen's view and shortens `table` when it is
    // at least `tableSetUpHeight` high.
    void showYouMiAd(const std::shared_ptr<kit::View>& table, double tableSetUpHeight);

    void bannerViewDidFailToLoadAd(kit::BannerView& banner, const kit::Error& error) override;

    const std::shared_ptr<kit::BannerView>& hallBannerView() const { return hallBannerView_; }
    int adFailCount() const { return adFailCount_; }

    // The banner's place: across the screen, its bottom on the tab bar; on a
    // system older than the modern one (ScreenMetrics) the status bar is not
    // part of the screen's view, so the banner sits that much higher.
    static kit::Rect bannerFrame();

private:
    std::weak_ptr<kit::ViewController> screen_;
    std::shared_ptr<kit::BannerView> hallBannerView_;
    int adFailCount_ = 0;
};
