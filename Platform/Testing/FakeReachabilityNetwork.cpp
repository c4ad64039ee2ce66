/*
 * Replaces the reachability factory for the lifetime of one object, so every watch it makes is a
 * FakeReachability that starts with the network's current flags. The targets and watches it made
 * are kept in a shared State, which setFlags and liveWatches read.
 */
#include "Testing/FakeReachabilityNetwork.h"

namespace kit {

// State is held in a shared pointer so the installed factory can refer to it weakly.
struct FakeReachabilityNetwork::State {
    std::optional<ReachabilityFlags> flags;
    std::vector<std::string> targets;
    std::vector<std::weak_ptr<FakeReachability>> watches;
};

FakeReachabilityNetwork::FakeReachabilityNetwork(std::optional<ReachabilityFlags> flags)
    : state_(std::make_shared<State>())
{
    state_->flags = flags;
    // If the network is gone but the factory is still called, the factory makes no watch and
    // returns null.
    Reachability::setFactoryForTesting([weakState = std::weak_ptr<State>(state_)](const std::string& target)
                                           -> std::shared_ptr<Reachability> {
        auto state = weakState.lock();
        if (!state)
            return nullptr;
        auto watch = FakeReachability::create(target, state->flags);
        state->targets.push_back(target);
        // Watches are held weakly, so the network never keeps one alive; liveWatches skips those
        // already destroyed.
        state->watches.push_back(watch);
        return watch;
    });
}

FakeReachabilityNetwork::~FakeReachabilityNetwork()
{
    // Clearing the factory ends the faking for watches made later; existing fakes remain as they
    // are.
    Reachability::setFactoryForTesting(nullptr);
}

void FakeReachabilityNetwork::setFlags(ReachabilityFlags flags)
{
    state_->flags = flags;
    for (auto& watch : liveWatches())
        watch->setFlags(flags);
}

std::vector<std::string> FakeReachabilityNetwork::watchedTargets() const
{
    return state_->targets;
}

std::vector<std::shared_ptr<FakeReachability>> FakeReachabilityNetwork::liveWatches() const
{
    std::vector<std::shared_ptr<FakeReachability>> live;
    for (auto& weak : state_->watches) {
        if (auto watch = weak.lock())
            live.push_back(watch);
    }
    return live;
}

}
