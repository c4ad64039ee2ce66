#pragma once

// What the community's three uploads (a question, an activity comment, a
// show-off post) do alike before and around storing: the text must hold
// something besides blanks and line breaks (EmptyContent otherwise) and
// stay within kMostTextBytes; the photos must pass CommunityPhotos; and an
// upload sent again with the same token is stored once, the copy getting the
// first one's reply (see RequestTokens).
//
// Every accepted upload answers {"flag":1,"message":"ok","body":...}, the
// form the client waits for.

#include "http/Reply.h"
#include "modules/Request.h"
#include "modules/ServiceContext.h"

#include <SQLiteCpp/Database.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <variant>

namespace service {

class CommunityUpload {
public:
    static constexpr std::size_t kMostTextBytes = 8 * 1024;
    static constexpr const char* kAcceptedMessage = "ok";

    // The body of the reply, or the code to refuse with.
    using Outcome = std::variant<nlohmann::json, ErrorCode>;
    using Store = std::function<Outcome(SQLite::Database& connection, const std::string& text)>;

    static Reply handle(const Request& request, ServiceContext& context, const std::string& textKey,
        const Store& store);

    // The text under `textKey` checked as an upload's text; a reply to a
    // show-off post is checked the same way.
    static std::variant<std::string, ErrorCode> checkedText(const Request& request, const std::string& textKey);
};

}
