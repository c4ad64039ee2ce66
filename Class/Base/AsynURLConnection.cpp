/*
 * Carries out one request to the web service per object. The static entry points build a client
 * that holds the two blocks, fill a POST request, and hand it to a URL connection with the client
 * as its delegate. The client keeps the connection weakly and the request by value. The delegate
 * callbacks gather the bytes of the last response and pass them to the success block, or pass the
 * transport's error to the fail block. For JSON requests, a one-shot timer on the main loop adds
 * the code-300 report; finishing, the timer itself or a refused connection ends it.
 */
#include "Base/AsynURLConnection.h"

#include "Base/JSNsstring.h"
#include "Foundation/RunLoop.h"
#include "Net/URLError.h"

namespace {

// The transport's error for a connection the host refused: nothing listens
// at the address, so no reply can come.
bool isRefusedConnection(const kit::Error& error)
{
    return error.domain() == kit::URLError::kDomain && error.code() == kit::URLError::CannotConnectToHost;
}

}

std::shared_ptr<AsynURLConnection> AsynURLConnection::requestWithURL(const std::string& url, const kit::Value& dataDic,
                                                                     long timeOut, SuccessBlock success, FailBlock fail)
{
    auto client = create(std::move(success), std::move(fail));
    // A client whose connection could not be made is dropped here, and its blocks with it, so
    // neither block ever runs.
    return client->sendRequest(url, dataDic, timeOut) ? client : nullptr;
}

std::shared_ptr<AsynURLConnection> AsynURLConnection::requestWithURLToSendJSONL(const std::string& url,
                                                                                const std::string& boundary,
                                                                                const std::string& /*paramStr*/,
                                                                                kit::Bytes body, double /*timeOut*/,
                                                                                SuccessBlock success, FailBlock fail)
{
    auto client = create(std::move(success), std::move(fail));
    // The caller's time-out never reaches the request: sendMultipart always uses
    // kMultipartTimeoutSeconds.
    return client->sendMultipart(url, boundary, std::move(body)) ? client : nullptr;
}

bool AsynURLConnection::isTimeout(const kit::Error& error)
{
    // Only the code is compared, so any error with code 300 counts as a time-out, whatever its
    // domain.
    return error.code() == kTimeoutErrorCode;
}

std::shared_ptr<AsynURLConnection> AsynURLConnection::create(SuccessBlock success, FailBlock fail)
{
    return std::make_shared<AsynURLConnection>(std::move(success), std::move(fail));
}

AsynURLConnection::AsynURLConnection(SuccessBlock success, FailBlock fail)
    : successBlock_(std::move(success))
    , failBlock_(std::move(fail))
{
}

bool AsynURLConnection::sendRequest(const std::string& url, const kit::Value& dataDic, long timeOut)
{
    kit::URLRequest request(url, static_cast<double>(timeOut));
    request.setHTTPMethod("POST");
    const std::string body = JSNsstring::initStringByDictionary(dataDic);
    // The body is the bytes of the PARAM text as they are, with no percent-encoding and no
    // Content-Type header set here.
    request.setHTTPBody(kit::Bytes(body.begin(), body.end()));

    auto connection = makeConnection(std::move(request));
    if (!connection)
        return false;
    // Armed only once there is a connection, so that a request that never
    // went out cannot report a time-out.
    armTimer(timeOut);
    // The common modes keep the connection served while the user drags a scroll view. The timer,
    // added in the default mode only, does not fire during such a drag.
    connection->scheduleInRunLoop(kit::RunLoop::main(), kit::Mode::Common);
    connection->start();
    return true;
}

bool AsynURLConnection::sendMultipart(const std::string& url, const std::string& boundary, kit::Bytes body)
{
    kit::URLRequest request(url, kMultipartTimeoutSeconds);
    request.setValueForHTTPHeaderField("multipart/form-data;boundary=" + boundary, "Content-Type");
    request.setHTTPMethod("POST");
    request.setHTTPBody(std::move(body));

    auto connection = makeConnection(std::move(request));
    if (!connection)
        return false;
    connection->start();
    return true;
}

std::shared_ptr<kit::URLConnection> AsynURLConnection::makeConnection(kit::URLRequest request)
{
    // Set before the connection is made and before the request moves into request_, so both carry
    // the limit.
    request.setMaxResponseBytes(kMaxReplyBytes);
    // shared_from_this needs the client to be owned by a shared_ptr already, which create ensures;
    // a client built any other way throws bad_weak_ptr here.
    auto connection = kit::URLConnection::create(request, shared_from_this());
    if (!connection)
        return nullptr;
    request_ = std::move(request);
    // Weak only: the connection holds the client as its delegate, and a strong pointer back would
    // keep both alive for good.
    connection_ = connection;
    return connection;
}

void AsynURLConnection::armTimer(long seconds)
{
    timer_ = kit::Timer::create(static_cast<double>(seconds), false,
                                [self = shared_from_this()](kit::Timer&) { self->handleTimer(); });
    kit::RunLoop::main().addTimer(timer_, kit::Mode::Default);
}

void AsynURLConnection::stopTimer()
{
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
}

void AsynURLConnection::connectionDidReceiveResponse(kit::URLConnection&, const kit::HTTPURLResponse&)
{
    // Each response starts the reply afresh: only the last one's bytes count.
    data_.emplace();
}

// Bytes that arrive before any response are dropped, since data_ stays empty until the first
// response.
void AsynURLConnection::connectionDidReceiveData(kit::URLConnection&, const kit::Bytes& data)
{
    if (data_)
        data_->insert(data_->end(), data.begin(), data.end());
}

void AsynURLConnection::connectionDidFinishLoading(kit::URLConnection&)
{
    // When no response was ever seen, the success block still runs, with an empty reply.
    const kit::Bytes reply = data_ ? std::move(*data_) : kit::Bytes();
    if (successBlock_)
        successBlock_(reply);
    // Stopping here ends the timer's hold on the client; a reply that completes after the time-out
    // finds timer_ already empty.
    stopTimer();
}

void AsynURLConnection::connectionDidFailWithError(kit::URLConnection&, const kit::Error& error)
{
    reportFailure(error);
    // A refused connection brings no reply: the time-out is reported at
    // once, so that the caller's time-out rule runs without waiting its
    // seconds out.
    if (timer_ && isRefusedConnection(error))
        handleTimer();
}

void AsynURLConnection::handleTimer()
{
    // Example: a 15-second request with no answer reaches the fail block once, with code 300,
    // after 15 seconds. One whose connection broke at second 2 reaches it twice: the transport
    // error, then 300 at second 15.
    reportFailure(kit::Error(kTimeoutErrorDomain, kTimeoutErrorCode));
    // Clearing timer_ after the report means a later refused-connection error finds no timer and
    // does not report 300 a second time.
    stopTimer();
}

void AsynURLConnection::reportFailure(const kit::Error& error)
{
    if (failBlock_)
        failBlock_(error);
}
