#pragma once

// A reply of the service in the envelope every client reads: success is
// {"flag":1,"body":...}, failure is {"flag":2,"message":<negative code>}.
// A few replies carry lists beside "body" at the top level. A reply is its
// text, made once: from a document, or written straight by a handler that
// builds its body from rows (see JsonWriter), byte for byte as the document
// of the same values would give it.

#include "base/JsonWriter.h"
#include "http/ErrorCode.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <utility>

namespace service {

class Reply {
public:
    static Reply success(nlohmann::json body);
    // `siblings` is an object whose keys go beside "flag" and "body".
    static Reply success(nlohmann::json body, const nlohmann::json& siblings);
    // The body written by `writeBody`, which writes exactly one value.
    static Reply written(const std::function<void(JsonWriter&)>& writeBody);
    static Reply failure(ErrorCode code);
    // A reply given before (see RequestTokens), sent again byte for byte.
    static Reply again(std::string text);

    const std::string& text() const& { return m_text; }
    std::string text() && { return std::move(m_text); }
    // Whether the reply says the request succeeded (its flag is 1).
    bool succeeded() const { return m_succeeded; }

private:
    Reply(std::string text, bool succeeded);
    static Reply of(const nlohmann::json& document);

    std::string m_text;
    bool m_succeeded;
};

}
