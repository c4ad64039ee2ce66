#pragma once

#include "Foundation/Error.h"
#include "Foundation/Value.h"
#include "Services/BannerViewDelegate.h"
#include "UI/Label.h"
#include "UI/View.h"
#include "UI/ViewController.h"

#include <memory>
#include <string>

// Stand-in for an outside network's banner: a view the application places
// on a screen and asks to load an advertisement. Made with the identifiers
// the network issued (a publisher id and a placement id), it is given a
// delegate and the controller that would present the advertiser's page.
// Where the real banner would draw an advertisement, a loaded banner shows
// a plain grey strip with the text "广告" (kAdText).
//
// A load answers on a later turn of the main loop: the banner shows its
// strip and reports bannerViewDidLoadAd, or, when AdNetworks::shared() has
// a scripted banner failure left, shows nothing new and reports
// bannerViewDidFailToLoadAd. Automatic refresh is recorded and kept, but
// the stand-in never reloads by itself. Every call is recorded in
// AdNetworks under the banner's network. Main thread only.
namespace kit {

class BannerView : public View {
public:
    static constexpr const char* kMethodCreate = "createBanner";
    static constexpr const char* kMethodSetAutoRefresh = "setAutoRefresh";
    static constexpr const char* kMethodLoadAd = "loadAd";
    static constexpr const char* kAdText = "广告";
    static constexpr const char* kErrorDomain = "kit.BannerView";
    static constexpr int kErrorCodeNoAd = 1;
    static constexpr Color kAdColor = Color::rgb(235, 235, 235);

    static std::shared_ptr<BannerView> create(std::string network, const Rect& frame, std::string publisherId,
                                              std::string placementId);

    BannerView(Token token, const Rect& frame, std::string network, int number);

    const std::string& network() const { return network_; }
    int number() const { return number_; }

    void setAutoRefresh(bool enabled);
    bool autoRefresh() const { return autoRefresh_; }
    void setDelegate(std::weak_ptr<BannerViewDelegate> delegate) { delegate_ = std::move(delegate); }
    void setRootViewController(std::weak_ptr<ViewController> controller) { rootViewController_ = std::move(controller); }
    std::shared_ptr<ViewController> rootViewController() const { return rootViewController_.lock(); }

    void loadAd();

    // Loads asked for, and whether an advertisement shows.
    int loadCount() const { return loadCount_; }
    bool hasAd() const { return adLabel_ != nullptr; }

private:
    void record(const char* method, Value arguments = Value::dictionary());
    void showAd();

    std::string network_;
    int number_;
    bool autoRefresh_ = false;
    int loadCount_ = 0;
    std::weak_ptr<BannerViewDelegate> delegate_;
    std::weak_ptr<ViewController> rootViewController_;
    std::shared_ptr<Label> adLabel_;
};

}
