/*
 * Writes typed text in the service's stored form and sorts an upload's reply by its flag and
 * message.
 */
#include "Wire/ComposerUpload.h"

std::string ComposerUpload::storedForm(const std::string& typed)
{
    std::string stored;
    stored.reserve(typed.size());
    // Only line feeds change: "a\nb" becomes a, backslash, n, b.
    for (char c : typed) {
        if (c == '\n')
            stored += "\\n";
        else
            stored += c;
    }
    return stored;
}

ComposerUpload::Reply ComposerUpload::read(const ServiceReply& reply)
{
    if (reply.succeeded()) {
        const bool accepted = ServiceReply::text(reply["message"]) == kAcceptedMessage;
        return {accepted ? Outcome::Accepted : Outcome::Refused, {}, reply.body()};
    }
    if (reply.failed())
        return {Outcome::Failed, ServiceReply::text(reply["message"]), reply.body()};
    return {};
}
