#include "modules/MyCenterUI.h"

#include "domain/BeanLog.h"
#include "domain/CommunityPhotos.h"
#include "domain/InviteProgram.h"
#include "domain/MessageBox.h"
#include "domain/ProfileChanges.h"
#include "domain/UploadNames.h"
#include "domain/UserProfile.h"
#include "modules/CommunityUpload.h"
#include "modules/PageNumber.h"
#include "modules/RefusalCodes.h"
#include "modules/RequestTokens.h"
#include "modules/UploadChecks.h"
#include "store/PreparedStatement.h"

#include <SQLiteCpp/Statement.h>

#include <optional>
#include <variant>

namespace service {

namespace {

constexpr const char* kListType = "all";
constexpr const char* kDeleteType = "del";
// The message list's name among a reader's page marks.
constexpr const char* kMessageList = "GetMyMsg";

// "GetUserInfo": the profile of the session's user.
Reply getUserInfo(const Request& request, ServiceContext& context)
{
    return context.database->read([&](SQLite::Database& connection) {
        auto profile = UserProfile::load(connection, request.session->userId);
        if (!profile)
            return Reply::failure(ErrorCode::SessionInvalid);
        // The avatar and the rating page are kept relative to the service.
        for (const char* key : { "Icon", "GetStarsForAppstore" })
            (*profile)[key] = context.site.absolute((*profile)[key].get<std::string>());
        return Reply::success(std::move(*profile));
    });
}

// --- Questions and messages ---------------------------------------------

std::optional<ErrorCode> submitQuestionBeforeDecoding(const Request& request, ServiceContext& context, SQLite::Database& connection)
{
    return CommunityUpload::checkBeforeDecoding(request, context, connection, "Opinion");
}

// "SubmitQuestion": the user's question with its photos, stored once per token.
Reply submitQuestion(const Request& request, ServiceContext& context)
{
    const auto userId = request.session->userId;
    const auto now = context.now();
    return CommunityUpload::handle(request, context, "Opinion",
        [&](SQLite::Database& connection, const std::string& text) -> CommunityUpload::Outcome {
            const auto id = MessageBox::addQuestion(connection, userId, text, request.images, now);
            return nlohmann::json { { "Msg", { { "Id", id } } } };
        });
}

// A page of the list: by its number, or, when "LastMid" names the last
// message the client holds, the messages after that one. A page asked for by
// its number alone (older clients) right after the page before it continues
// after that page's last message, as the show-off board's pages do. The
// operator's messages it lists are read from then on.
Reply listMessages(const Request& request, ServiceContext& context)
{
    const auto page = PageNumber::read(request.params());
    if (const auto* refusal = std::get_if<ErrorCode>(&page))
        return Reply::failure(*refusal);
    auto lastShown = request.params().integer("LastMid");
    if (lastShown && *lastShown <= 0)
        lastShown.reset();
    const auto& reader = request.session->sid;
    const auto number = std::get<std::int64_t>(page);
    const MessageListQuery query { request.session->userId, number, lastShown,
        lastShown ? std::nullopt : context.pageMarks->startOf(reader, kMessageList, number) };
    auto listed = context.database->read([&](SQLite::Database& connection) { return MessageBox::page(connection, query); });
    if (!lastShown)
        context.pageMarks->remember(reader, kMessageList, { number, query.after, listed.last });
    if (!listed.unread.empty())
        context.database->write(
            [&](SQLite::Database& connection) { MessageBox::markRead(connection, query.userId, listed.unread); });
    return Reply::success(std::move(listed.reply));
}

Reply deleteMessage(const Request& request, ServiceContext& context)
{
    const auto messageId = request.params().integer("Mid");
    if (!messageId)
        return Reply::failure(ErrorCode::MissingParameter);
    const auto now = context.now();
    return context.database->write([&](SQLite::Database& connection) {
        if (!MessageBox::remove(connection, request.session->userId, *messageId, now))
            return Reply::failure(ErrorCode::UnknownMessage);
        return Reply::success({ { "Type", kDeleteType } });
    });
}

// "GetMyMsg": a page of the list, or a delete, by "Type".
Reply getMyMsg(const Request& request, ServiceContext& context)
{
    const std::string type = request.params().textOrEmpty("Type");
    if (type == kListType)
        return listMessages(request, context);
    if (type == kDeleteType)
        return deleteMessage(request, context);
    return Reply::failure(ErrorCode::MissingParameter);
}

// "CommonQuestion": the operator's common questions in their order.
Reply commonQuestion(const Request&, ServiceContext& context)
{
    return context.database->read([&](SQLite::Database& connection) {
        PreparedStatement query(connection, "SELECT title, content FROM common_questions ORDER BY sort_order, id");
        auto questions = nlohmann::json::array();
        while (query->executeStep())
            questions.push_back({ { "Title", query->getColumn(0).getString() }, { "Content", query->getColumn(1).getString() } });
        return Reply::success({ { "Question", std::move(questions) } });
    });
}

// --- Invitations -----------------------------------------------------------

// "GetInviteInfo": the ways to invite with the user's link, and what
// inviting has brought so far.
Reply getInviteInfo(const Request& request, ServiceContext& context)
{
    return context.database->read([&](SQLite::Database& connection) {
        auto info = InviteProgram::info(connection, context.site, request.session->userId);
        if (!info)
            return Reply::failure(ErrorCode::SessionInvalid);
        return Reply::success(std::move(*info));
    });
}

// "SetInviteShare": a share of an invitation started (0) or done (1),
// recorded with the platform's name when the client gave one.
Reply setInviteShare(const Request& request, ServiceContext& context)
{
    const auto state = request.params().integer("ShareState");
    if (!state || (*state != 0 && *state != 1))
        return Reply::failure(ErrorCode::MissingParameter);
    const std::string platform = request.params().textOrEmpty("Type");
    const auto now = context.now();
    return context.database->write([&](SQLite::Database& connection) {
        InviteProgram::recordShare(connection, request.session->userId, platform, static_cast<int>(*state), now);
        return Reply::success(nlohmann::json::object());
    });
}

// --- The profile: nickname and avatar -----------------------------------

// "SetNick": the user's nickname, set once; {"flag":1,"message":beans given}.
Reply setNick(const Request& request, ServiceContext& context)
{
    const auto nickname = request.params().text("Nick");
    if (!nickname)
        return Reply::failure(ErrorCode::MissingParameter);
    const auto now = context.now();
    return RequestTokens::write(request, context, [&](SQLite::Database& connection) {
        const auto outcome = ProfileChanges::setNickname(connection, request.session->userId, *nickname, now);
        if (const auto* refusal = std::get_if<Refusal>(&outcome))
            return RefusalCodes::reply(*refusal);
        return Reply::success(nlohmann::json::object(), { { "message", std::get<std::int64_t>(outcome) } });
    });
}

// What "ChangePic" refuses before the picture is decoded: another number
// of pictures than one, the photos' format and bytes, the picture caps.
std::optional<ErrorCode> changePicBeforeDecoding(const Request& request, ServiceContext& context, SQLite::Database& connection)
{
    if (request.body.pictures.size() != 1)
        return ErrorCode::BadUpload;
    if (const auto refusal = CommunityPhotos::checkArrived(UploadChecks::arrivedPhotos(request)))
        return RefusalCodes::codeOf(*refusal);
    return UploadChecks::pictureCaps(request, context, connection);
}

// "ChangePic": one JPEG, the new avatar; {"flag":1,"message":beans given,
// "body":{"Icon":address}}.
Reply changePic(const Request& request, ServiceContext& context)
{
    const auto& pictures = request.images;
    if (pictures.size() != 1)
        return Reply::failure(ErrorCode::BadUpload);
    if (const auto refusal = CommunityPhotos::check(pictures))
        return RefusalCodes::reply(*refusal);
    const auto now = context.now();
    return RequestTokens::write(request, context, [&](SQLite::Database& connection) {
        std::string icon;
        const auto beans = ProfileChanges::changeAvatar(connection, request.session->userId, pictures.front(),
            [&icon, &connection](std::int64_t imageId, ImageFormat format) {
                icon = UploadNames::address(connection, imageId, format, UploadReader::Anyone);
                return icon;
            },
            now);
        return Reply::success({ { "Icon", context.site.absolute(icon) } }, { { "message", beans } });
    });
}

// --- The income and expense log -----------------------------------------

// "GetUserLog": page "PageNum" of the user's bean log of the kind "Type" names.
Reply getUserLog(const Request& request, ServiceContext& context)
{
    const auto page = PageNumber::read(request.params());
    const auto kind = BeanLog::kindNamed(request.params().textOrEmpty("Type"));
    if (!kind)
        return Reply::failure(ErrorCode::MissingParameter);
    if (const auto* refusal = std::get_if<ErrorCode>(&page))
        return Reply::failure(*refusal);
    return context.database->read([&](SQLite::Database& connection) {
        return Reply::success(BeanLog::page(connection, request.session->userId, *kind, std::get<std::int64_t>(page)));
    });
}

}

void MyCenterUI::registerIn(Handlers& handlers)
{
    handlers.add("MyCenterUI", "GetUserInfo", SessionPolicy::Required, getUserInfo);
    // --- Questions and messages ---
    handlers.addUpload(
        "MyCenterUI", "SubmitQuestion", { submitQuestionBeforeDecoding, CommunityPhotos::checkHeader }, submitQuestion);
    handlers.add("MyCenterUI", "GetMyMsg", SessionPolicy::Required, getMyMsg);
    handlers.add("MyCenterUI", "CommonQuestion", SessionPolicy::Required, commonQuestion);
    // --- Invitations ---
    handlers.add("MyCenterUI", "GetInviteInfo", SessionPolicy::Required, getInviteInfo);
    handlers.add("MyCenterUI", "SetInviteShare", SessionPolicy::Required, setInviteShare);
    // --- The profile: nickname and avatar ---
    handlers.add("MyCenterUI", "SetNick", SessionPolicy::Required, setNick);
    handlers.addUpload("MyCenterUI", "ChangePic", { changePicBeforeDecoding, CommunityPhotos::checkHeader }, changePic);
    // --- The income and expense log ---
    handlers.add("MyCenterUI", "GetUserLog", SessionPolicy::Required, getUserLog);
}

}
