#pragma once

#include "Foundation/Error.h"
#include "Foundation/Value.h"
#include "Net/HTTPURLResponse.h"

// What a URLConnection tells its delegate, on the run loop it was scheduled
// on. A response may come more than once (a redirect is a response of its
// own): the data that follows belongs to the latest response. Exactly one of
// finished or failed ends the load. Every method is optional.
namespace kit {

class URLConnection;

class URLConnectionDelegate {
public:
    virtual ~URLConnectionDelegate() = default;

    virtual void connectionDidReceiveResponse(URLConnection&, const HTTPURLResponse&) {}
    virtual void connectionDidReceiveData(URLConnection&, const Bytes&) {}
    virtual void connectionDidFinishLoading(URLConnection&) {}
    virtual void connectionDidFailWithError(URLConnection&, const Error&) {}
};

}
