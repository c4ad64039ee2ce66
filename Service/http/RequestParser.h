#pragma once

// Turns the bytes of a request into its parameters and images. An ordinary
// request is "PARAM=" followed by a JSON dictionary, read exactly as sent: it
// is never form-decoded, so "+", "&" and "%" in user text arrive intact.
// "PARAM=(null)" (or a JSON null) is a request without a dictionary. An
// upload is a multipart body (see MultipartBody) whose "PARAM" part carries
// the dictionary and whose file parts carry PNG or JPEG pictures. Every
// refusal is an ErrorCode; parsing never throws.

#include "http/ErrorCode.h"
#include "http/Request.h"

#include <cstddef>
#include <string_view>
#include <variant>

namespace service {

// The limits of a plain body hold for the PARAM part of an upload as well.
struct ParseLimits {
    std::size_t maxEnvelopeBytes = 256 * 1024;
    // Request dictionaries are flat; a few levels leave room for lists of lists.
    std::size_t maxNesting = 32;
    std::size_t maxImageBytes = 4 * 1024 * 1024;
    std::size_t maxImageCount = 9;
};

using ParseResult = std::variant<RequestBody, ErrorCode>;

class RequestParser {
public:
    explicit RequestParser(ParseLimits limits = {});

    // True when the content type names a multipart body, which parse() then
    // reads as an upload.
    static bool isUpload(std::string_view contentType);

    ParseResult parse(std::string_view contentType, std::string_view body) const;
    ParseResult parseEnvelope(std::string_view body) const;
    ParseResult parseUpload(std::string_view contentType, std::string_view body) const;

private:
    ParseLimits m_limits;
};

}
