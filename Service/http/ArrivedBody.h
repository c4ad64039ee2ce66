#pragma once

// A request body held as text, growing only with the bytes that have arrived.
// Beast's own text body reserves the whole announced Content-Length up front,
// so a client announcing 16 MB and sending ten bytes would make the service
// hold 16 MB for it; this one never reserves more than it has been given.
// The body limit itself is the parser's (its body_limit), not this type's.

#include <boost/beast/core/buffers_range.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/optional.hpp>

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

        void init(const boost::optional<std::uint64_t>&, boost::beast::error_code& error) { error = {}; }

        template<class ConstBufferSequence>
        std::size_t put(const ConstBufferSequence& buffers, boost::beast::error_code& error)
        {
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
        value_type& m_body;
    };
};

}
