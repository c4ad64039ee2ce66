#include "http/Reply.h"

namespace service {

Reply::Reply(nlohmann::json document)
    : m_document(std::move(document))
{
}

Reply Reply::success(nlohmann::json body)
{
    return Reply({{"flag", 1}, {"body", std::move(body)}});
}

Reply Reply::success(nlohmann::json body, const nlohmann::json& siblings)
{
    auto reply = success(std::move(body));
    for (const auto& [key, value] : siblings.items()) {
        if (key != "flag" && key != "body")
            reply.m_document[key] = value;
    }
    return reply;
}

Reply Reply::failure(ErrorCode code)
{
    return Reply({{"flag", 2}, {"message", static_cast<int>(code)}});
}

std::string Reply::text() const
{
    // Invalid UTF-8 that reached the database (for instance through an upload
    // form field) is replaced rather than thrown on, so a reply always goes out.
    return m_document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}
