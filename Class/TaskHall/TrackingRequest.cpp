/*
 * Sends a tracking address once through AsynURLConnection and ignores the reply and any failure.
 * The result only says whether a connection object came back.
 */
#include "TaskHall/TrackingRequest.h"

#include "Base/AsynURLConnection.h"
#include "LB_Utilities/IsEmply.h"

bool TrackingRequest::send(const std::string& address)
{
    if (IsEmply::isEmply(address)) {
        return false;
    }
    return AsynURLConnection::requestWithURL(address, kit::Value(), kTimeOutSeconds, [](const kit::Bytes&) {},
                                             [](const kit::Error&) {}) != nullptr;
}
