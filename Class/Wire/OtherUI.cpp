/*
 * Builds the push-open report: a fixed dictionary around the payload's Act, sent without a sid.
 */
#include "Wire/OtherUI.h"

ServiceRequest OtherUI::baiduPush(const kit::Value& act)
{
    kit::Value request = kit::Value::dictionary();
    request.set("Act", act);
    request.set("Num", kPushReportCount);
    request.set("Operate", kPushReportOperation);
    return ServiceRequest::json(kModule, "BaiduPush", std::move(request));
}
