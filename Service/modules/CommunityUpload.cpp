/*
 * Does the shared work of a community upload around the method's own store. checkBeforeDecoding
 * refuses cheaply before pictures are decoded: text, the per-minute rate (only looked at), the
 * photos as they arrived, the method's own check, then the picture caps. handle checks the text
 * again and the decoded photos, then stores under the request token and hands the text turn to
 * RequestTokens::write. A request session is assumed throughout.
 */
#include "modules/CommunityUpload.h"

#include "domain/CommunityPhotos.h"
#include "domain/WindowQuota.h"
#include "modules/RefusalCodes.h"
#include "modules/RequestTokens.h"
#include "modules/UploadChecks.h"

namespace service {

namespace {

// Whether the text holds nothing but blanks and line breaks, also in the
// escaped form (backslash and n) the client sends them in.
bool isBlank(const std::string& text)
{
    // An empty text counts as blank, so a missing key (read as empty) is refused as EmptyContent.
    // "  \n \\n" is blank; a lone backslash at the end, or "\\x", is not.
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char c = text[index];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            continue;
        if (c == '\\' && index + 1 < text.size() && text[index + 1] == 'n') {
            ++index;
            continue;
        }
        return false;
    }
    return true;
}

// The key under which the quota counts this user's texts.
std::string writerOf(const Request& request)
{
    return WindowQuota::holderOf(request.session->userId);
}

Reply accepted(nlohmann::json body)
{
    // The "message" "ok" goes into the reply beside the body, not inside it.
    return Reply::success(std::move(body), { { "message", CommunityUpload::kAcceptedMessage } });
}

}

std::variant<std::string, ErrorCode> CommunityUpload::checkedText(const Request& request, const std::string& textKey)
{
    const std::string text = request.params().textOrEmpty(textKey);
    // Blankness is checked before size, so an oversized all-blank text is refused with
    // EmptyContent. A text of exactly kMostTextBytes bytes passes; one more byte is
    // MalformedRequest.
    if (isBlank(text))
        return ErrorCode::EmptyContent;
    if (text.size() > kMostTextBytes)
        return ErrorCode::MalformedRequest;
    return text;
}

std::optional<ErrorCode> CommunityUpload::checkBeforeDecoding(const Request& request, ServiceContext& context,
    SQLite::Database& connection, const std::string& textKey, const Check& own)
{
    const auto text = checkedText(request, textKey);
    if (const auto* refusal = std::get_if<ErrorCode>(&text))
        return *refusal;
    // `allows` only looks at the rate and takes no turn. The turn is taken in takeTextTurn when
    // the text is stored.
    if (!context.communityTexts->allows(writerOf(request), context.now(), context.config.communityTextsPerMinute))
        return ErrorCode::TooManyComments;
    if (const auto refusal = CommunityPhotos::checkArrived(UploadChecks::arrivedPhotos(request)))
        return RefusalCodes::codeOf(*refusal);
    // `own` is optional; an empty check is skipped.
    if (own) {
        if (const auto refusal = own(connection))
            return refusal;
    }
    return UploadChecks::pictureCaps(request, context, connection);
}

Reply CommunityUpload::handle(const Request& request, ServiceContext& context, const std::string& textKey,
    const Store& store)
{
    // Checked again here because handle also runs on requests that skipped checkBeforeDecoding.
    const auto text = checkedText(request, textKey);
    if (const auto* refusal = std::get_if<ErrorCode>(&text))
        return Reply::failure(*refusal);
    // Checks the decoded images, not the arrived bytes.
    if (const auto refusal = CommunityPhotos::check(request.images))
        return RefusalCodes::reply(*refusal);
    return RequestTokens::write(
        request, context,
        [&](SQLite::Database& connection) {
            auto outcome = store(connection, std::get<std::string>(text));
            if (const auto* refusal = std::get_if<ErrorCode>(&outcome))
                return Reply::failure(*refusal);
            return accepted(std::get<nlohmann::json>(std::move(outcome)));
        },
        [&](SQLite::Database&) { return takeTextTurn(request, context); });
}

std::optional<ErrorCode> CommunityUpload::takeTextTurn(const Request& request, ServiceContext& context)
{
    // `take` succeeds only while a turn is left in the current minute.
    if (context.communityTexts->take(writerOf(request), context.now(), context.config.communityTextsPerMinute))
        return std::nullopt;
    return ErrorCode::TooManyComments;
}

}
