#pragma once

// A request body held as text, growing only with the bytes that have arrived.
// Beast's own text body reserves the whole announced Content-Length up front,
// so a client announcing 16 MB and sending ten bytes would make the service
// hold 16 MB for it; this one never reserves more than it has been given.
// The body limit itself is the parser's (its body_limit), not this type's.

#include <boost/beast/core/buffer_traits.hpp>
#include <boost/beast/core/buffers_range.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/optional.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace service {

struct ArrivedBody {
    using value_type = std::string;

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
                m_body.append(static_cast<const char*>(buffer.data()), buffer.size());
                added += buffer.size();
            }
            error = {};
            return added;
        }

        void finish(boost::beast::error_code& error) { error = {}; }

    private:
        // Doubles as a string would, but stops at the announced length.
        void growFor(std::size_t bytes)
        {
            const auto needed = m_body.size() + bytes;
            if (needed <= m_body.capacity())
                return;
            auto grown = std::max(needed, 2 * m_body.capacity());
            if (m_announced)
                grown = std::max(needed, std::min<std::size_t>(grown, *m_announced));
            m_body.reserve(grown);
        }

        value_type& m_body;
        boost::optional<std::uint64_t> m_announced;
    };
};

}
