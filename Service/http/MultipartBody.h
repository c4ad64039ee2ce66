#pragma once

// A multipart/form-data body, parsed by our own reader because the phone
// client does not write the standard form: its lines end with a bare line
// feed, its attribute values are in single quotes, its headers have no blank
// after the colon, and it closes the body after every image and then goes on
// with the next part. The reader accepts that form and the standard one (CRLF
// line ends, double quotes, one closing delimiter at the end) alike.
//
// A delimiter is "--" + boundary at the start of the body or of a line,
// followed by the end of its line; "--" + boundary + "--" closes, and what
// follows a closing delimiter up to the next delimiter is ignored. Parts with
// neither headers nor content (the client writes one between its parameter
// part and the first image) are dropped. Anything but blanks after the last
// delimiter makes the body malformed. Parsing never throws.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace service {

struct MultipartPart {
    // Header names in lower case; values with surrounding blanks removed.
    std::map<std::string, std::string> headers;
    // The attributes of Content-Disposition ("name", "filename", "value", ...)
    // with their quotes removed; names in lower case.
    std::map<std::string, std::string> disposition;
    std::string content;

    std::string name() const;
    bool hasFilename() const { return disposition.contains("filename"); }
};

class MultipartBody {
public:
    static constexpr std::size_t kMaxBoundaryLength = 70;

    // The boundary of a "multipart/form-data; boundary=..." content type, with
    // or without a blank after the semicolon and quotes around the boundary.
    static std::optional<std::string> boundaryFromContentType(std::string_view contentType);

    static std::optional<MultipartBody> parse(std::string_view body, std::string_view boundary);

    const std::vector<MultipartPart>& parts() const { return m_parts; }

private:
    std::vector<MultipartPart> m_parts;
};

}
