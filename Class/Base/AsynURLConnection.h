#pragma once

#include "Foundation/Error.h"
#include "Foundation/Timer.h"
#include "Foundation/Value.h"
#include "Net/URLConnection.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// The client of every exchange with the web service: one object per request.
// It posts either a request dictionary (as "PARAM=" and its JSON text) or a
// multipart body the caller built, and hands the reply's bytes to the success
// block or an error to the fail block, on the main thread.
//
// A JSON request has a time-out of its own: a timer in the loop's default
// mode, armed when the request goes out, that reports the error "连接超时"
// with code 300 (the only code callers look at). It does not cancel the
// request: a transport error reaches the fail block at once and then the 300
// at the time-out (at once, too, when the host refused the connection, since
// no reply can come), and a reply that completes after the time-out still
// reaches the success block. The HTTP status is not looked at: any complete
// reply is a success. A reply longer than kMaxReplyBytes is a failure with
// the network layer's DataLengthExceedsMaximum as soon as it passes them.
// Its connection is served in both loop modes.
//
// A multipart request has no such timer: it fails only with the network
// layer's own error, after 10 seconds without progress whatever time-out the
// caller passed, and it is served in the default mode only (not while a drag
// is tracked).
//
// Nobody needs to hold the client: the connection holds it while loading and
// the armed timer while it runs; the blocks keep whatever they capture alive
// until the request has ended. No request is ever cancelled.
class AsynURLConnection : public kit::URLConnectionDelegate, public std::enable_shared_from_this<AsynURLConnection> {
public:
    using SuccessBlock = std::function<void(const kit::Bytes& data)>;
    using FailBlock = std::function<void(const kit::Error& error)>;

    static constexpr const char* kTimeoutErrorDomain = "连接超时";
    static constexpr int kTimeoutErrorCode = 300;
    static constexpr double kMultipartTimeoutSeconds = 10.0;
    // The largest reply of the web service the client reads; a larger one
    // fails as URLError::DataLengthExceedsMaximum, never filling the memory.
    static constexpr std::size_t kMaxReplyBytes = 4 * 1024 * 1024;

    // Whether a failure this class reported is its own time-out: the request
    // may still reach the service, unlike a refused or broken connection.
    static bool isTimeout(const kit::Error& error);

    // Posts "PARAM=" and the JSON text of `dataDic` ("PARAM=(null)" for
    // nothing) to `url`. Nothing when no connection could be made for the URL.
    static std::shared_ptr<AsynURLConnection> requestWithURL(const std::string& url, const kit::Value& dataDic,
                                                             long timeOut, SuccessBlock success, FailBlock fail);

    // Posts `body` as "multipart/form-data;boundary=<boundary>". `paramStr`
    // and `timeOut` are not used. Nothing when no connection could be made.
    static std::shared_ptr<AsynURLConnection> requestWithURLToSendJSONL(const std::string& url, const std::string& boundary,
                                                                        const std::string& paramStr, kit::Bytes body,
                                                                        double timeOut, SuccessBlock success,
                                                                        FailBlock fail);

    // A client holding its blocks that has sent nothing yet. The two calls
    // above make one and send with it.
    static std::shared_ptr<AsynURLConnection> create(SuccessBlock success, FailBlock fail);

    // The two ways of sending; false when no connection could be made, in
    // which case nothing ever reaches the blocks.
    bool sendRequest(const std::string& url, const kit::Value& dataDic, long timeOut);
    bool sendMultipart(const std::string& url, const std::string& boundary, kit::Bytes body);

    void connectionDidReceiveResponse(kit::URLConnection& connection, const kit::HTTPURLResponse& response) override;
    void connectionDidReceiveData(kit::URLConnection& connection, const kit::Bytes& data) override;
    void connectionDidFinishLoading(kit::URLConnection& connection) override;
    void connectionDidFailWithError(kit::URLConnection& connection, const kit::Error& error) override;

    // The own timer's target: the fail block with code 300, then the timer
    // is dropped.
    void handleTimer();

    // The connection while it loads, and the request it was made with.
    std::shared_ptr<kit::URLConnection> connection() const { return connection_.lock(); }
    const std::optional<kit::URLRequest>& request() const { return request_; }

    AsynURLConnection(SuccessBlock success, FailBlock fail);

private:
    std::shared_ptr<kit::URLConnection> makeConnection(kit::URLRequest request);
    void armTimer(long seconds);
    void stopTimer();
    void reportFailure(const kit::Error& error);

    std::optional<kit::Bytes> data_;
    SuccessBlock successBlock_;
    FailBlock failBlock_;
    std::shared_ptr<kit::Timer> timer_;
    std::weak_ptr<kit::URLConnection> connection_;
    std::optional<kit::URLRequest> request_;
};
