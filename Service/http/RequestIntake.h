#pragma once

// Takes in one request after another from the bytes a connection receives,
// through Beast's parser, a step at a time, counting every byte of them:
// the request line and headers up to kMaxHeaderBytes (431 beyond), a
// chunk's size line, its extensions included, up to kMaxChunkLineBytes
// (413), the last chunk's line and trailers up to kMaxTrailerBytes more
// (431), all of a chunked body's framing up to kFramingAllowanceBytes and
// one byte for each kBodyBytesPerFramingByte of the body (413), and the
// body up to the body limit (413), whatever its framing. Each is held to
// its limit as it arrives, so no framing grows the memory past them. It
// refuses what the service will not read: transfer codings beside chunked
// (415) or without it (400), content codings (415), and malformed framing
// (400).
//
// It says where the next bytes are to be read: into its read buffer, which
// never holds more than kMaxHeaderBytes, or, once a body of announced
// length is under way and the buffer is empty, straight into the body's
// free space (grown first as the body would grow for them), so that such a
// body is copied once, by the read. The connection decides on the header
// (its room in the budget, an interim 100) before the body is taken.

#include "http/ArrivedBody.h"
#include "http/ErrorCode.h"

#include <boost/asio/buffer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/status.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <variant>

namespace service {

using HttpRequest = boost::beast::http::request<ArrivedBody>;

class RequestIntake {
public:
    static constexpr std::size_t kMaxHeaderBytes = 16 * 1024;
    static constexpr std::size_t kMaxChunkLineBytes = 256;
    static constexpr std::size_t kMaxTrailerBytes = 4 * 1024;
    static constexpr std::size_t kFramingAllowanceBytes = 16 * 1024;
    static constexpr std::size_t kBodyBytesPerFramingByte = 8;
    // The most one read takes.
    static constexpr std::size_t kReadBytes = 16 * 1024;

    enum class Step {
        // Nothing more can be taken until more bytes arrive.
        NeedsMore,
        // The headers are in and acceptable; proceed() goes on with the body.
        HeaderDone,
        // The request is whole; release() gives it.
        BodyDone,
    };
    struct Refusal {
        boost::beast::http::status status;
        ErrorCode code;
    };
    using Outcome = std::variant<Step, Refusal>;

    explicit RequestIntake(std::size_t maxBodyBytes);

    // Begins the next request; bytes received after the one before are its
    // first, and received(0) takes them.
    void begin();
    bool hasUnreadBytes() const { return m_buffer.size() > 0; }
    // Gives back the read buffer's memory while nothing waits in it: a
    // connection waiting for its next request holds none.
    void releaseBuffer();

    // Where the next bytes received are to go; received() takes them.
    boost::asio::mutable_buffer nextRead();
    Outcome received(std::size_t count);
    // Goes on with the body after HeaderDone.
    Outcome proceed();

    // The parser of the request begun, with its header once HeaderDone.
    const boost::beast::http::request_parser<ArrivedBody>& parser() const { return *m_parser; }
    // The length the request's header announces for its body, once
    // HeaderDone; nothing for a chunked body.
    std::optional<std::uint64_t> announcedLength() const { return m_announced; }
    // The memory the body holds now.
    std::size_t bodyCapacity() const;
    // The HTTP version of the request, or 1.1 while its header is not in.
    unsigned version() const;
    HttpRequest release();
    // Forgets the request begun and what it holds; what is read after it
    // is not taken.
    void abandon();

private:
    Outcome takeBuffered();
    std::optional<Refusal> refusalOfHeader() const;
    std::optional<Refusal> refusalOfStep(std::size_t used, std::size_t bodyBytesBefore);
    std::optional<Refusal> refusalOfPendingFraming() const;

    const std::size_t m_maxBodyBytes;
    boost::beast::flat_buffer m_buffer;
    std::optional<boost::beast::http::request_parser<ArrivedBody>> m_parser;
    std::optional<std::uint64_t> m_announced;
    bool m_inBody = false;
    // Whether the read now under way goes straight into the body.
    bool m_readingIntoBody = false;
    // The framing bytes of the chunked body being taken.
    std::size_t m_framingBytes = 0;
};

}
