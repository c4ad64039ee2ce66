/*
 * Each builder fills a fresh dictionary with the flag, then the body or message, and returns its
 * JSON text.
 */
#include "support/Wire/ServiceReplies.h"

std::string ServiceReplies::success(const kit::Value& body)
{
    kit::Value reply = kit::Value::dictionary();
    reply.set("flag", kSucceeded);
    reply.set("body", body);
    return reply.jsonText();
}

std::string ServiceReplies::success()
{
    kit::Value reply = kit::Value::dictionary();
    // No "body" key is sent at all, which differs from passing an empty dictionary to the other
    // overload.
    reply.set("flag", kSucceeded);
    return reply.jsonText();
}

std::string ServiceReplies::failure(const kit::Value& message)
{
    kit::Value reply = kit::Value::dictionary();
    reply.set("flag", kRefused);
    reply.set("message", message);
    return reply.jsonText();
}
