#include "http/RequestParser.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace service {

namespace {

constexpr std::string_view kEnvelopePrefix = "PARAM=";
constexpr std::string_view kMissingDictionary = "(null)";
constexpr std::string_view kParamPartName = "PARAM";
constexpr std::string_view kImagePartPrefix = "userfile";

std::string_view trimmedEnd(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// Whether brackets nest deeper than `mostNesting` anywhere in the text,
// outside strings. Told in one pass before the text is read, so that a
// deeply nested value costs no more than its bytes.
bool nestsDeeperThan(std::string_view text, std::size_t mostNesting)
{
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char c = text[index];
        if (inString) {
            if (c == '\\')
                ++index;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > mostNesting)
                return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

// A dictionary, JSON null, or nothing when the text is neither or nests
// deeper than `mostNesting`. The whole text must be the value: the JSON
// reader stops at a NUL byte as if the input ended there, so a text holding
// one (which no JSON text may) is refused before it is read.
std::optional<nlohmann::json> dictionaryFromText(std::string_view text, std::size_t mostNesting)
{
    text = trimmedEnd(text);
    if (text == kMissingDictionary)
        return nlohmann::json();
    if (text.find('\0') != std::string_view::npos || nestsDeeperThan(text, mostNesting))
        return std::nullopt;
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !(parsed.is_object() || parsed.is_null()))
        return std::nullopt;
    return parsed;
}

bool isImagePart(const MultipartPart& part)
{
    return part.hasFilename() || part.name().starts_with(kImagePartPrefix);
}

// "userfile_3" and "userfile3" are position 3; a name without digits takes
// the position of the part among the pictures.
int imageIndex(const std::string& name, int fallback)
{
    auto digits = name.find_last_not_of("0123456789");
    digits = digits == std::string::npos ? 0 : digits + 1;
    int index = 0;
    auto [end, error] = std::from_chars(name.data() + digits, name.data() + name.size(), index);
    if (digits == name.size() || error != std::errc() || end != name.data() + name.size())
        return fallback;
    return index;
}

std::optional<nlohmann::json> dictionaryOfParamPart(const MultipartPart& part, std::size_t mostNesting)
{
    auto value = part.disposition.find("value");
    if (value != part.disposition.end()) {
        if (auto dictionary = dictionaryFromText(value->second, mostNesting))
            return dictionary;
    }
    std::string_view content = part.content;
    if (content.starts_with(kEnvelopePrefix))
        content.remove_prefix(kEnvelopePrefix.size());
    return dictionaryFromText(content, mostNesting);
}

// The PARAM part carries what a plain body carries, in its "value" and again
// as its content: each is held to the plain body's size.
std::size_t paramPartBytes(const MultipartPart& part)
{
    auto value = part.disposition.find("value");
    const std::size_t valueBytes = value == part.disposition.end() ? 0 : value->second.size();
    return std::max(valueBytes, part.content.size());
}

}

RequestParser::RequestParser(ParseLimits limits)
    : m_limits(limits)
{
}

bool RequestParser::isUpload(std::string_view contentType)
{
    return MultipartBody::boundaryFromContentType(contentType).has_value();
}

ParseResult RequestParser::parse(std::string_view contentType, std::string_view body) const
{
    if (isUpload(contentType))
        return parseUpload(contentType, body);
    return parseEnvelope(body);
}

ParseResult RequestParser::parseEnvelope(std::string_view body) const
{
    if (body.size() > m_limits.maxEnvelopeBytes)
        return ErrorCode::BodyTooLarge;
    if (!body.starts_with(kEnvelopePrefix))
        return ErrorCode::MalformedRequest;
    auto dictionary = dictionaryFromText(body.substr(kEnvelopePrefix.size()), m_limits.maxNesting);
    if (!dictionary)
        return ErrorCode::MalformedRequest;
    return RequestBody { Params(std::move(*dictionary)), {} };
}

ParseResult RequestParser::parseUpload(std::string_view contentType, std::string_view body) const
{
    auto begun = beginUpload(contentType, body);
    if (auto* refusal = std::get_if<ErrorCode>(&begun))
        return *refusal;
    auto& upload = std::get<UploadInProgress>(begun);
    RequestBody read;
    if (auto refusal = finishUpload(upload, read))
        return *refusal;
    return read;
}

std::variant<UploadInProgress, ErrorCode> RequestParser::beginUpload(std::string_view contentType, std::string_view body) const
{
    auto boundary = MultipartBody::boundaryFromContentType(contentType);
    if (!boundary)
        return ErrorCode::BadUpload;
    UploadInProgress upload { MultipartBody(body, *boundary, m_limits.multipart), nlohmann::json(), nlohmann::json::object(), {} };
    while (auto part = upload.reader.next()) {
        if (auto refusal = take(upload, *part))
            return *refusal;
        if (part->name() == kParamPartName && !isImagePart(*part))
            return upload;
    }
    if (upload.reader.failed())
        return ErrorCode::BadUpload;
    return upload;
}

std::optional<ErrorCode> RequestParser::finishUpload(UploadInProgress& upload, RequestBody& body) const
{
    while (auto part = upload.reader.next()) {
        if (auto refusal = take(upload, *part))
            return refusal;
    }
    if (upload.reader.failed())
        return ErrorCode::BadUpload;
    body.params = upload.params();
    body.pictures = upload.pictures;
    return std::nullopt;
}

std::optional<ErrorCode> RequestParser::take(UploadInProgress& upload, const MultipartPart& part) const
{
    if (isImagePart(part)) {
        if (part.content.empty())
            return std::nullopt;
        if (part.content.size() > m_limits.maxImageBytes)
            return ErrorCode::BodyTooLarge;
        if (upload.pictures.size() == m_limits.maxImageCount)
            return ErrorCode::BadUpload;
        upload.pictures.push_back({ imageIndex(part.name(), static_cast<int>(upload.pictures.size())), part.content });
    } else if (part.name() == kParamPartName) {
        if (paramPartBytes(part) > m_limits.maxEnvelopeBytes)
            return ErrorCode::BodyTooLarge;
        auto parsed = dictionaryOfParamPart(part, m_limits.maxNesting);
        if (!parsed)
            return ErrorCode::MalformedRequest;
        upload.dictionary = std::move(*parsed);
    } else if (!part.name().empty()) {
        if (part.content.size() > m_limits.maxEnvelopeBytes)
            return ErrorCode::BodyTooLarge;
        upload.fields[part.name()] = std::string(part.content);
    }
    return std::nullopt;
}

Params UploadInProgress::params() const
{
    // A standard form may send its values as separate fields; the "PARAM"
    // dictionary wins where both name a key.
    nlohmann::json merged = dictionary;
    if (!fields.empty()) {
        if (!merged.is_object())
            merged = nlohmann::json::object();
        for (const auto& [key, value] : fields.items()) {
            if (!merged.contains(key))
                merged[key] = value;
        }
    }
    return Params(std::move(merged));
}

}
