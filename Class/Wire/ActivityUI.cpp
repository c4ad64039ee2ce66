#include "Wire/ActivityUI.h"

#include "Application/MultipartBody.h"
#include "Application/MyUserDefault.h"
#include "Wire/ServiceReply.h"

namespace {

constexpr const char* kCommentContentFormat = R"({"sid":"%@","Content":"%@","AId":"%@","Token_time":"%@"})";
constexpr const char* kShowOrderContentFormat = R"({"sid":"%@","Content":"%@"})";

kit::Value session()
{
    return MyUserDefault::standardUserDefaults().getSid();
}

}

ServiceRequest ActivityUI::postCommit(const std::string& activityId, const std::string& typedText, int tokenTime,
                                      const ComposerUpload::Photos& photos)
{
    const kit::Value sid = session();
    kit::Value parameters = kit::Value::dictionary();
    parameters.set("sid", sid);
    parameters.set("AId", activityId);
    parameters.set("Content", ComposerUpload::storedForm(typedText));
    parameters.set("Token_time", tokenTime);
    kit::Bytes body = MultipartBody::build(parameters, kCommentContentFormat,
                                           {sid, kit::Value(typedText), kit::Value(activityId), kit::Value(tokenTime)},
                                           photos);
    return ServiceRequest::upload(kModule, "PostCommit", std::move(parameters), std::move(body));
}

int ActivityUI::readCommentBeans(const kit::Value& body)
{
    return ServiceReply::integer(body["Msg"]["message"]);
}

ServiceRequest ActivityUI::postShowOrder(const std::string& typedText, int tokenTime,
                                         const ComposerUpload::Photos& photos)
{
    const kit::Value sid = session();
    kit::Value parameters = kit::Value::dictionary();
    parameters.set("sid", sid);
    parameters.set("Content", ComposerUpload::storedForm(typedText));
    parameters.set("Token_time", tokenTime);
    kit::Bytes body =
        MultipartBody::build(parameters, kShowOrderContentFormat, {sid, kit::Value(typedText)}, photos);
    return ServiceRequest::upload(kModule, "PostShowOrder", std::move(parameters), std::move(body));
}
