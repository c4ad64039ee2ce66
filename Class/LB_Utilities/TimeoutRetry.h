#pragma once

// The rule by which a screen answers its requests' time-outs (error code 300
// of AsynURLConnection): the first time-outs in a row, two unless the
// screen's request allows another number, send the request again; the next
// one gives up, and the screen shows the network alert. Any reply that
// arrives puts the count back to 0. One counter may serve several requests
// of a screen, so that their time-outs count together.
class TimeoutRetry {
public:
    static constexpr int kRetriesBeforeGivingUp = 2;

    explicit TimeoutRetry(int retries = kRetriesBeforeGivingUp);

    // Counts one time-out. True: send the request again. False: give up; the
    // count starts again from 0.
    bool shouldRetryAfterTimeout();
    // A reply came: the next time-out is the first of a new row.
    void reset() { count_ = 0; }
    int count() const { return count_; }

private:
    int retries_;
    int count_ = 0;
};
