#include "LB_Utilities/TimeoutRetry.h"

bool TimeoutRetry::shouldRetryAfterTimeout()
{
    if (count_ < kRetriesBeforeGivingUp) {
        ++count_;
        return true;
    }
    count_ = 0;
    return false;
}
