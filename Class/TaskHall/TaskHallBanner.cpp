/*
 * Puts a self-refreshing banner on the screen's view just above the tab bar and serves as its
 * delegate. A later show removes the earlier banner and resets the failure count. Failed loads are
 * retried only for the banner now on show. On a show, the table is also shortened when it is still
 * at least its set-up height.
 */
#include "TaskHall/TaskHallBanner.h"

#include "Base/AppConfig.h"
#include "Presentation/ScreenMetrics.h"

std::shared_ptr<TaskHallBanner> TaskHallBanner::create(std::weak_ptr<kit::ViewController> screen)
{
    return std::make_shared<TaskHallBanner>(std::move(screen));
}

TaskHallBanner::TaskHallBanner(std::weak_ptr<kit::ViewController> screen) : screen_(std::move(screen)) {}

kit::Rect TaskHallBanner::bannerFrame()
{
    // The banner's bottom sits kTabBarHeight above the screen's bottom: on a 568-point screen y =
    // 568 - 51 - 50 = 467, and 447 when the status bar is taken off.
    double y = ScreenMetrics::screenHeight() - kTabBarHeight - kBannerHeight;
    if (!ScreenMetrics::isModernSystem())
        y -= kStatusBarHeight;
    return {0, y, ScreenMetrics::screenWidth(), kBannerHeight};
}

void TaskHallBanner::showYouMiAd(const std::shared_ptr<kit::View>& table, double tableSetUpHeight)
{
    const auto screen = screen_.lock();
    // With the screen gone there is nowhere to add the banner, so nothing changes, not even the
    // failure count.
    if (!screen)
        return;
    adFailCount_ = 0;
    if (hallBannerView_)
        hallBannerView_->removeFromSuperview();
    hallBannerView_ = kit::BannerView::create(kNetwork, bannerFrame(),
                                              AppConfig::adNetworkSetting(AdNetworkSetting::BannerPublisherId),
                                              AppConfig::adNetworkSetting(AdNetworkSetting::BannerPlacementId));
    hallBannerView_->setAutoRefresh(true);
    hallBannerView_->setDelegate(weak_from_this());
    hallBannerView_->setRootViewController(screen);
    screen->view()->addSubview(hallBannerView_);
    hallBannerView_->loadAd();

    // A 500-point table set up at 500 becomes 450; a second show sees 450 < 500 and leaves it, so
    // the table loses the banner's height only once.
    if (table && table->frame().height() >= tableSetUpHeight) {
        kit::Rect frame = table->frame();
        frame.size.height -= kBannerHeight;
        table->setFrame(frame);
    }
}

void TaskHallBanner::bannerViewDidFailToLoadAd(kit::BannerView& banner, const kit::Error&)
{
    // Only the banner on show is tried again; a replaced one stays quiet.
    if (&banner != hallBannerView_.get() || adFailCount_ >= kMaxReloads)
        return;
    banner.loadAd();
    ++adFailCount_;
}
