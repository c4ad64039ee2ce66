#include "Wire/MyCenterUI.h"

#include "Application/MyUserDefault.h"

#include <utility>

ServiceRequest MyCenterUI::getUserInfo()
{
    kit::Value request = kit::Value::dictionary();
    request.set("sid", MyUserDefault::standardUserDefaults().getSid());
    request.set("Id", kSignedInUserId);
    return ServiceRequest::json(kModule, "GetUserInfo", std::move(request));
}

std::optional<MyCenterUI::UserInfo> MyCenterUI::readGetUserInfo(const ServiceReply& reply)
{
    if (!reply.succeeded())
        return std::nullopt;
    UserInfo info{.body = reply.body(), .bean = std::nullopt};
    if (const kit::Value bean = info.body["Bean"]; ServiceReply::present(bean))
        info.bean = bean.longLongValue();
    return info;
}
