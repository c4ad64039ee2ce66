#pragma once

#include "Foundation/Value.h"
#include "Wire/ServiceReply.h"

#include <optional>
#include <string>
#include <vector>

// What the three uploads of the composer share on the wire: a question
// (MyCenterUI/SubmitQuestion), an activity comment (ActivityUI/PostCommit)
// and a show-off post (ActivityUI/PostShowOrder) each send the typed text,
// a token against double sending and up to three photos in one multipart
// body, and each answers in the same envelope.
//
// The text goes in two forms: in the "PARAM" dictionary with every line feed
// written as the two characters backslash and n (the service's stored form),
// and in the content line as a JSON string of the typed text, where a line
// feed becomes the same two characters through JSON's own escape, and a
// quotation mark or backslash the user typed stays text.
class ComposerUpload {
public:
    // Up to three photos, in slot order; an empty slot sends no part but
    // keeps the numbering (userfile_0, userfile_2).
    using Photos = std::vector<std::optional<kit::Bytes>>;

    // How the service answered an upload.
    enum class Outcome {
        Accepted,  // "flag" 1 and "message" "ok"
        Refused,   // "flag" 1 with another "message"
        Failed,    // "flag" 2: the code is in `code`
        Unreadable // any other "flag", or not JSON
    };
    struct Reply {
        Outcome outcome = Outcome::Unreadable;
        // The failure's code as the service wrote it ("-30003004"), for Failed.
        std::string code;
        kit::Value body;
    };

    static constexpr const char* kAcceptedMessage = "ok";

    // The text with each line feed written as backslash and n.
    static std::string storedForm(const std::string& typed);
    static Reply read(const ServiceReply& reply);
};
