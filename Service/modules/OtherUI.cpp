/*
 * Registers the module's one handler, which checks the push report, takes a write from the
 * anonymous quota and appends the opening to the reports in a write transaction. The quota is
 * taken before the transaction opens, so a refused report costs no database write.
 */
#include "modules/OtherUI.h"

#include "store/AnonymousReports.h"

#include <optional>

namespace service {

namespace {

// "BaiduPush": the report that the user opened a push, kept with its user when a session came along.
Reply baiduPush(const Request& request, ServiceContext& context)
{
    const auto& params = request.params();
    auto act = params.text("Act");
    if (!act || act->empty())
        return Reply::failure(ErrorCode::MissingParameter);

    // Num defaults to 1 and Operate to empty text when they are absent.
    PushOpening opening { std::nullopt, *act, params.integer("Num").value_or(1), params.textOrEmpty("Operate") };
    if (request.session)
        opening.userId = request.session->userId;
    auto now = context.now();
    if (!context.takeAnonymousWrite(*context.pushReports, request.clientAddress, opening.userId, now))
        return Reply::failure(ErrorCode::TooManyWrites);
    context.database->write([&](SQLite::Database& connection) {
        AnonymousReports::recordPushOpening(connection, opening, now, context.config.reportsKeptSince(now));
    });
    return Reply::success(nlohmann::json::object());
}

}

void OtherUI::registerIn(Handlers& handlers)
{
    handlers.add("OtherUI", "BaiduPush", SessionPolicy::Optional, baiduPush);
}

}
