#include "http/RequestIntake.h"

#include <boost/beast/core/string.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/field.hpp>
#include <boost/beast/http/rfc7230.hpp>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>
#include <vector>

namespace service {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

constexpr std::string_view kLineEnd = "\r\n";
constexpr unsigned kDefaultVersion = 11;

std::vector<beast::string_view> tokensOf(const http::fields& fields, http::field name)
{
    std::vector<beast::string_view> tokens;
    auto [first, last] = fields.equal_range(name);
    for (auto field = first; field != last; ++field) {
        for (auto token : http::token_list { field->value() })
            tokens.push_back(token);
    }
    return tokens;
}

// The Content-Length of a header the parser has taken, which it has checked.
std::optional<std::uint64_t> lengthOf(const HttpRequest& request)
{
    const auto field = request[http::field::content_length];
    std::uint64_t length = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), length);
    if (field.empty() || error != std::errc() || end != field.data() + field.size())
        return std::nullopt;
    return length;
}

RequestIntake::Refusal refusalOf(beast::error_code error)
{
    if (error == http::error::body_limit)
        return { http::status::payload_too_large, ErrorCode::BodyTooLarge };
    if (error == http::error::header_limit)
        return { http::status::request_header_fields_too_large, ErrorCode::BodyTooLarge };
    return { http::status::bad_request, ErrorCode::MalformedRequest };
}

}

RequestIntake::RequestIntake(std::size_t maxBodyBytes)
    : m_maxBodyBytes(maxBodyBytes)
    , m_buffer(kMaxHeaderBytes)
{
}

void RequestIntake::begin()
{
    m_parser.emplace();
    m_parser->header_limit(kMaxHeaderBytes);
    m_parser->body_limit(m_maxBodyBytes);
    m_announced.reset();
    m_inBody = false;
    m_readingIntoBody = false;
    m_framingBytes = 0;
}

void RequestIntake::releaseBuffer()
{
    if (m_buffer.size() == 0)
        m_buffer.shrink_to_fit();
}

asio::mutable_buffer RequestIntake::nextRead()
{
    m_readingIntoBody = false;
    if (m_inBody && m_buffer.size() == 0 && m_announced) {
        // The read buffer is not needed while the body is read where it is kept.
        m_buffer.shrink_to_fit();
        auto& body = m_parser->get().body();
        // What the body has taken of its announced length.
        const auto remaining = *m_announced - body.size();
        ArrivedBody::makeRoom(body, static_cast<std::size_t>(std::min<std::uint64_t>(remaining, kReadBytes)), m_announced);
        const auto freeSpace = body.freeSpace();
        m_readingIntoBody = true;
        return { freeSpace.data(), static_cast<std::size_t>(std::min<std::uint64_t>(freeSpace.size(), remaining)) };
    }
    return m_buffer.prepare(std::min(kReadBytes, m_buffer.max_size() - m_buffer.size()));
}

RequestIntake::Outcome RequestIntake::received(std::size_t count)
{
    if (!m_readingIntoBody) {
        m_buffer.commit(count);
        return takeBuffered();
    }
    // The bytes lie where the body keeps them: the parser hands them to the
    // body where they are.
    m_readingIntoBody = false;
    beast::error_code error;
    m_parser->put(asio::const_buffer(m_parser->get().body().freeSpace().data(), count), error);
    if (error)
        return refusalOf(error);
    return m_parser->is_done() ? Step::BodyDone : Step::NeedsMore;
}

RequestIntake::Outcome RequestIntake::proceed()
{
    m_inBody = true;
    if (m_parser->is_done())
        return Step::BodyDone;
    return takeBuffered();
}

std::size_t RequestIntake::bodyCapacity() const
{
    return m_parser ? m_parser->get().body().capacity() : 0;
}

unsigned RequestIntake::version() const
{
    return m_parser && m_parser->is_header_done() ? m_parser->get().version() : kDefaultVersion;
}

HttpRequest RequestIntake::release()
{
    auto request = m_parser->release();
    m_parser.reset();
    m_inBody = false;
    return request;
}

void RequestIntake::abandon()
{
    m_parser.reset();
    m_inBody = false;
    m_readingIntoBody = false;
    m_buffer.clear();
}

// Feeds the parser what waits in the buffer, one step at a time (the
// headers, a chunk's size line, a piece of the body, the last chunk and
// its trailers), and counts each step's bytes before taking the next.
RequestIntake::Outcome RequestIntake::takeBuffered()
{
    while (m_buffer.size() > 0) {
        beast::error_code error;
        const auto bodyBytesBefore = m_parser->get().body().size();
        const auto used = m_parser->put(m_buffer.data(), error);
        m_buffer.consume(used);
        if (error == http::error::need_more)
            break;
        if (error)
            return refusalOf(error);
        if (auto refusal = refusalOfStep(used, bodyBytesBefore))
            return *refusal;
        if (!m_inBody) {
            if (auto refusal = refusalOfHeader())
                return *refusal;
            m_announced = lengthOf(m_parser->get());
            return Step::HeaderDone;
        }
        if (m_parser->is_done())
            return Step::BodyDone;
    }
    if (auto refusal = refusalOfPendingFraming())
        return *refusal;
    return Step::NeedsMore;
}

// Framing the parser lets through but the service will not read: transfer
// codings beside chunked, a transfer coding without chunked (which leaves
// the body's end unknown), and content codings, which would have to be
// inflated to be read and are therefore never read at all.
std::optional<RequestIntake::Refusal> RequestIntake::refusalOfHeader() const
{
    const auto& fields = m_parser->get().base();
    const auto transferCodings = tokensOf(fields, http::field::transfer_encoding);
    const bool onlyChunked = transferCodings.size() == 1 && beast::iequals(transferCodings.front(), "chunked");
    if (!transferCodings.empty() && !onlyChunked) {
        if (m_parser->chunked())
            return Refusal { http::status::unsupported_media_type, ErrorCode::UnsupportedEncoding };
        return Refusal { http::status::bad_request, ErrorCode::MalformedRequest };
    }
    for (auto coding : tokensOf(fields, http::field::content_encoding)) {
        if (!beast::iequals(coding, "identity"))
            return Refusal { http::status::unsupported_media_type, ErrorCode::UnsupportedEncoding };
    }
    return std::nullopt;
}

// The framing bytes of the step just taken: a step ends the previous
// chunk's data with its line end and reads the next size line, or reads
// the last chunk with its trailers.
std::optional<RequestIntake::Refusal> RequestIntake::refusalOfStep(std::size_t used, std::size_t bodyBytesBefore)
{
    if (!m_inBody)
        return std::nullopt;
    const auto bodyBytes = m_parser->get().body().size();
    const auto framing = used - (bodyBytes - bodyBytesBefore);
    m_framingBytes += framing;
    const auto lineAllowance = kLineEnd.size() + kMaxChunkLineBytes;
    if (m_parser->is_done() && framing > lineAllowance + kMaxTrailerBytes)
        return Refusal { http::status::request_header_fields_too_large, ErrorCode::BodyTooLarge };
    if ((!m_parser->is_done() && framing > lineAllowance)
        || m_framingBytes > kFramingAllowanceBytes + bodyBytes / kBodyBytesPerFramingByte)
        return Refusal { http::status::payload_too_large, ErrorCode::BodyTooLarge };
    return std::nullopt;
}

// While the parser waits for more, what it has not taken yet is a chunk's
// size line still arriving, or the last chunk's line and its trailers: each
// is held to its limit as it arrives, as the headers are.
std::optional<RequestIntake::Refusal> RequestIntake::refusalOfPendingFraming() const
{
    if (!m_inBody)
        return std::nullopt;
    const auto bytes = m_buffer.data();
    std::string_view pending(static_cast<const char*>(bytes.data()), bytes.size());
    if (pending.starts_with(kLineEnd))
        pending.remove_prefix(kLineEnd.size());
    const auto lineEnd = pending.find(kLineEnd);
    if (lineEnd == std::string_view::npos) {
        if (pending.size() <= kMaxChunkLineBytes)
            return std::nullopt;
        return Refusal { http::status::payload_too_large, ErrorCode::BodyTooLarge };
    }
    const auto lineBytes = lineEnd + kLineEnd.size();
    if (lineBytes > kMaxChunkLineBytes)
        return Refusal { http::status::payload_too_large, ErrorCode::BodyTooLarge };
    if (pending.size() - lineBytes > kMaxTrailerBytes)
        return Refusal { http::status::request_header_fields_too_large, ErrorCode::BodyTooLarge };
    return std::nullopt;
}

}
