#pragma once

#include "Foundation/Value.h"
#include "Wire/ServiceRequest.h"

// The wire of the web service's OtherUI module: the report of an opened push
// ("BaiduPush"), which needs no session.
class OtherUI {
public:
    static constexpr const char* kModule = "OtherUI";
    static constexpr int kPushReportCount = 1;
    static constexpr const char* kPushReportOperation = "click";

    // "Act" (the payload's value, as it came), "Num" 1 and "Operate" "click".
    static ServiceRequest baiduPush(const kit::Value& act);
};
