/*
 * Performs one blocking transfer with a curl easy handle, sets the timing, size and status rules
 * through TransferPolicy, and collects the body through Sink::write. The body is returned only
 * when curl reports success.
 */
#include "Net/URLReader.h"

#include "Foundation/Progress.h"
#include "Net/AirplaneMode.h"
#include "Net/CurlLibrary.h"
#include "Net/TransferPolicy.h"
#include "Net/URL.h"

#include <curl/curl.h>

#include <memory>

namespace kit {

namespace {

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

struct Sink {
    Bytes bytes;
    std::size_t maxBytes;

    static std::size_t write(char* data, std::size_t size, std::size_t count, void* context)
    {
        auto& sink = *static_cast<Sink*>(context);
        const std::size_t length = size * count;
        // Returning 0 makes curl abort the transfer with a write error. With maxBytes 100 and 60
        // bytes already held, a 50-byte chunk is refused and the read fails.
        if (sink.bytes.size() + length > sink.maxBytes)
            return 0;
        sink.bytes.insert(sink.bytes.end(), data, data + length);
        Progress::note();
        return length;
    }
};

}

std::optional<Bytes> URLReader::read(const std::string& url, double timeoutSeconds, std::size_t maxBytes)
{
    auto parsed = URL::parse(url);
    // Returns nothing without touching the network when the URL is not http(s), the time is not
    // positive, or airplane mode is on.
    if (!parsed || !parsed->isHTTP() || timeoutSeconds <= 0 || AirplaneMode::isOn())
        return std::nullopt;

    // Counts as work under way until the function returns, on every path.
    const Progress::Work reading("GET " + url);
    CurlLibrary::ensureInitialised();
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy)
        return std::nullopt;

    Sink sink{{}, maxBytes};
    CURL* handle = easy.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    TransferPolicy::apply(handle, {TransferPolicy::TimeBound::WholeTransfer, timeoutSeconds, maxBytes,
                                   TransferPolicy::HTTPErrorStatus::FailsTheTransfer});
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Sink::write);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink);

    // Any curl failure, including the refused write above, discards the bytes gathered so far.
    if (curl_easy_perform(handle) != CURLE_OK)
        return std::nullopt;
    return std::move(sink.bytes);
}

}
