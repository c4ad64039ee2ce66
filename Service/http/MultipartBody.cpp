#include "http/MultipartBody.h"

#include <algorithm>
#include <cctype>

namespace service {

namespace {

struct Delimiter {
    std::size_t precedingLineStart; // where the line end before "--boundary" begins
    std::size_t afterLine;          // the first byte after the delimiter's line
    bool closes;
};

std::string lowercase(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

std::string_view trimmed(std::string_view text)
{
    auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos)
        return {};
    auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

// Returns the position after a line end at `at`, or nothing if none starts there.
std::optional<std::size_t> skipLineEnd(std::string_view body, std::size_t at)
{
    if (at < body.size() && body[at] == '\n')
        return at + 1;
    if (at + 1 < body.size() && body[at] == '\r' && body[at + 1] == '\n')
        return at + 2;
    return std::nullopt;
}

std::optional<Delimiter> delimiterAt(std::string_view body, std::size_t at, std::size_t tokenLength)
{
    std::size_t lineStart = at;
    if (at > 0) {
        if (body[at - 1] != '\n')
            return std::nullopt;
        lineStart = at - 1;
        if (lineStart > 0 && body[lineStart - 1] == '\r')
            --lineStart;
    }
    std::size_t cursor = at + tokenLength;
    bool closes = body.substr(cursor, 2) == "--";
    if (closes)
        cursor += 2;
    while (cursor < body.size() && (body[cursor] == ' ' || body[cursor] == '\t'))
        ++cursor;
    if (cursor == body.size())
        return Delimiter { lineStart, cursor, closes };
    auto afterLine = skipLineEnd(body, cursor);
    if (!afterLine)
        return std::nullopt;
    return Delimiter { lineStart, *afterLine, closes };
}

std::vector<Delimiter> findDelimiters(std::string_view body, std::string_view token)
{
    std::vector<Delimiter> delimiters;
    std::size_t searchFrom = 0;
    while (true) {
        auto at = body.find(token, searchFrom);
        if (at == std::string_view::npos)
            break;
        if (auto delimiter = delimiterAt(body, at, token.size())) {
            delimiters.push_back(*delimiter);
            searchFrom = delimiter->afterLine;
        } else {
            searchFrom = at + 1;
        }
    }
    return delimiters;
}

// Finds the end of a quoted attribute value: the first matching quote that is
// followed by the end of the header or by a ";". User text inside a quoted
// value (the client puts its request's JSON there) may itself hold quotes.
std::size_t closingQuote(std::string_view text, std::size_t openAt)
{
    char quote = text[openAt];
    for (auto at = text.find(quote, openAt + 1); at != std::string_view::npos; at = text.find(quote, at + 1)) {
        auto rest = trimmed(text.substr(at + 1));
        if (rest.empty() || rest.front() == ';')
            return at;
    }
    return std::string_view::npos;
}

std::map<std::string, std::string> parseDisposition(std::string_view value)
{
    std::map<std::string, std::string> attributes;
    auto firstSemicolon = value.find(';');
    if (firstSemicolon == std::string_view::npos)
        return attributes;
    std::size_t cursor = firstSemicolon + 1;
    while (cursor < value.size()) {
        auto equals = value.find('=', cursor);
        auto semicolon = value.find(';', cursor);
        if (equals == std::string_view::npos || (semicolon != std::string_view::npos && semicolon < equals)) {
            if (semicolon == std::string_view::npos)
                break;
            cursor = semicolon + 1;
            continue;
        }
        auto name = lowercase(trimmed(value.substr(cursor, equals - cursor)));
        auto valueStart = value.find_first_not_of(" \t", equals + 1);
        if (valueStart == std::string_view::npos) {
            attributes[name] = "";
            break;
        }
        if (value[valueStart] == '\'' || value[valueStart] == '"') {
            auto close = closingQuote(value, valueStart);
            if (close == std::string_view::npos) {
                attributes[name] = std::string(value.substr(valueStart + 1));
                break;
            }
            attributes[name] = std::string(value.substr(valueStart + 1, close - valueStart - 1));
            auto next = value.find(';', close + 1);
            if (next == std::string_view::npos)
                break;
            cursor = next + 1;
        } else {
            auto end = value.find(';', valueStart);
            attributes[name] = std::string(trimmed(value.substr(valueStart, end == std::string_view::npos ? std::string_view::npos : end - valueStart)));
            if (end == std::string_view::npos)
                break;
            cursor = end + 1;
        }
    }
    return attributes;
}

std::optional<MultipartPart> parsePart(std::string_view segment)
{
    MultipartPart part;
    std::size_t cursor = 0;
    while (true) {
        if (auto afterBlank = skipLineEnd(segment, cursor)) {
            part.content = std::string(segment.substr(*afterBlank));
            return part;
        }
        auto lineEnd = segment.find('\n', cursor);
        if (lineEnd == std::string_view::npos)
            return std::nullopt;
        auto line = segment.substr(cursor, lineEnd - cursor);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        auto colon = line.find(':');
        if (colon == std::string_view::npos)
            return std::nullopt;
        auto name = lowercase(trimmed(line.substr(0, colon)));
        auto value = std::string(trimmed(line.substr(colon + 1)));
        if (name == "content-disposition")
            part.disposition = parseDisposition(value);
        part.headers[name] = std::move(value);
        cursor = lineEnd + 1;
    }
}

}

std::string MultipartPart::name() const
{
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
    auto value = contentType.substr(key + 9);
    auto end = value.find(';');
    auto boundary = trimmed(value.substr(0, end));
    if (boundary.size() >= 2 && boundary.front() == '"' && boundary.back() == '"')
        boundary = boundary.substr(1, boundary.size() - 2);
    if (boundary.empty() || boundary.size() > kMaxBoundaryLength)
        return std::nullopt;
    return std::string(boundary);
}

std::optional<MultipartBody> MultipartBody::parse(std::string_view body, std::string_view boundary)
{
    if (boundary.empty() || boundary.size() > kMaxBoundaryLength)
        return std::nullopt;
    std::string token = "--" + std::string(boundary);
    auto delimiters = findDelimiters(body, token);
    if (delimiters.empty())
        return std::nullopt;

    MultipartBody result;
    for (std::size_t i = 0; i + 1 < delimiters.size(); ++i) {
        if (delimiters[i].closes)
            continue;
        auto begin = delimiters[i].afterLine;
        auto end = delimiters[i + 1].precedingLineStart;
        if (end <= begin)
            continue;
        auto part = parsePart(body.substr(begin, end - begin));
        if (!part)
            return std::nullopt;
        if (!part->headers.empty() || !part->content.empty())
            result.m_parts.push_back(std::move(*part));
    }
    // After a closing delimiter comes an epilogue that means nothing; after an
    // open one the body was cut short unless only blanks are left.
    if (!delimiters.back().closes && !trimmed(body.substr(delimiters.back().afterLine)).empty())
        return std::nullopt;
    return result;
}

}
