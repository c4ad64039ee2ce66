#pragma once

#include "Foundation/Value.h"

#include <optional>
#include <string>
#include <vector>

// When opening a task application earns a sign-in, and what the task hall
// does each time this application becomes active again.
//
// A task is opened for a sign-in when its first step is done (state 2) and
// today's sign-in is still open (its sign-in state 0). The seconds spent in
// the opened application are counted per scheme into the settings store
// (SchemeTimeCounter); at each activation the scheme counted last is looked
// up: with at least "SignFreshTime" seconds (30 when the login gave none) and
// today's sign-in of the task in hand still open, its stored app id is sent
// for the sign-in; otherwise the table is reloaded, so that the install row
// shows the task's current state. Reads the shared settings store; any
// thread.
class SignInRule {
public:
    static constexpr int kDefaultSignFreshSeconds = 30;
    // "APP" + scheme + "_Status" while today's sign-in is open.
    static constexpr int kSignInOpenStatus = 0;
    // A step's "State" once done; a task's sign-in state while open.
    static constexpr int kDoneStepState = 2;
    static constexpr int kSignInStateOpen = 0;

    // `steps` are the task's step dictionaries.
    static bool opensForSignIn(const std::vector<kit::Value>& steps, int signInState);

    enum class Action { ReloadTable, SendSignIn, Nothing };
    struct Decision {
        Action action;
        // For SendSignIn: the app id stored for the scheme counted last.
        std::string appId;
    };

    // `installScheme` is the scheme of the task whose head row was tapped
    // last, nothing when none was.
    static Decision atActivation(const std::optional<std::string>& installScheme);

    // The seconds a sign-in needs.
    static int requiredSeconds();
};
