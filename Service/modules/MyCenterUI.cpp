#include "modules/MyCenterUI.h"

#include "domain/UserProfile.h"

namespace service {

namespace {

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

}

void MyCenterUI::registerIn(Dispatcher& dispatcher)
{
    dispatcher.add("MyCenterUI", "GetUserInfo", SessionPolicy::Required, getUserInfo);
}

}
