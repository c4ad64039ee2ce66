#pragma once

// The word that the web service answered a request, whatever the reply
// says: it can be reached again. ServiceRequest posts kNotification for every
// reply that arrives, before its sender reads it; what waits for the service
// to come back (an order in doubt) observes it. Main thread only.
class ServiceAnswered {
public:
    static constexpr const char* kNotification = "ServiceAnswered";

    static void post();
};
