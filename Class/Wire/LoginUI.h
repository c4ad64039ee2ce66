#pragma once

#include "Base/LoginRequest.h"
#include "Foundation/Value.h"
#include "Wire/ServiceReply.h"
#include "Wire/ServiceRequest.h"

#include <string>

// The wire of the web service's LoginUI module: the device login, the report
// of the last use ("Scene") and the push token ("setToken"). Requests that
// carry the session take "sid" from the session store when they are built.
class LoginUI {
public:
    static constexpr const char* kModule = "LoginUI";
    static constexpr int kTokenAcceptedState = 0;

    // What a reply of the device login means. The service answers with a
    // top-level "flag" and, for an accepted login, a "body" dictionary
    // carrying a second "flag":
    //
    //   top "flag" 2                                   Locked
    //   top "flag" 1, body a dictionary, body "flag"
    //     1, 0, missing or null                        Succeeded (the body holds the session)
    //     anything else                                Locked
    //   top "flag" 1 without a body dictionary         Ignored: nothing in it to store
    //   any other top "flag", or not JSON at all       Ignored
    enum class LoginOutcome { Succeeded, Locked, Ignored };
    struct LoginResult {
        LoginOutcome outcome = LoginOutcome::Ignored;
        // The body of a successful login; nothing otherwise.
        kit::Value body;
    };

    // "Mac", "Version", "mobel", "chanal", "vindor", "sys_ver", "uuid",
    // "idfa", "ouuid", "sign" and "token", all texts.
    static ServiceRequest login(const LoginRequest::Device& device, const std::string& channel,
                                const std::string& sign, const std::string& token);
    static LoginResult readLogin(const ServiceReply& reply);

    // "timelong" and "network" (0 when unset), "logintime" and "sid", as the
    // store keeps them.
    static ServiceRequest scene(const kit::Value& useSeconds, const kit::Value& networkType,
                                const kit::Value& loginTime);

    // "sid", "token", "zotoken", "bPushId" and "chanal".
    static ServiceRequest setToken(const std::string& token, const std::string& md5Token,
                                   const std::string& pushUserId, const std::string& channel);
    // The token counts as accepted only when the body's "State" reads
    // kTokenAcceptedState; a reply without "State" (or not JSON) does not.
    static bool readSetTokenAccepted(const ServiceReply& reply);
};
