#pragma once

#include "Foundation/Value.h"
#include "Wire/ComposerUpload.h"
#include "Wire/ServiceRequest.h"

#include <string>

// The wire of the web service's ActivityUI module, the activity centre's and
// the show-off board's. Every request carries "sid", taken from the session
// store when it is built.
class ActivityUI {
public:
    static constexpr const char* kModule = "ActivityUI";

    // --- Comments and show-off posts ----------------------------------------

    // PostCommit, the multipart upload of a comment on activity `activityId`:
    // "PARAM" {"sid", "AId", "Content": the stored form, "Token_time": a
    // number}; content {"sid","Content","AId","Token_time"} as JSON strings.
    static ServiceRequest postCommit(const std::string& activityId, const std::string& typedText, int tokenTime,
                                     const ComposerUpload::Photos& photos);
    // The beans a comment earned: body → "Msg" → "message".
    static int readCommentBeans(const kit::Value& body);

    // PostShowOrder, the multipart upload of a show-off post: "PARAM"
    // {"sid", "Content": the stored form, "Token_time": a number}; content
    // {"sid","Content"} as JSON strings, without the token.
    static ServiceRequest postShowOrder(const std::string& typedText, int tokenTime,
                                        const ComposerUpload::Photos& photos);
    // The new comment's or post's id, body → "id", as the reply gives it.
    static kit::Value readNewItemId(const kit::Value& body) { return body["id"]; }
};
