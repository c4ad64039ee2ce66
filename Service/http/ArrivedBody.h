#pragma once

// A request body held as the bytes that have arrived. Beast's own text body
// reserves the whole announced Content-Length up front, so a client
// announcing 16 MB and sending ten bytes would make the service hold 16 MB
// for it; this one holds at most twice what it has been given (or
// kLeastGrowthBytes more), and never more than the announced length: it
// doubles as bytes arrive, so the memory a body holds, which the connection
// charges to the server's BodyBudget, follows what has arrived, and a large
// body moves to a larger block only a few times (in place, where the
// allocator can; see BodyBytes). An honest body, which arrives whole, ends
// up holding exactly its announced length.
//
// Bytes handed over where they already lie, in the body's free space (read
// there straight from the socket after makeRoom()), are taken without a
// copy; any others are copied in. The body limit itself is the parser's
// (its body_limit), not this type's.

#include "http/BodyBytes.h"

#include <boost/beast/core/buffer_traits.hpp>
#include <boost/beast/core/buffers_range.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/optional.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace service {

struct ArrivedBody {
    using value_type = BodyBytes;

    // The least a body grows by, so that a body arriving in small pieces
    // does not move at each of them.
    static constexpr std::size_t kLeastGrowthBytes = 16 * 1024;

    // Makes room in `body` for `bytes` more, doubling what it holds (up to
    // `announced`, when the body announced its length).
    static void makeRoom(value_type& body, std::size_t bytes, std::optional<std::uint64_t> announced)
    {
        const auto needed = body.size() + bytes;
        if (needed <= body.capacity())
            return;
        auto grown = std::max({ needed, 2 * body.capacity(), body.size() + kLeastGrowthBytes });
        if (announced)
            grown = std::max(needed, std::min<std::size_t>(grown, *announced));
        body.reserve(grown);
    }

    class reader {
    public:
        template<bool isRequest, class Fields>
        reader(boost::beast::http::header<isRequest, Fields>&, value_type& body)
            : m_body(body)
        {
        }

        void init(const boost::optional<std::uint64_t>& announced, boost::beast::error_code& error)
        {
            if (announced)
                m_announced = *announced;
            error = {};
        }

        template<class ConstBufferSequence>
        std::size_t put(const ConstBufferSequence& buffers, boost::beast::error_code& error)
        {
            error = {};
            const auto bytes = boost::beast::buffer_bytes(buffers);
            if (liesInFreeSpace(buffers, bytes)) {
                m_body.commit(bytes);
                return bytes;
            }
            makeRoom(m_body, bytes, m_announced);
            for (auto buffer : boost::beast::buffers_range_ref(buffers))
                m_body.append(static_cast<const char*>(buffer.data()), buffer.size());
            return bytes;
        }

        void finish(boost::beast::error_code& error) { error = {}; }

    private:
        template<class ConstBufferSequence>
        bool liesInFreeSpace(const ConstBufferSequence& buffers, std::size_t bytes) const
        {
            const auto freeSpace = m_body.freeSpace();
            auto range = boost::beast::buffers_range_ref(buffers);
            return bytes > 0 && bytes <= freeSpace.size() && range.begin() != range.end()
                && (*range.begin()).data() == freeSpace.data() && (*range.begin()).size() == bytes;
        }

        value_type& m_body;
        std::optional<std::uint64_t> m_announced;
    };
};

}
