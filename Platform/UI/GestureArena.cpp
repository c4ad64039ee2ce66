/*
 * Keeps one Entry per live touch: the touch, the recognisers gathered from its view upward, and
 * two flags for what the views may still see of it. touchBegan and touchChanged feed the
 * recognisers first, then viewsMayHave decides delivery. Recognisers call mayBegin and
 * recognizerBegan back while they handle a touch, so its entry must already be listed;
 * touchFinished drops it.
 */
#include "UI/GestureArena.h"

#include "UI/GestureRecognizer.h"
#include "UI/View.h"

#include <algorithm>

namespace kit {

GestureArena::GestureArena(Delivery deliverToViews) : deliverToViews_(std::move(deliverToViews)) {}

bool GestureArena::touchBegan(const std::shared_ptr<Touch>& touch)
{
    auto entry = std::make_shared<Entry>();
    entry->touch = touch;
    for (auto view = touch->view(); view; view = view->superview()) {
        for (const auto& recognizer : GestureRecognizer::recognizersOf(*view)) {
            if (!recognizer->isEnabled()) {
                continue;
            }
            // A recogniser that finished on earlier touches and tracks none is set back to
            // Possible here, so it can join this touch.
            recognizer->restartIfFinished();
            if (recognizer->state() != GestureRecognizerState::Possible) {
                continue;
            }
            const auto delegate = recognizer->delegate();
            if (delegate && !delegate->gestureRecognizerShouldReceiveTouch(*recognizer, *touch)) {
                continue;
            }
            entry->recognizers.push_back(recognizer);
        }
    }
    // Listed before any delivery, so a recogniser that begins during it is found by mayBegin and
    // recognizerBegan.
    entries_.push_back(entry);
    for (const auto& recognizer : entry->recognizers) {
        recognizer->beginTracking(touch);
    }
    const auto recognizers = entry->recognizers;
    for (const auto& recognizer : recognizers) {
        // A recogniser that began earlier in this loop may already have failed this one; finished
        // recognisers skip the touch.
        if (recognizer->isEnabled() && !recognizer->isFinished()) {
            recognizer->deliver(*touch);
        }
    }
    return viewsMayHave(*entry);
}

bool GestureArena::touchChanged(const std::shared_ptr<Touch>& touch)
{
    const auto entry = find(*touch);
    if (!entry) {
        // A touch the arena does not know reaches the views unchanged.
        return true;
    }
    const auto recognizers = entry->recognizers;
    for (const auto& recognizer : recognizers) {
        if (recognizer->isEnabled() && !recognizer->isFinished()) {
            recognizer->deliver(*touch);
        }
    }
    return viewsMayHave(*entry);
}

void GestureArena::touchFinished(const std::shared_ptr<Touch>& touch)
{
    const auto entry = find(*touch);
    if (!entry) {
        return;
    }
    // stopTracking empties each recogniser's touches, which restartIfFinished needs before it
    // resets them.
    std::erase(entries_, entry);
    for (const auto& recognizer : entry->recognizers) {
        recognizer->stopTracking(touch);
    }
}

bool GestureArena::mayBegin(GestureRecognizer& recognizer) const
{
    // Checked across every touch the recogniser shares: one Began or Changed rival that is not
    // allowed together blocks it.
    for (const auto& entry : entries_) {
        const auto& list = entry->recognizers;
        const auto isIt = [&](const auto& r) { return r.get() == &recognizer; };
        if (std::none_of(list.begin(), list.end(), isIt)) {
            continue;
        }
        for (const auto& other : list) {
            const bool active =
                other->state() == GestureRecognizerState::Began || other->state() == GestureRecognizerState::Changed;
            if (other.get() != &recognizer && active && !together(recognizer, *other)) {
                return false;
            }
        }
    }
    return true;
}

void GestureArena::recognizerBegan(GestureRecognizer& recognizer)
{
    // Loops over copies, since withdrawFromViews delivers to the views and runs their code.
    const auto entries = entries_;
    for (const auto& entry : entries) {
        const auto list = entry->recognizers;
        if (std::none_of(list.begin(), list.end(), [&](const auto& r) { return r.get() == &recognizer; })) {
            continue;
        }
        for (const auto& other : list) {
            // Only rivals still Possible fail; active ones were already weighed by mayBegin.
            if (other.get() != &recognizer && other->state() == GestureRecognizerState::Possible &&
                !together(recognizer, *other)) {
                other->setState(GestureRecognizerState::Failed);
            }
        }
        if (recognizer.cancelsTouchesInView()) {
            withdrawFromViews(*entry);
        }
    }
}

void GestureArena::reset()
{
    entries_.clear();
}

std::shared_ptr<GestureArena::Entry> GestureArena::find(const Touch& touch) const
{
    const auto at =
        std::find_if(entries_.begin(), entries_.end(), [&](const auto& entry) { return entry->touch.get() == &touch; });
    return at == entries_.end() ? nullptr : *at;
}

bool GestureArena::viewsMayHave(Entry& entry)
{
    if (entry.withheld) {
        return false;
    }
    const TouchPhase phase = entry.touch->phase();
    // Once the began has been delivered, later phases pass at once. A held-back began waits: each
    // later phase rechecks holdsBack, and once every delaying recogniser has failed, the views get
    // a replayed began, then this phase.
    if (phase != TouchPhase::Began && !entry.beganHeldBack) {
        return true;
    }
    if (holdsBack(entry)) {
        entry.beganHeldBack = true;
        return false;
    }
    if (!entry.beganHeldBack) {
        return true;
    }
    entry.beganHeldBack = false;
    if (phase == TouchPhase::Cancelled) {
        // The views never saw the touch begin: they need not see it end.
        entry.withheld = true;
        return false;
    }
    // The phase is Began only for the replay and is then restored, so the dispatcher delivers the
    // real phase next.
    entry.touch->setPhase(TouchPhase::Began);
    deliverToViews_(entry.touch);
    entry.touch->setPhase(phase);
    return true;
}

bool GestureArena::holdsBack(const Entry& entry)
{
    return std::any_of(entry.recognizers.begin(), entry.recognizers.end(), [](const auto& recognizer) {
        // Only Possible recognisers hold back: one that has failed releases the touch.
        return recognizer->delaysTouchesBegan() && recognizer->isEnabled() &&
               recognizer->state() == GestureRecognizerState::Possible;
    });
}

bool GestureArena::together(GestureRecognizer& a, GestureRecognizer& b)
{
    const auto delegateA = a.delegate();
    const auto delegateB = b.delegate();
    // Either delegate may allow the pair; each is asked with its own recogniser first.
    return (delegateA && delegateA->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(a, b)) ||
           (delegateB && delegateB->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(b, a));
}

void GestureArena::withdrawFromViews(Entry& entry)
{
    if (entry.withheld) {
        return;
    }
    entry.withheld = true;
    // Views that never saw the began get no cancel; withheld alone keeps the later phases from
    // them.
    if (entry.beganHeldBack) {
        return;
    }
    const TouchPhase phase = entry.touch->phase();
    // Delivered as Cancelled, then restored, so the recognisers still see the real phase.
    entry.touch->setPhase(TouchPhase::Cancelled);
    deliverToViews_(entry.touch);
    entry.touch->setPhase(phase);
}

}
