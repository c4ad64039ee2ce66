/*
 * Splits a multipart/form-data body into its parts. The constructor finds the first delimiter
 * line, skipping any preamble. Each next() finds the following delimiter and parses the bytes
 * between the two as header lines, a blank line and content. parse() collects parts until next()
 * gives nothing and then reports failure for the whole body. The limits bound the parts, the
 * header lines and bytes, and the disposition attributes, so a hostile body cannot make the parser
 * work without end.
 */
#include "http/MultipartBody.h"

#include <algorithm>
#include <cctype>

namespace service {

namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kDispositionHeader = "content-disposition";

std::string lowercase(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

std::string_view trimmed(std::string_view text)
{
    // Unlike kBlanks, these blanks also include line ends.
    auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos)
        return {};
    auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

// Returns the position after a line end at `at`, or nothing if none starts there.
std::optional<std::size_t> skipLineEnd(std::string_view body, std::size_t at)
{
    // A bare LF counts as a line end as well as CRLF.
    if (at < body.size() && body[at] == '\n')
        return at + 1;
    if (at + 1 < body.size() && body[at] == '\r' && body[at + 1] == '\n')
        return at + 2;
    return std::nullopt;
}

// Finds the end of a quoted attribute value: the first matching quote that is
// followed by the end of the header or by a ";". User text inside a quoted
// value (the client puts its request's JSON there) may itself hold quotes.
// Each byte is looked at a bounded number of times.
std::size_t closingQuote(std::string_view text, std::size_t openAt)
{
    const char quote = text[openAt];
    // Example: in "{"k":1}"; x=2 the quotes before k and before the colon are followed by other
    // text and are passed over, and the last quote is followed by ";" and closes the value.
    for (auto at = text.find(quote, openAt + 1); at != std::string_view::npos; at = text.find(quote, at + 1)) {
        auto next = text.find_first_not_of(kBlanks, at + 1);
        if (next == std::string_view::npos || text[next] == ';')
            return at;
    }
    return std::string_view::npos;
}

}

std::string MultipartPart::name() const
{
    // Attribute names are lowercased when parsed, so this finds "Name" too; a part without one has
    // an empty name.
    auto found = disposition.find("name");
    return found == disposition.end() ? std::string() : found->second;
}

std::optional<std::string> MultipartBody::boundaryFromContentType(std::string_view contentType)
{
    auto lowered = lowercase(contentType);
    if (!lowered.starts_with("multipart/form-data"))
        return std::nullopt;
    auto key = lowered.find("boundary=");
    if (key == std::string::npos)
        return std::nullopt;
    // The key was found in the lowercased copy, which has the same length, so its offset holds in
    // the original and the boundary keeps its case; 9 is the length of "boundary=".
    auto value = contentType.substr(key + 9);
    auto end = value.find(';');
    auto boundary = trimmed(value.substr(0, end));
    if (boundary.size() >= 2 && boundary.front() == '"' && boundary.back() == '"')
        boundary = boundary.substr(1, boundary.size() - 2);
    if (boundary.empty() || boundary.size() > kMaxBoundaryLength)
        return std::nullopt;
    return std::string(boundary);
}

std::optional<std::vector<MultipartPart>> MultipartBody::parse(
    std::string_view body, std::string_view boundary, MultipartLimits limits)
{
    MultipartBody reader(body, boundary, limits);
    std::vector<MultipartPart> parts;
    while (auto part = reader.next())
        parts.push_back(std::move(*part));
    // A failure after some good parts drops them all, so the body is taken whole or not at all.
    if (reader.failed())
        return std::nullopt;
    return parts;
}

MultipartBody::MultipartBody(std::string_view body, std::string_view boundary, MultipartLimits limits)
    : m_body(body)
    , m_token("--" + std::string(boundary))
    , m_limits(limits)
{
    if (boundary.empty() || boundary.size() > kMaxBoundaryLength) {
        fail();
        return;
    }
    // No delimiter anywhere is a failure.
    m_previous = findDelimiter(0);
    if (!m_previous)
        fail();
}

void MultipartBody::fail()
{
    // With m_previous cleared, every later next() returns nothing at once.
    m_failed = true;
    m_previous.reset();
}

std::optional<MultipartPart> MultipartBody::next()
{
    while (m_previous) {
        auto following = findDelimiter(m_previous->afterLine);
        if (!following) {
            // After a closing delimiter comes an epilogue that means nothing;
            // after an open one the body was cut short unless only blanks are left.
            if (!m_previous->closes && !trimmed(m_body.substr(m_previous->afterLine)).empty())
                fail();
            m_previous.reset();
            return std::nullopt;
        }
        const auto current = *m_previous;
        m_previous = following;
        const auto begin = current.afterLine;
        const auto end = following->precedingLineStart;
        // Bytes after a closing delimiter, or an empty stretch between two delimiters, give no
        // part.
        if (current.closes || end <= begin)
            continue;
        auto part = parsePart(m_body.substr(begin, end - begin));
        if (!part) {
            fail();
            return std::nullopt;
        }
        // A part with neither headers nor content is skipped and does not count towards maxParts.
        if (part->headers.empty() && part->content.empty())
            continue;
        // The count is taken after parsing, so the (maxParts + 1)-th non-empty part fails the
        // whole body.
        if (++m_partsRead > m_limits.maxParts) {
            fail();
            return std::nullopt;
        }
        return part;
    }
    return std::nullopt;
}

std::optional<MultipartBody::Delimiter> MultipartBody::findDelimiter(std::size_t from) const
{
    // The token may occur inside content. Only an occurrence that starts a line and ends its own
    // line counts, so the search goes on past the others.
    for (auto at = m_body.find(m_token, from); at != std::string_view::npos; at = m_body.find(m_token, at + 1)) {
        if (auto delimiter = delimiterAt(at))
            return delimiter;
    }
    return std::nullopt;
}

std::optional<MultipartBody::Delimiter> MultipartBody::delimiterAt(std::size_t at) const
{
    std::size_t lineStart = at;
    if (at > 0) {
        // The delimiter must start a line. The LF before it, and a CR before that, belong to the
        // delimiter: for content "abc\r\n--B" the part ends at the CR and its content is "abc".
        if (m_body[at - 1] != '\n')
            return std::nullopt;
        lineStart = at - 1;
        if (lineStart > 0 && m_body[lineStart - 1] == '\r')
            --lineStart;
    }
    std::size_t cursor = at + m_token.size();
    // "--" right after the token marks the closing delimiter, as in "--B--".
    bool closes = m_body.substr(cursor, 2) == "--";
    if (closes)
        cursor += 2;
    while (cursor < m_body.size() && (m_body[cursor] == ' ' || m_body[cursor] == '\t'))
        ++cursor;
    // A delimiter at the very end of the body needs no line end.
    if (cursor == m_body.size())
        return Delimiter { lineStart, cursor, closes };
    auto afterLine = skipLineEnd(m_body, cursor);
    if (!afterLine)
        return std::nullopt;
    return Delimiter { lineStart, *afterLine, closes };
}

std::optional<MultipartPart> MultipartBody::parsePart(std::string_view segment) const
{
    MultipartPart part;
    std::size_t cursor = 0;
    for (std::size_t lines = 0;; ++lines) {
        // An empty line ends the headers and the rest of the segment is the content; a segment
        // that starts with one has no headers.
        if (auto afterBlank = skipLineEnd(segment, cursor)) {
            part.content = segment.substr(*afterBlank);
            return part;
        }
        // Each further header line must start within maxHeaderBytes of the segment's start, and at
        // most maxHeaderLines are read.
        if (lines == m_limits.maxHeaderLines || cursor > m_limits.maxHeaderBytes)
            return std::nullopt;
        auto lineEnd = segment.find('\n', cursor);
        if (lineEnd == std::string_view::npos || lineEnd > m_limits.maxHeaderBytes)
            return std::nullopt;
        auto line = segment.substr(cursor, lineEnd - cursor);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        auto colon = line.find(':');
        // A header line without a colon fails the part, and with it the whole body.
        if (colon == std::string_view::npos)
            return std::nullopt;
        auto name = lowercase(trimmed(line.substr(0, colon)));
        auto value = std::string(trimmed(line.substr(colon + 1)));
        if (name == kDispositionHeader) {
            auto attributes = parseDisposition(value);
            if (!attributes)
                return std::nullopt;
            part.disposition = std::move(*attributes);
        }
        // When a header name repeats, its last value is kept, and so is the last disposition's set
        // of attributes.
        part.headers[name] = std::move(value);
        cursor = lineEnd + 1;
    }
}

// One pass from left to right: every search starts where the last one ended.
std::optional<std::map<std::string, std::string>> MultipartBody::parseDisposition(std::string_view value) const
{
    std::map<std::string, std::string> attributes;
    // The disposition type before the first ";" (form-data) is skipped; only the name=value
    // attributes after it are kept.
    auto cursor = value.find(';');
    std::size_t seen = 0;
    while (cursor != std::string_view::npos && cursor < value.size()) {
        ++cursor;
        auto stop = value.find_first_of("=;", cursor);
        if (stop == std::string_view::npos)
            break;
        // A piece with no "=" before the next ";" is skipped and not counted.
        if (value[stop] == ';') {
            cursor = stop;
            continue;
        }
        // Every attribute seen counts, including a name that repeats.
        if (++seen > m_limits.maxAttributes)
            return std::nullopt;
        // Names are trimmed and lowercased, and a repeated name overwrites the earlier value.
        auto& attribute = attributes[lowercase(trimmed(value.substr(cursor, stop - cursor)))];
        auto valueStart = value.find_first_not_of(kBlanks, stop + 1);
        if (valueStart == std::string_view::npos) {
            attribute.clear();
            break;
        }
        if (value[valueStart] == '\'' || value[valueStart] == '"') {
            auto close = closingQuote(value, valueStart);
            if (close == std::string_view::npos) {
                // An unclosed quote takes the rest of the value, without the opening quote.
                attribute = std::string(value.substr(valueStart + 1));
                break;
            }
            attribute = std::string(value.substr(valueStart + 1, close - valueStart - 1));
            // Whatever stands between the closing quote and the next ";" is dropped.
            cursor = value.find(';', close + 1);
        } else {
            auto end = value.find(';', valueStart);
            // An unquoted value runs to the next ";" and is trimmed.
            attribute = std::string(trimmed(value.substr(valueStart, end == std::string_view::npos ? std::string_view::npos : end - valueStart)));
            cursor = end;
        }
    }
    return attributes;
}

}
