/*
 * Builds the download report's body and sends it to QuenmoorUI/Appdown with empty handlers, so
 * callers learn nothing of the outcome.
 */
#include "TaskHall/AppdownRequest.h"

#include "Application/AsynURLConnection.h"
#include "Application/MyUserDefault.h"
#include "Application/ServiceAddress.h"

namespace {

// The status goes out as text, while Tid goes as a number.
constexpr const char* kDownloadedStatus = "0";

}

kit::Value AppdownRequest::requestFor(int appId)
{
    kit::Value request = kit::Value::dictionary();
    request.set("sid", MyUserDefault::standardUserDefaults().getSid());
    request.set("Tid", appId);
    request.set("Status", kDownloadedStatus);
    return request;
}

void AppdownRequest::send(const kit::Value& request)
{
    AsynURLConnection::requestWithURL(
        ServiceAddress::forModule(kModule, kMethod), request, kTimeOutSeconds, [](const kit::Bytes&) {},
        [](const kit::Error&) {});
}
