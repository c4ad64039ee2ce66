/*
 * Every way a claim ends (its end, a move assignment, letGo()) leads to the static letGo(), which
 * acts once per hold and tells the animation only while it still lives.
 */
#include "Presentation/LoadingClaim.h"

#include "Presentation/LoadingView.h"

#include <utility>

LoadingClaim::LoadingClaim(std::shared_ptr<Hold> hold) : hold_(std::move(hold)) {}

LoadingClaim::~LoadingClaim()
{
    letGo();
}

// The source is left holding nothing, so its end lets nothing go.
LoadingClaim::LoadingClaim(LoadingClaim&& other) noexcept : hold_(std::exchange(other.hold_, nullptr)) {}

LoadingClaim& LoadingClaim::operator=(LoadingClaim&& other) noexcept
{
    if (this != &other) {
        auto previous = std::exchange(hold_, std::exchange(other.hold_, nullptr));
        letGo(previous);
    }
    return *this;
}

void LoadingClaim::letGo()
{
    letGo(hold_);
    hold_.reset();
}

bool LoadingClaim::isHeld(const std::weak_ptr<Hold>& hold)
{
    const auto held = hold.lock();
    return held && held->isHeld;
}

void LoadingClaim::letGo(const std::weak_ptr<Hold>& hold)
{
    const auto held = hold.lock();
    if (!held || !held->isHeld)
        return;
    // Cleared before the call: claimLetGo() drops the holds that are no longer held.
    held->isHeld = false;
    if (const auto animation = held->animation.lock())
        animation->claimLetGo();
}
