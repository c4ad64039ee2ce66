/*
 * Counts consecutive time-outs: with 2 retries, calls return true, true, then false and reset.
 */
#include "LB_Utilities/TimeoutRetry.h"

TimeoutRetry::TimeoutRetry(int retries)
    : retries_(retries)
{
}

bool TimeoutRetry::shouldRetryAfterTimeout()
{
    if (count_ < retries_) {
        ++count_;
        return true;
    }
    count_ = 0;
    return false;
}
