/*
 * Checks that a banner's ad load answers its delegate only on a later run-loop turn.
 * AdNetworks::shared() records every call, and can be told to fail the next loads, so one test can
 * script a failure and then a success. A banner released before its answer arrives must not reach
 * its delegate.
 */
#include "Services/BannerView.h"

#include "Services/AdNetworks.h"
#include "Testing/ApplicationTestScope.h"
#include "Testing/UITestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kit::AdNetworks;
using kit::BannerView;

// Keeps one string per delegate callback, so the order of load outcomes can be compared as a
// single vector.
class RecordingBannerDelegate : public kit::BannerViewDelegate {
public:
    std::vector<std::string> reports;
    void bannerViewDidLoadAd(BannerView&) override { reports.push_back("loaded"); }
    void bannerViewDidFailToLoadAd(BannerView&, const kit::Error& error) override
    {
        // The failure string carries the error's code, which the first test expects to be 1.
        reports.push_back("failed " + std::to_string(error.code()));
    }
};

TEST(BannerViewTest, LoadsAnswerOnALaterTurnWithTheScriptedFailuresFirst)
{
    kit::UITestEnvironment env;
    kit::ApplicationTestScope app;
    const auto delegate = std::make_shared<RecordingBannerDelegate>();
    const auto banner = BannerView::create("banner", {0, 417, 320, 50}, "pub", "place");
    banner->setDelegate(delegate);
    // Only the next single load fails, so the first loadAd reports a failure and the second
    // succeeds.
    AdNetworks::shared().failNextBannerLoads(1);

    banner->loadAd();
    // No answer is delivered synchronously; it waits for the environment to run the loop.
    EXPECT_TRUE(delegate->reports.empty());
    env.runUntilIdle();
    EXPECT_FALSE(banner->hasAd());
    banner->loadAd();
    env.runUntilIdle();

    EXPECT_EQ(delegate->reports, (std::vector<std::string>{"failed 1", "loaded"}));
    EXPECT_TRUE(banner->hasAd());
    EXPECT_EQ(banner->loadCount(), 2);
    // The first recorded call is the create, and it carries the publisher and placement ids given
    // to create.
    const auto created = AdNetworks::shared().calls().front();
    EXPECT_EQ(created.method, BannerView::kMethodCreate);
    EXPECT_EQ(created.arguments["publisherId"], kit::Value("pub"));
    EXPECT_EQ(created.arguments["placementId"], kit::Value("place"));
    EXPECT_EQ(AdNetworks::shared().countOf("banner", BannerView::kMethodLoadAd), 2u);
}

TEST(BannerViewTest, ABannerGoneBeforeItsAnswerHearsNothing)
{
    kit::UITestEnvironment env;
    kit::ApplicationTestScope app;
    const auto delegate = std::make_shared<RecordingBannerDelegate>();
    auto banner = BannerView::create("banner", {}, "pub", "place");
    banner->setDelegate(delegate);

    banner->loadAd();
    // Drops the only strong reference while the load is still pending, so the delivery on the next
    // turn must find no banner.
    banner.reset();
    env.runUntilIdle();

    EXPECT_TRUE(delegate->reports.empty());
}

}
