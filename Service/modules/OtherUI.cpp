#include "modules/OtherUI.h"

#include <SQLiteCpp/Statement.h>

namespace service {

namespace {

// "BaiduPush": the report that the user opened a push, kept with its user when a session came along.
Reply baiduPush(const Request& request, ServiceContext& context)
{
    const auto& params = request.params();
    auto act = params.text("Act");
    if (!act || act->empty())
        return Reply::failure(ErrorCode::MissingParameter);

    context.database->write([&](SQLite::Database& connection) {
        SQLite::Statement insert(connection,
            "INSERT INTO push_opens (user_id, act, num, operate, created_at) VALUES (?, ?, ?, ?, ?)");
        if (request.session)
            insert.bind(1, request.session->userId);
        else
            insert.bind(1);
        insert.bind(2, *act);
        insert.bind(3, params.integer("Num").value_or(1));
        insert.bind(4, params.textOrEmpty("Operate"));
        insert.bind(5, context.now());
        insert.exec();
    });
    return Reply::success(nlohmann::json::object());
}

}

void OtherUI::registerIn(Handlers& handlers)
{
    handlers.add("OtherUI", "BaiduPush", SessionPolicy::Optional, baiduPush);
}

}
