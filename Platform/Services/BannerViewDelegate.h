#pragma once

#include "Foundation/Error.h"

// What a banner (BannerView) tells the application about its loads. Both
// reports are optional. Main thread.
namespace kit {

class BannerView;

class BannerViewDelegate {
public:
    virtual ~BannerViewDelegate() = default;
    virtual void bannerViewDidLoadAd(BannerView& /*banner*/) {}
    virtual void bannerViewDidFailToLoadAd(BannerView& /*banner*/, const Error& /*error*/) {}
};

}
