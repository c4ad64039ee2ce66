#include "Services/AdNetworks.h"

#include "Foundation/NotificationCenter.h"

#include <algorithm>

namespace kit {

AdNetworks& AdNetworks::shared()
{
    static AdNetworks networks;
    return networks;
}

void AdNetworks::resetShared()
{
    // Assigns a fresh instance over the static one, so references from shared() stay valid while
    // calls, configurations, walls and scripts all start over; dropping showingWalls_ lets go of
    // walls nobody else holds.
    shared() = AdNetworks();
}

void AdNetworks::configure(const std::string& network, const Value& settings)
{
    // Later keys win: configuring {key: a} then {key: b, id: c} leaves key b and id c.
    Value merged = configuration(network);
    for (const auto& key : settings.keys())
        merged.set(key, settings[key]);
    configurations_[network] = merged;
    // The record keeps only what this call passed, not the merged configuration.
    record(network, kMethodConfigure, settings);
    // Posted on every configure, not only the first for a network.
    postFor(network, kConnectedNotification);
}

void AdNetworks::requestStartingScore(const std::string& network)
{
    record(network, kMethodRequestStartingScore, Value::dictionary());
}

void AdNetworks::postFor(const std::string& network, const char* notification)
{
    Value userInfo = Value::dictionary();
    userInfo.set(kNetworkKey, network);
    NotificationCenter::defaultCenter().post(notification, nullptr, std::move(userInfo));
}

Value AdNetworks::configuration(const std::string& network) const
{
    const auto found = configurations_.find(network);
    return found == configurations_.end() ? Value::dictionary() : found->second;
}

void AdNetworks::record(const std::string& network, const std::string& method, Value arguments)
{
    // A non-dictionary is replaced and its contents dropped, so the network key can always be set.
    if (!arguments.isDictionary())
        arguments = Value::dictionary();
    // Set after the caller's keys, so a "network" argument passed in is overwritten.
    arguments.set(kNetworkKey, network);
    calls_.push_back({method, std::move(arguments)});
}

std::vector<ServiceCall> AdNetworks::callsFor(const std::string& network) const
{
    std::vector<ServiceCall> calls;
    // Copies the matching calls in their recorded order.
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(calls),
                 [&](const ServiceCall& call) { return call.arguments[kNetworkKey].stringValue() == network; });
    return calls;
}

std::size_t AdNetworks::countOf(const std::string& network, const std::string& method) const
{
    const auto calls = callsFor(network);
    return std::size_t(std::count_if(calls.begin(), calls.end(),
                                     [&](const ServiceCall& call) { return call.method == method; }));
}

void AdNetworks::keepShowingWall(std::shared_ptr<OfferWall> wall)
{
    showingWalls_.push_back(std::move(wall));
}

void AdNetworks::releaseClosedWall(const OfferWall& wall)
{
    // Matches by address, so only this wall object is dropped; releasing a wall not kept removes
    // nothing.
    std::erase_if(showingWalls_, [&](const std::shared_ptr<OfferWall>& showing) { return showing.get() == &wall; });
}

void AdNetworks::setPresentationFails(const std::string& network, bool fails)
{
    if (fails)
        failingPresentations_.insert(network);
    else
        failingPresentations_.erase(network);
}

bool AdNetworks::presentationFails(const std::string& network) const
{
    return failingPresentations_.contains(network);
}

bool AdNetworks::takeBannerLoadFailure()
{
    // After failNextBannerLoads(2) the first two calls return true and the third false; a negative
    // count acts as zero.
    if (bannerLoadFailures_ <= 0)
        return false;
    --bannerLoadFailures_;
    return true;
}

}
