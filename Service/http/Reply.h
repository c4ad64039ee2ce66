#pragma once

// A reply of the service in the envelope every client reads: success is
// {"flag":1,"body":...}, failure is {"flag":2,"message":<negative code>}.
// A few replies carry lists beside "body" at the top level.

#include "http/ErrorCode.h"

#include <nlohmann/json.hpp>

#include <string>

namespace service {

class Reply {
public:
    static Reply success(nlohmann::json body);
    // `siblings` is an object whose keys go beside "flag" and "body".
    static Reply success(nlohmann::json body, const nlohmann::json& siblings);
    static Reply failure(ErrorCode code);

    bool isSuccess() const { return m_document.at("flag") == 1; }
    const nlohmann::json& document() const { return m_document; }
    std::string text() const;

private:
    explicit Reply(nlohmann::json document);

    nlohmann::json m_document;
};

}
