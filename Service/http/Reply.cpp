#include "http/Reply.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace service {

namespace {

constexpr int kSuccessFlag = 1;
constexpr int kFailureFlag = 2;
// A written reply starts with room for as much as the last one written on
// its thread, so that it grows once instead of doubling its way up; the
// replies of one handler are much alike in size.
constexpr std::size_t kLeastReplyBytes = 256;
constexpr std::size_t kReplyHeadroomBytes = 512;
thread_local std::size_t lastWrittenBytes = kLeastReplyBytes;

}

Reply::Reply(std::string text, bool succeeded)
    : m_text(std::move(text))
    , m_succeeded(succeeded)
{
}

Reply Reply::of(const nlohmann::json& document)
{
    // Invalid UTF-8 that reached the database (for instance through an upload
    // form field) is replaced rather than thrown on, so a reply always goes out.
    return Reply(document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
        document.value("flag", 0) == kSuccessFlag);
}

Reply Reply::success(nlohmann::json body)
{
    return of({ { "flag", kSuccessFlag }, { "body", std::move(body) } });
}

Reply Reply::success(nlohmann::json body, const nlohmann::json& siblings)
{
    nlohmann::json document { { "flag", kSuccessFlag }, { "body", std::move(body) } };
    for (const auto& [key, value] : siblings.items()) {
        if (key != "flag" && key != "body")
            document[key] = value;
    }
    return of(document);
}

Reply Reply::written(const std::function<void(JsonWriter&)>& writeBody)
{
    std::string text;
    text.reserve(std::max(lastWrittenBytes + kReplyHeadroomBytes, kLeastReplyBytes));
    JsonWriter writer(text);
    writer.beginObject().key("body");
    writeBody(writer);
    writer.key("flag").integer(kSuccessFlag).endObject();
    lastWrittenBytes = text.size();
    return Reply(std::move(text), true);
}

Reply Reply::failure(ErrorCode code)
{
    return of({ { "flag", kFailureFlag }, { "message", static_cast<int>(code) } });
}

Reply Reply::again(std::string text)
{
    const auto document = nlohmann::json::parse(text, nullptr, false);
    const bool succeeded = document.is_object() && document.value("flag", 0) == kSuccessFlag;
    return Reply(std::move(text), succeeded);
}

}
