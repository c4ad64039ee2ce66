#pragma once

// The application's own shared instances (network alert, loading animation,
// toast and the toasts waiting for it, picture cache and its fetcher, photo
// library, payments under way, the balance's owner, the renewal of ended
// sessions) put back to their first state, so that what one test left
// showing or cached cannot reach the next.
// The platform's are reset by the test environment and the application scope.
class SharedInstances {
public:
    static void reset();
};
