#pragma once

#include "Foundation/Error.h"
#include "Foundation/Value.h"

#include <cstddef>
#include <functional>
#include <optional>

// The system's push service, as far as this device sees it: asked for a
// device token, it answers on a later turn of the main run loop with the
// token or with the reason there is none. Application asks it on behalf of
// the program (Application::registerForRemoteNotifications()); nothing else
// needs to.
//
// There is no real push server behind it. By default every request is
// answered with the device's token: kDeviceTokenLength bytes drawn from
// kit::Random at the first request and kept for the rest of the run, as a
// phone keeps its token. Tests choose the answer beforehand:
//
//   PushService::shared().answerWithToken(bytes);         // this token
//   PushService::shared().answerWithFailure(error);       // a failure
//   PushService::shared().neverAnswer();                  // silence
//
// Main thread only.
namespace kit {

class PushService {
public:
    static constexpr std::size_t kDeviceTokenLength = 32;
    static constexpr const char* kErrorDomain = "PushServiceErrorDomain";
    enum ErrorCode : int {
        // The device cannot receive pushes at all (for example the simulator).
        NotSupported = 3010,
        // The push service could not be reached.
        NoConnection = 3000,
    };

    using TokenHandler = std::function<void(const Bytes& deviceToken)>;
    using FailureHandler = std::function<void(const Error& error)>;

    static PushService& shared();
    // Back to the default answer, with a fresh token and no requests seen.
    static void resetShared();

    // Asks for the device token; exactly one of the handlers runs, on a later
    // turn of the main loop, unless the service is set never to answer.
    void requestDeviceToken(TokenHandler onToken, FailureHandler onFailure);

    // How many requests came in.
    std::size_t requestCount() const { return requestCount_; }

    // Scripting, for tests and the shell. A token of another length than
    // kDeviceTokenLength is handed on as given, so that a test can check how
    // its subject copes.
    void answerWithToken(Bytes deviceToken);
    void answerWithFailure(Error error);
    void neverAnswer();
    // The token the service answers with now, drawing it if none is set yet.
    Bytes deviceToken();

private:
    enum class Answer { Token, Failure, Never };

    Answer answer_ = Answer::Token;
    std::optional<Bytes> token_;
    std::optional<Error> failure_;
    std::size_t requestCount_ = 0;
};

}
