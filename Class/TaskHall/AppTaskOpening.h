#pragma once

class GameGroup;

// The first thing the install row's button tries: opening the task's
// application through its URL scheme ("<scheme>://"). When there is no scheme
// or no installed application claims it, the caller installs instead. An
// opening counts toward a sign-in when SignInRule says so; then "IsOpenApp" is
// set, so that the next login reloads the task hall, and the caller starts
// timing the stay in the opened application. Main thread.
class AppTaskOpening {
public:
    enum class Outcome { Install, Opened, OpenedForSignIn };

    static Outcome open(const GameGroup& task);
};
