#pragma once

// Turns the bytes of a request into its parameters and pictures. An ordinary
// request is "PARAM=" followed by a JSON dictionary, read exactly as sent: it
// is never form-decoded, so "+", "&" and "%" in user text arrive intact.
// "PARAM=(null)" (or a JSON null) is a request without a dictionary. An
// upload is a multipart body (see MultipartBody) whose "PARAM" part carries
// the dictionary and whose file parts carry PNG or JPEG pictures. Every
// refusal is an ErrorCode; parsing never throws.
//
// An upload is read in two steps, so that nothing but its parameters is
// read before the request's session is known: beginUpload() reads the parts
// up to and including "PARAM" (or to the end when there is none) and
// decodes nothing; finishUpload() reads the rest and decodes the pictures
// within the request's PictureBudget, and only for a request with a session.

#include "http/ApiRequest.h"
#include "http/ErrorCode.h"
#include "http/MultipartBody.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

namespace service {

// The limits of a plain body hold for the PARAM part of an upload as well.
struct ParseLimits {
    std::size_t maxEnvelopeBytes = 256 * 1024;
    // Request dictionaries are flat; a few levels leave room for lists of lists.
    std::size_t maxNesting = 32;
    std::size_t maxImageBytes = 4 * 1024 * 1024;
    std::size_t maxImageCount = 9;
    // The header of the "PARAM" part may carry a whole plain body.
    MultipartLimits multipart;
};

using ParseResult = std::variant<RequestBody, ErrorCode>;

// An upload read up to its parameters. It views the body, which must
// outlive it.
struct UploadInProgress {
    MultipartBody reader;
    // The "PARAM" dictionary (null until read) and the separate fields.
    nlohmann::json dictionary;
    nlohmann::json fields = nlohmann::json::object();
    // Pictures as they arrived, by their position.
    std::vector<ArrivedPicture> pictures;

    // The dictionary with the fields read so far; the dictionary wins where
    // both name a key.
    Params params() const;
};

class RequestParser {
public:
    explicit RequestParser(ParseLimits limits = {});

    // True when the content type names a multipart body, which parse() then
    // reads as an upload.
    static bool isUpload(std::string_view contentType);

    ParseResult parse(std::string_view contentType, std::string_view body) const;
    ParseResult parseEnvelope(std::string_view body) const;
    // Both steps of an upload at once.
    ParseResult parseUpload(std::string_view contentType, std::string_view body) const;

    std::variant<UploadInProgress, ErrorCode> beginUpload(std::string_view contentType, std::string_view body) const;
    // Reads the rest of the upload into `body`'s parameters and pictures.
    std::optional<ErrorCode> finishUpload(UploadInProgress& upload, RequestBody& body) const;

private:
    // Takes one part into the upload; the failure to answer when it is refused.
    std::optional<ErrorCode> take(UploadInProgress& upload, const MultipartPart& part) const;

    ParseLimits m_limits;
};

}
