/*
 * Applies the options every transfer shares to a libcurl easy handle; only the time-out option and
 * the fail-on-error flag depend on the caller's Options.
 */
#include "Net/TransferPolicy.h"

#include <cmath>

namespace kit {

namespace {

constexpr const char* kAllowedProtocols = "http,https";
constexpr long kVerifyHostName = 2;
constexpr double kMillisecondsPerSecond = 1000;

// Rounds up so a fraction never shortens the bound: 2.0001 s → 2000.1 → 2001 ms.
long milliseconds(double seconds)
{
    return static_cast<long>(std::ceil(seconds * kMillisecondsPerSecond));
}

}

void TransferPolicy::apply(CURL* easy, const Options& options)
{
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    // No CURL_REDIR_POST_* bit: a POST redirected by 301, 302 or 303 turns into a GET.
    curl_easy_setopt(easy, CURLOPT_POSTREDIR, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // libcurl's setting that makes it check that the certificate names the host connected to.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, kVerifyHostName);
    curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    // libcurl refuses a response whose declared length passes the limit; the engine's body
    // callback also counts the bytes actually delivered.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxResponseBytes));
    const long timeout = milliseconds(options.timeoutSeconds);
    switch (options.timeBound) {
    case TimeBound::Connecting:
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeout);
        break;
    case TimeBound::WholeTransfer:
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeout);
        break;
    }
    // Only the reader's choice sets this; the engine's IsAResponse leaves it off, so 4xx and 5xx
    // bodies reach its observer.
    const long failOnError = options.httpErrorStatus == HTTPErrorStatus::FailsTheTransfer ? 1L : 0L;
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, failOnError);
}

}
