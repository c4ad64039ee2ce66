#pragma once

// A multipart/form-data body, read by our own reader because the phone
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
// delimiter makes the body malformed.
//
// Parts are read one at a time (next()), so a caller may stop after the part
// it needs and leave the rest of the body untouched. Reading is linear in the
// bytes read, and bounded by MultipartLimits: a part's header block, its
// number of header lines and Content-Disposition attributes, and the number of
// parts; a body beyond them is malformed. Parts view the body, which must
// outlive them. Reading never throws.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace service {

struct MultipartLimits {
    // The client's parameter part carries the request's dictionary in a
    // header, so a header block is allowed the dictionary's size and some.
    std::size_t maxHeaderBytes = 260 * 1024;
    std::size_t maxHeaderLines = 16;
    std::size_t maxAttributes = 16;
    std::size_t maxParts = 32;
};

struct MultipartPart {
    // Header names in lower case; values with surrounding blanks removed.
    std::map<std::string, std::string> headers;
    // The attributes of Content-Disposition ("name", "filename", "value", ...)
    // with their quotes removed; names in lower case.
    std::map<std::string, std::string> disposition;
    // A view of the body.
    std::string_view content;

    std::string name() const;
    bool hasFilename() const { return disposition.contains("filename"); }
};

class MultipartBody {
public:
    static constexpr std::size_t kMaxBoundaryLength = 70;

    // The boundary of a "multipart/form-data; boundary=..." content type, with
    // or without a blank after the semicolon and quotes around the boundary.
    static std::optional<std::string> boundaryFromContentType(std::string_view contentType);

    // Every part at once; nothing when the body is malformed.
    static std::optional<std::vector<MultipartPart>> parse(
        std::string_view body, std::string_view boundary, MultipartLimits limits = {});

    MultipartBody(std::string_view body, std::string_view boundary, MultipartLimits limits = {});

    // The next part, or nothing at the end of the body or when it is
    // malformed (failed() tells which).
    std::optional<MultipartPart> next();
    bool failed() const { return m_failed; }

private:
    struct Delimiter {
        std::size_t precedingLineStart; // where the line end before "--boundary" begins
        std::size_t afterLine;          // the first byte after the delimiter's line
        bool closes;
    };

    std::optional<Delimiter> findDelimiter(std::size_t from) const;
    std::optional<Delimiter> delimiterAt(std::size_t at) const;
    std::optional<MultipartPart> parsePart(std::string_view segment) const;
    std::optional<std::map<std::string, std::string>> parseDisposition(std::string_view value) const;
    void fail();

    std::string_view m_body;
    std::string m_token;
    MultipartLimits m_limits;
    // The delimiter before the next part; none once the body is read.
    std::optional<Delimiter> m_previous;
    std::size_t m_partsRead = 0;
    bool m_failed = false;
};

}
