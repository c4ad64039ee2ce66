#include "modules/MyCenterUI.h"

#include "domain/BeanLog.h"
#include "domain/MessageBox.h"
#include "domain/UserProfile.h"
#include "modules/CommunityUpload.h"

#include <SQLiteCpp/Statement.h>

namespace service {

namespace {

constexpr const char* kListType = "all";
constexpr const char* kDeleteType = "del";

// "GetUserInfo": the profile of the session's user.
Reply getUserInfo(const Request& request, ServiceContext& context)
{
    return context.database->read([&](SQLite::Database& connection) {
        auto profile = UserProfile::load(connection, request.session->userId);
        if (!profile)
            return Reply::failure(ErrorCode::SessionInvalid);
        return Reply::success(std::move(*profile));
    });
}

// --- Questions and messages ---------------------------------------------

// "SubmitQuestion": the user's question with its photos, stored once per token.
Reply submitQuestion(const Request& request, ServiceContext& context)
{
    const auto userId = request.session->userId;
    const auto now = context.now();
    return CommunityUpload::handle(request, context, "Opinion",
        [&](SQLite::Database& connection, const std::string& text) -> CommunityUpload::Outcome {
            const auto id = MessageBox::addQuestion(connection, userId, text, request.body.images, now);
            return nlohmann::json { { "Msg", { { "Id", id } } } };
        });
}

Reply listMessages(const Request& request, ServiceContext& context)
{
    const auto page = request.params().integer("PageNum");
    if (!page)
        return Reply::failure(ErrorCode::MissingParameter);
    if (*page < 1)
        return Reply::failure(ErrorCode::PageOutOfRange);
    return context.database->read([&](SQLite::Database& connection) {
        return Reply::success(MessageBox::page(connection, request.session->userId, *page));
    });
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
        SQLite::Statement query(connection, "SELECT title, content FROM common_questions ORDER BY sort_order, id");
        auto questions = nlohmann::json::array();
        while (query.executeStep())
            questions.push_back({ { "Title", query.getColumn(0).getString() }, { "Content", query.getColumn(1).getString() } });
        return Reply::success({ { "Question", std::move(questions) } });
    });
}

// --- The income and expense log -----------------------------------------

// "GetUserLog": page "PageNum" of the user's bean log of the kind "Type" names.
Reply getUserLog(const Request& request, ServiceContext& context)
{
    const auto page = request.params().integer("PageNum");
    const auto kind = BeanLog::kindNamed(request.params().textOrEmpty("Type"));
    if (!page || !kind)
        return Reply::failure(ErrorCode::MissingParameter);
    if (*page < 1)
        return Reply::failure(ErrorCode::PageOutOfRange);
    return context.database->read([&](SQLite::Database& connection) {
        return Reply::success(BeanLog::page(connection, request.session->userId, *kind, *page));
    });
}

}

void MyCenterUI::registerIn(Dispatcher& dispatcher)
{
    dispatcher.add("MyCenterUI", "GetUserInfo", SessionPolicy::Required, getUserInfo);
    // --- Questions and messages ---
    dispatcher.add("MyCenterUI", "SubmitQuestion", SessionPolicy::Required, submitQuestion);
    dispatcher.add("MyCenterUI", "GetMyMsg", SessionPolicy::Required, getMyMsg);
    dispatcher.add("MyCenterUI", "CommonQuestion", SessionPolicy::Required, commonQuestion);
    // --- The income and expense log ---
    dispatcher.add("MyCenterUI", "GetUserLog", SessionPolicy::Required, getUserLog);
}

}
