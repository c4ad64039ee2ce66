/*
 * Counts live Holds in one function-local counter; the loop is tracking exactly while that count
 * is above zero.
 */
#include "UI/RunLoopTracking.h"

#include <cassert>

namespace kit {

namespace {

int& liveHolds()
{
    static int holds = 0;
    return holds;
}

}

RunLoopTracking::Hold::Hold()
{
    ++liveHolds();
}

RunLoopTracking::Hold::~Hold()
{
    assert(liveHolds() > 0);
    --liveHolds();
}

bool RunLoopTracking::isTracking()
{
    return liveHolds() > 0;
}

Mode RunLoopTracking::mode()
{
    return isTracking() ? Mode::Tracking : Mode::Default;
}

}
