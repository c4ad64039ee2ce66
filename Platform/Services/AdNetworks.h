#pragma once

#include "Foundation/Value.h"
#include "Services/ServiceCall.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The common record of the stand-ins for the clients of outside advertising
// networks that the application hosts: the offer walls (OfferWall) and the
// banners (BannerView). A network is named by a short code the application
// chooses ("youmi", "aide", ...).
//
// The real clients are set up with their network's keys before use; here
// configure() keeps what a network was given, merged per network, and
// records it. Every call on a wall or a banner is recorded too, in order,
// with the network's code under "network" in its arguments. Keys and user
// ids are kept in memory for inspection and never written or printed.
//
// Like some real clients, the stand-ins post two notifications (no sender,
// the network's code under "network" in the user information): the
// connection made, at each configure(), and a wall closed by the user.
//
// The walls showing are kept here, so that whoever opened a wall need not
// hold it; resetShared() lets them go.
//
// Tests script the failures: a network whose walls cannot be shown, and a
// number of banner loads that fail. Main thread only.
namespace kit {

class OfferWall;

class AdNetworks {
public:
    static constexpr const char* kMethodConfigure = "configure";
    static constexpr const char* kMethodRequestStartingScore = "requestStartingScore";
    static constexpr const char* kNetworkKey = "network";
    static constexpr const char* kConnectedNotification = "kit.AdNetworks.connected";
    static constexpr const char* kWallClosedNotification = "kit.AdNetworks.wallClosed";

    static AdNetworks& shared();
    static void resetShared();

    // --- Set-up of a network's client ----------------------------------------
    // Merges `settings` (a dictionary) into the network's configuration.
    void configure(const std::string& network, const Value& settings);
    // What the network was configured with so far; an empty dictionary when never.
    Value configuration(const std::string& network) const;
    // The client asks its service for the points the user starts with; the
    // answer goes to the client alone, so here the ask is only recorded.
    void requestStartingScore(const std::string& network);

    // --- The record ---------------------------------------------------------------
    // Records one call of a network's wall or banner; `arguments` is a dictionary.
    void record(const std::string& network, const std::string& method, Value arguments);
    const std::vector<ServiceCall>& calls() const { return calls_; }
    std::vector<ServiceCall> callsFor(const std::string& network) const;
    std::size_t countOf(const std::string& network, const std::string& method) const;
    // A number for each wall or banner made, from 1, so records tell objects apart.
    int nextObjectNumber() { return ++objectsMade_; }

    // --- Walls on the screen --------------------------------------------------------
    // A network's client keeps its wall while it shows, as the real clients
    // do; the wall calls these when it shows and when it is closed.
    void keepShowingWall(std::shared_ptr<OfferWall> wall);
    void releaseClosedWall(const OfferWall& wall);
    // The walls showing now, oldest first.
    const std::vector<std::shared_ptr<OfferWall>>& showingWalls() const { return showingWalls_; }

    // --- Scripting ------------------------------------------------------------------
    // The network's walls fail to show (OfferWall::present and showInView).
    void setPresentationFails(const std::string& network, bool fails);
    bool presentationFails(const std::string& network) const;
    // The next `count` banner loads of any network fail.
    void failNextBannerLoads(int count) { bannerLoadFailures_ = count; }
    // True, and one failure fewer, when the banner load now under way is to fail.
    bool takeBannerLoadFailure();

    // Posts one of the clients' notifications for `network`.
    static void postFor(const std::string& network, const char* notification);

private:
    std::vector<ServiceCall> calls_;
    std::map<std::string, Value> configurations_;
    std::vector<std::shared_ptr<OfferWall>> showingWalls_;
    std::set<std::string> failingPresentations_;
    int bannerLoadFailures_ = 0;
    int objectsMade_ = 0;
};

}
