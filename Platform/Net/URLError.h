#pragma once

// The error domain and codes of the URL loading system. A connection reports
// every transport failure with one of these codes, all negative, so they never
// clash with the codes an application uses for its own errors.
namespace kit::URLError {

inline constexpr const char* kDomain = "NSURLErrorDomain";

enum Code : int {
    Unknown = -1,
    Cancelled = -999,
    BadURL = -1000,
    TimedOut = -1001,
    UnsupportedURL = -1002,
    CannotFindHost = -1003,
    CannotConnectToHost = -1004,
    NetworkConnectionLost = -1005,
    HTTPTooManyRedirects = -1007,
    NotConnectedToInternet = -1009,
    BadServerResponse = -1011,
    DataLengthExceedsMaximum = -1103,
    SecureConnectionFailed = -1200,
    ServerCertificateUntrusted = -1202,
};

}
