/*
 * Builds banner views whose every call is logged in AdNetworks with the banner's number. loadAd()
 * settles success or failure at call time by taking one scripted failure. A block on a later
 * main-loop turn then shows the grey strip or not, and tells the delegate.
 */
#include "Services/BannerView.h"

#include "Foundation/Dispatch.h"
#include "Graphics/Font.h"
#include "Services/AdNetworks.h"

namespace kit {

namespace {

constexpr double kAdFontSize = 12;

}

std::shared_ptr<BannerView> BannerView::create(std::string network, const Rect& frame, std::string publisherId,
                                               std::string placementId)
{
    // The number is taken first, so the create record already carries it.
    auto banner = std::make_shared<BannerView>(Token{}, frame, std::move(network),
                                               AdNetworks::shared().nextObjectNumber());
    Value arguments = Value::dictionary();
    arguments.set("publisherId", std::move(publisherId));
    arguments.set("placementId", std::move(placementId));
    banner->record(kMethodCreate, arguments);
    return banner;
}

BannerView::BannerView(Token token, const Rect& frame, std::string network, int number)
    : View(token, frame)
    , network_(std::move(network))
    , number_(number)
{
}

void BannerView::setAutoRefresh(bool enabled)
{
    Value arguments = Value::dictionary();
    arguments.set("enabled", enabled);
    record(kMethodSetAutoRefresh, arguments);
    autoRefresh_ = enabled;
}

void BannerView::loadAd()
{
    // Counts every call, including loads that fail and loads after an ad already shows.
    ++loadCount_;
    record(kMethodLoadAd);
    // Taken now rather than in the block, so two quick loads use up failures in call order.
    const bool fails = AdNetworks::shared().takeBannerLoadFailure();
    // Captured weakly: a banner destroyed before the block runs gets no callback.
    dispatch::main([weak = std::weak_ptr<View>(shared_from_this()), fails] {
        const auto banner = std::static_pointer_cast<BannerView>(weak.lock());
        if (!banner)
            return;
        // Looked up when the block runs, so a delegate set after loadAd() still hears the answer.
        const auto delegate = banner->delegate_.lock();
        if (fails) {
            // A failed load leaves an ad that already shows in place.
            if (delegate)
                delegate->bannerViewDidFailToLoadAd(*banner, Error(kErrorDomain, kErrorCodeNoAd, "no ad to show"));
            return;
        }
        banner->showAd();
        if (delegate)
            delegate->bannerViewDidLoadAd(*banner);
    });
}

void BannerView::showAd()
{
    // A second successful load adds no second label, though the delegate is still told.
    if (adLabel_)
        return;
    setBackgroundColor(kAdColor);
    adLabel_ = Label::create(bounds());
    adLabel_->setText(kAdText);
    adLabel_->setFont(Font::systemFont(kAdFontSize));
    adLabel_->setTextAlignment(TextAlignment::Center);
    addSubview(adLabel_);
}

void BannerView::record(const char* method, Value arguments)
{
    // Set after the caller's keys, so a "banner" argument passed in is overwritten.
    arguments.set("banner", number_);
    AdNetworks::shared().record(network_, method, std::move(arguments));
}

}
