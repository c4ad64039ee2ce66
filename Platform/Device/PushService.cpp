/*
 * Holds the scripted answer to device-token requests and delivers it on the main queue. The token
 * is drawn on first need and kept, so every request gets the same bytes until answerWithToken() or
 * resetShared().
 */
#include "Device/PushService.h"

#include "Foundation/Dispatch.h"
#include "Foundation/Random.h"

namespace kit {

namespace {

// Fills the token from 32-bit words, low byte first; 32 bytes take 8 words, and the inner guard
// stops partway through a word for other lengths.
Bytes drawDeviceToken()
{
    Bytes token;
    token.reserve(PushService::kDeviceTokenLength);
    while (token.size() < PushService::kDeviceTokenLength) {
        std::uint32_t word = Random::next();
        for (int byte = 0; byte < 4 && token.size() < PushService::kDeviceTokenLength; ++byte, word >>= 8)
            token.push_back(static_cast<std::uint8_t>(word & 0xff));
    }
    return token;
}

}

PushService& PushService::shared()
{
    static PushService service;
    return service;
}

void PushService::resetShared()
{
    // Assigning a fresh object clears the token, the failure and the request count.
    shared() = PushService();
}

void PushService::requestDeviceToken(TokenHandler onToken, FailureHandler onFailure)
{
    ++requestCount_;
    switch (answer_) {
    case Answer::Token:
        // The token is taken when the request is made, so a later answerWithToken() does not
        // change an answer already queued.
        dispatch::main([token = deviceToken(), onToken = std::move(onToken)] {
            if (onToken)
                onToken(token);
        });
        break;
    case Answer::Failure:
        // answerWithFailure() sets failure_ together with this answer.
        dispatch::main([error = *failure_, onFailure = std::move(onFailure)] {
            if (onFailure)
                onFailure(error);
        });
        break;
    case Answer::Never:
        // The handlers are dropped, but the request is still counted.
        break;
    }
}

void PushService::answerWithToken(Bytes deviceToken)
{
    answer_ = Answer::Token;
    token_ = std::move(deviceToken);
}

void PushService::answerWithFailure(Error error)
{
    answer_ = Answer::Failure;
    failure_ = std::move(error);
}

void PushService::neverAnswer()
{
    answer_ = Answer::Never;
}

Bytes PushService::deviceToken()
{
    if (!token_)
        token_ = drawDeviceToken();
    return *token_;
}

}
