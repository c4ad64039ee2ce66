/*
 * Builds the MyCenterUI requests (profile, questions, messages, invites, nickname, avatar and the
 * income log) and reads their replies into small results. Every request reads "sid" from the
 * settings store when it is built. Plain requests are JSON dictionaries. The question and the
 * avatar are uploads whose "PARAM" dictionary is joined by a content line built from a format with
 * %@ slots and its values. GetMyMsg serves both listing and deleting, told apart by "Type".
 */
#include "Wire/MyCenterUI.h"

#include "Base/MultipartBody.h"
#include "Base/MyUserDefault.h"

#include <utility>

namespace {

// In the content line every value, the token time included, sits between quotation marks, while in
// PARAM "Token_time" is a number.
constexpr const char* kQuestionContentFormat = R"({"sid":"%@","Opinion":"%@","Token_time":"%@"})";
constexpr const char* kAvatarContentFormat = R"({"sid":"%@"})";

kit::Value session()
{
    return MyUserDefault::standardUserDefaults().getSid();
}

}

ServiceRequest MyCenterUI::getUserInfo()
{
    kit::Value request = kit::Value::dictionary();
    request.set("sid", session());
    // The reply's "Bean" also reaches BeanBalance through MoneyMoved, which has a rule for this
    // method.
    request.set("Id", kSignedInUserId);
    return ServiceRequest::json(kModule, kGetUserInfoMethod, std::move(request));
}

std::optional<MyCenterUI::UserInfo> MyCenterUI::readGetUserInfo(const ServiceReply& reply)
{
    if (!reply.succeeded())
        return std::nullopt;
    UserInfo info;
    info.body = reply.body();
    // A missing "Bean" leaves the balance unset, while "Invite" and "MsgNum" always go through
    // ServiceReply::integer.
    if (const kit::Value bean = info.body["Bean"]; ServiceReply::present(bean))
        info.bean = bean.longLongValue();
    info.invite = ServiceReply::integer(info.body["Invite"]);
    info.messageCount = ServiceReply::integer(info.body["MsgNum"]);
    if (const kit::Value address = info.body["GetStarsForAppstore"]; ServiceReply::present(address))
        info.appStoreAddress = address;
    return info;
}

ServiceRequest MyCenterUI::submitQuestion(const std::string& typedText, int tokenTime,
                                          const ComposerUpload::Photos& photos)
{
    const kit::Value sid = session();
    kit::Value parameters = kit::Value::dictionary();
    parameters.set("sid", sid);
    // PARAM carries the stored form, with each line feed as backslash and n, while the content
    // values carry the typed text as it is.
    parameters.set("Opinion", ComposerUpload::storedForm(typedText));
    parameters.set("Token_time", tokenTime);
    return ServiceRequest::upload(kModule, "SubmitQuestion", std::move(parameters),
                                  {.contentFormat = kQuestionContentFormat,
                                   .contentValues = {sid, kit::Value(typedText), kit::Value(tokenTime)},
                                   .images = photos});
}

int MyCenterUI::readSubmittedQuestionId(const kit::Value& body)
{
    // The id sits inside the "Msg" dictionary of the body.
    return ServiceReply::integer(body["Msg"]["Id"]);
}

ServiceRequest MyCenterUI::getMyMsg(int page, std::optional<long long> lastMessageId)
{
    kit::Value request = kit::Value::dictionary();
    request.set("sid", session());
    request.set("PageNum", page);
    request.set("Type", kListType);
    // "LastMid" is sent only when a last message id is given.
    if (lastMessageId)
        request.set("LastMid", *lastMessageId);
    return ServiceRequest::json(kModule, kGetMyMsgMethod, std::move(request));
}

std::optional<MyCenterUI::MessagesPage> MyCenterUI::readGetMyMsg(const ServiceReply& reply)
{
    const kit::Value body = reply.body();
    if (!reply.succeeded() || !ServiceReply::present(body))
        return std::nullopt;
    // The messages stay nothing unless "Msg" is a list, so a page without that key differs from
    // one with an empty list.
    MessagesPage page{ServiceReply::integer(body["CurPage"]), ServiceReply::integer(body["MaxPage"]), std::nullopt};
    if (const kit::Value messages = body["Msg"]; messages.isList())
        page.messages = messages;
    return page;
}

ServiceRequest MyCenterUI::deleteMyMsg(int messageId)
{
    kit::Value request = kit::Value::dictionary();
    request.set("sid", session());
    request.set("Mid", messageId);
    request.set("Type", kDeleteType);
    // This uses the same method as the listing; kDeleteType in "Type" makes it a deletion.
    return ServiceRequest::json(kModule, kGetMyMsgMethod, std::move(request));
}

bool MyCenterUI::readDeleteConfirmed(const ServiceReply& reply)
{
    const kit::Value body = reply.body();
    // The service confirms by echoing "Type" as text; a numeric "Type" of the same digits does not
    // count.
    return reply.succeeded() && ServiceReply::present(body) && body["Type"].isText() &&
           body["Type"].stringValue() == kDeleteType;
}

ServiceRequest MyCenterUI::commonQuestion()
{
    kit::Value request = kit::Value::dictionary();
    request.set("sid", session());
    return ServiceRequest::json(kModule, "CommonQuestion", std::move(request));
}

std::optional<kit::Value> MyCenterUI::readCommonQuestions(const ServiceReply& reply)
{
    const kit::Value body = reply.body();
    if (!reply.succeeded() || !ServiceReply::present(body))
        return std::nullopt;
    // A failed reply gives nothing, but a good reply without a "Question" list gives an empty
    // list.
    if (const kit::Value questions = body["Question"]; questions.isList())
        return questions;
    return kit::Value::list();
}

ServiceRequest MyCenterUI::getInviteInfo()
{
    kit::Value request = kit::Value::dictionary();
    request.set("sid", session());
    return ServiceRequest::json(kModule, "GetInviteInfo", std::move(request));
}

std::optional<MyCenterUI::InviteInfo> MyCenterUI::readGetInviteInfo(const ServiceReply& reply)
{
    if (!reply.succeeded())
        return std::nullopt;
    const kit::Value body = reply.body();
    InviteInfo info;
    info.info = ServiceReply::text(body["Info"]);
    if (const kit::Value methods = body["Method"]; methods.isList()) {
        for (std::size_t index = 0; index < methods.size(); ++index) {
            const kit::Value method = methods[index];
            // Entries that are not dictionaries are skipped, so positions in methods need not
            // match the reply's list.
            if (!method.isDictionary())
                continue;
            info.methods.push_back({ServiceReply::text(method["Output"]), ServiceReply::optionalText(method["Pic"]),
                                    ServiceReply::optionalText(method["Url"])});
        }
    }
    if (!info.methods.empty())
        info.codeUrl = info.methods.front().url;
    info.friendGold = ServiceReply::integer(body["FriendGold"]);
    info.friendNum = ServiceReply::integer(body["FriendNum"]);
    info.yGold = ServiceReply::integer(body["YGold"]);
    info.tGold = ServiceReply::integer(body["TGold"]);
    return info;
}

ServiceRequest MyCenterUI::setInviteShare(const std::optional<std::string>& type, int shareState, std::uint32_t arcNum)
{
    kit::Value request = kit::Value::dictionary();
    request.set("sid", session());
    // "Type" is left out when no type is given.
    if (type)
        request.set("Type", *type);
    request.set("ShareState", shareState);
    // The value is widened to long long so every uint32 value goes out as a positive number.
    request.set("arcNum", static_cast<long long>(arcNum));
    return ServiceRequest::json(kModule, "SetInviteShare", std::move(request));
}

// --- The profile: nickname and avatar -----------------------------------

ServiceRequest MyCenterUI::setNick(const std::string& nickname)
{
    // MoneyMoved counts a successful SetNick as beans moved, so BeanBalance asks for the balance
    // afterwards.
    kit::Value request = kit::Value::dictionary();
    request.set("sid", session());
    request.set("Nick", nickname);
    return ServiceRequest::json(kModule, kSetNickMethod, std::move(request));
}

MyCenterUI::NickReply MyCenterUI::readSetNick(const ServiceReply& reply)
{
    // On success the "message" code is read as the beans. On a refusal it is the refusal's code,
    // with the body's "State" beside it. Any other flag gives the default reply.
    if (reply.succeeded())
        return {.outcome = NickReply::Outcome::Set, .beans = reply.messageCode()};
    if (reply.failed()) {
        return {.outcome = NickReply::Outcome::Refused,
                .code = reply.messageCode(),
                .state = ServiceReply::integer(reply.body()["State"])};
    }
    return {};
}

ServiceRequest MyCenterUI::changePic(const kit::Bytes& jpeg)
{
    const kit::Value sid = session();
    kit::Value parameters = kit::Value::dictionary();
    parameters.set("sid", sid);
    // One image, named with ImagePartNaming::Plain, unlike the numbered parts of the composer
    // uploads.
    return ServiceRequest::upload(kModule, kChangePicMethod, std::move(parameters),
                                  {.contentFormat = kAvatarContentFormat,
                                   .contentValues = {sid},
                                   .images = {jpeg},
                                   .naming = ImagePartNaming::Plain});
}

ActionAnswer<int> MyCenterUI::readChangePic(const ServiceReply& reply)
{
    return ActionAnswer<int>::read(reply, [](const ServiceReply& done) {
        // A done answer carries the "message" code as its value.
        return ActionAnswer<int>::done(done.messageCode());
    });
}

// --- The income and expense log ---------------------------------------------

const char* MyCenterUI::logKindText(LogKind kind)
{
    // The log kinds go out as text digits; a value outside the enum falls back to "0", the same as
    // All.
    switch (kind) {
    case LogKind::All:
        return "0";
    case LogKind::Income:
        return "1";
    case LogKind::Spending:
        return "2";
    }
    return "0";
}

ServiceRequest MyCenterUI::getUserLog(int page, LogKind kind)
{
    kit::Value request = kit::Value::dictionary();
    request.set("sid", session());
    request.set("PageNum", page);
    request.set("Type", logKindText(kind));
    return ServiceRequest::json(kModule, kLogMethod, std::move(request));
}

std::optional<MyCenterUI::LogPage> MyCenterUI::readGetUserLog(const ServiceReply& reply)
{
    const kit::Value body = reply.body();
    if (!reply.succeeded() || !body.isDictionary())
        return std::nullopt;
    LogPage page{.currentPage = ServiceReply::integer(body["CurPage"]),
                 .maxPage = ServiceReply::integer(body["MaxPage"]),
                 .totalCount = ServiceReply::integer(body["MaxNum"]),
                 .entries = {}};
    if (const kit::Value entries = body["UserLog"]; entries.isList()) {
        for (std::size_t index = 0; index < entries.size(); ++index) {
            // Only dictionary entries are kept; a missing or non-list "UserLog" gives a page with
            // no entries.
            if (entries[index].isDictionary())
                page.entries.push_back(entries[index]);
        }
    }
    return page;
}
