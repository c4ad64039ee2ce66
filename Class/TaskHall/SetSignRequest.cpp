/*
 * Builds and sends the daily sign-in. requestFor gathers the app id, the session and the sign that
 * signFor makes from the app id and the local date of the given moment. send posts it with a fixed
 * timeout, reads the reply off the main thread and calls back on the main thread only when the
 * reply's flag is 1.
 */
#include "TaskHall/SetSignRequest.h"

#include "Application/AppConfig.h"
#include "Application/AsynURLConnection.h"
#include "Application/MyUserDefault.h"
#include "Application/ServiceAddress.h"
#include "Foundation/DateTime.h"
#include "Foundation/Dispatch.h"
#include "LB_Utilities/md5Code.h"

#include <string_view>

namespace {

constexpr int kAcceptedFlag = 1;

bool isAccepted(const kit::Bytes& reply)
{
    // The reply bytes are read as JSON text, and a reply that does not parse counts as not
    // accepted.
    const auto parsed = kit::Value::parseJson(std::string_view(reinterpret_cast<const char*>(reply.data()), reply.size()));
    return parsed && (*parsed)["flag"].intValue() == kAcceptedFlag;
}

}

std::string SetSignRequest::signFor(const std::string& appId, kit::Clock::TimePoint moment)
{
    return md5Code::md5Code(appId + kit::DateTime::localDateText(moment) + AppConfig::signInKey());
}

kit::Value SetSignRequest::requestFor(const std::string& appId, kit::Clock::TimePoint moment)
{
    kit::Value request = kit::Value::dictionary();
    request.set("AppId", appId);
    request.set("sid", MyUserDefault::standardUserDefaults().getSid());
    request.set("Sign", signFor(appId, moment));
    return request;
}

std::shared_ptr<AsynURLConnection> SetSignRequest::send(const std::string& appId, std::function<void()> accepted)
{
    return AsynURLConnection::requestWithURL(
        ServiceAddress::forModule(kModule, kMethod), requestFor(appId, kit::Clock::now()), kTimeOutSeconds,
        [accepted = std::move(accepted)](const kit::Bytes& reply) {
            // The reply is copied into the queued block because that block runs after this handler
            // has returned.
            kit::dispatch::global([reply, accepted] {
                if (isAccepted(reply) && accepted) {
                    kit::dispatch::main(accepted);
                }
            });
        },
        [](const kit::Error&) {});
}
