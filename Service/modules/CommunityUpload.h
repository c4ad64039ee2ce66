#pragma once

// What the community's three uploads (a question, an activity comment, a
// show-off post) do alike before and around storing: the text must hold
// something besides blanks and line breaks (EmptyContent otherwise) and
// stay within kMostTextBytes; the user must not have written the texts it
// may in the last minute ("communityTextsPerMinute", shared with the
// replies to show-off posts; TooManyComments otherwise); the photos must
// pass CommunityPhotos; and an upload sent again with the same token is
// stored once, the copy getting the first one's reply (see RequestTokens),
// whatever the rate says by then. What can be refused before the photos are
// decoded is refused then (checkBeforeDecoding).
//
// Every accepted upload answers {"flag":1,"message":"ok","body":...}, the
// form the client waits for.

#include "http/Reply.h"
#include "modules/Request.h"
#include "modules/ServiceContext.h"

#include <SQLiteCpp/Database.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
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

    using Check = std::function<std::optional<ErrorCode>(SQLite::Database& connection)>;

    // What an upload is refused before its photos are decoded: the text, the
    // user's rate of texts, the photos' number, format and bytes, the
    // method's own check of what the store holds now (`own`), then the
    // picture caps. The rate is only looked at here; the text takes its turn
    // when it is stored.
    static std::optional<ErrorCode> checkBeforeDecoding(const Request& request, ServiceContext& context,
        SQLite::Database& connection, const std::string& textKey, const Check& own = {});
    static Reply handle(const Request& request, ServiceContext& context, const std::string& textKey,
        const Store& store);

    // The text under `textKey` checked as an upload's text; a reply to a
    // show-off post is checked the same way.
    static std::variant<std::string, ErrorCode> checkedText(const Request& request, const std::string& textKey);

    // Takes one of the texts the request's user may write to the community
    // in a minute; TooManyComments when they are used up. A reply to a
    // show-off post takes its turn the same way.
    static std::optional<ErrorCode> takeTextTurn(const Request& request, ServiceContext& context);
};

}
