/*
 * Initialises libcurl once per process and maps libcurl result codes onto URL error codes, using
 * libcurl's own message when the caller gives no detail.
 */
#include "Net/CurlLibrary.h"

#include "Net/URLError.h"

#include <mutex>

namespace kit {

void CurlLibrary::ensureInitialised()
{
    static std::once_flag once;
    // call_once makes concurrent first callers wait until curl_global_init has returned.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

namespace {

// Related failures share one code: resolve failures become CannotFindHost, broken transfers
// NetworkConnectionLost, TLS setup problems SecureConnectionFailed; any code not listed becomes
// Unknown.
URLError::Code codeFor(CURLcode result)
{
    switch (result) {
    case CURLE_URL_MALFORMAT:
        return URLError::BadURL;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return URLError::UnsupportedURL;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return URLError::CannotFindHost;
    case CURLE_COULDNT_CONNECT:
        return URLError::CannotConnectToHost;
    case CURLE_OPERATION_TIMEDOUT:
        return URLError::TimedOut;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
        return URLError::NetworkConnectionLost;
    case CURLE_TOO_MANY_REDIRECTS:
        return URLError::HTTPTooManyRedirects;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return URLError::BadServerResponse;
    case CURLE_WRITE_ERROR:
    // A failed write of received data and a file over the size limit both map to
    // DataLengthExceedsMaximum.
    case CURLE_FILESIZE_EXCEEDED:
        return URLError::DataLengthExceedsMaximum;
    case CURLE_PEER_FAILED_VERIFICATION:
        return URLError::ServerCertificateUntrusted;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        return URLError::SecureConnectionFailed;
    // A transfer stopped by a progress or similar callback maps to Cancelled.
    case CURLE_ABORTED_BY_CALLBACK:
        return URLError::Cancelled;
    default:
        return URLError::Unknown;
    }
}

}

Error CurlLibrary::errorFor(CURLcode result, const std::string& detail)
{
    // An empty detail is replaced by curl_easy_strerror's text for the result.
    return Error(URLError::kDomain, codeFor(result), detail.empty() ? curl_easy_strerror(result) : detail);
}

}
