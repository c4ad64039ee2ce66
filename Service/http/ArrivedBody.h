#pragma once

// A request body held as text, growing only with the bytes that have arrived.
// Beast's own text body reserves the whole announced Content-Length up front,
// so a client announcing 16 MB and sending ten bytes would make the service
// hold 16 MB for it; this one holds at most a quarter more than it has been
// given (and never more than the announced length), so that the memory a
// body holds, which the connection charges to the server's BodyBudget,
// follows what has arrived. It is kept as bytes rather than a string, whose
// every growth at least doubles it. The body limit itself is the parser's
// (its body_limit), not this type's.

#include <boost/beast/core/buffer_traits.hpp>
#include <boost/beast/core/buffers_range.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/optional.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace service {

struct ArrivedBody {
    using value_type = std::vector<char>;

    class reader {
    public:
        template<bool isRequest, class Fields>
        reader(boost::beast::http::header<isRequest, Fields>&, value_type& body)
            : m_body(body)
        {
        }

        void init(const boost::optional<std::uint64_t>& announced, boost::beast::error_code& error)
        {
            m_announced = announced;
            error = {};
        }

        template<class ConstBufferSequence>
        std::size_t put(const ConstBufferSequence& buffers, boost::beast::error_code& error)
        {
            growFor(boost::beast::buffer_bytes(buffers));
            std::size_t added = 0;
            for (auto buffer : boost::beast::buffers_range_ref(buffers)) {
                const auto* bytes = static_cast<const char*>(buffer.data());
                m_body.insert(m_body.end(), bytes, bytes + buffer.size());
                added += buffer.size();
            }
            error = {};
            return added;
        }

        void finish(boost::beast::error_code& error) { error = {}; }

    private:
        // Grows by a quarter at a time, which keeps the copies of a large
        // body to a few times its size, and stops at the announced length.
        void growFor(std::size_t bytes)
        {
            constexpr std::size_t kGrowthDivisor = 4;
            const auto needed = m_body.size() + bytes;
            if (needed <= m_body.capacity())
                return;
            auto grown = std::max(needed, m_body.capacity() + m_body.capacity() / kGrowthDivisor);
            if (m_announced)
                grown = std::max(needed, std::min<std::size_t>(grown, *m_announced));
            m_body.reserve(grown);
        }

        value_type& m_body;
        boost::optional<std::uint64_t> m_announced;
    };
};

}
