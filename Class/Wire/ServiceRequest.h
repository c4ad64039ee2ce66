#pragma once

#include "Base/AsynURLConnection.h"
#include "Base/MultipartBody.h"
#include "Foundation/Dispatch.h"
#include "Foundation/Value.h"
#include "Wire/MoneyMoved.h"
#include "Wire/ServiceReply.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// One request to a method of the web service, as a module's wire class
// builds it: the module and method it goes to and what it carries, either a
// request dictionary (posted as "PARAM=" and its JSON text; nothing posts
// "PARAM=(null)") or a multipart upload body. Sending makes a new
// AsynURLConnection each time, so a request may be sent again after a
// time-out. A request can be given another parameter or the session of a
// new login (an upload's body is built again with them, and a signature over
// the session is computed again), and kept in the settings store as a value
// (stored(), fromStored()). Main thread.
class ServiceRequest {
public:
    static constexpr long kTimeOutSeconds = 10;
    static constexpr const char* kSessionKey = "sid";
    static constexpr const char* kSignatureKey = "Sign";

    // A signature over the session: "Sign" computed from the request's
    // dictionary, session included.
    using SessionSignature = std::function<std::string(const kit::Value& dictionary)>;

    // What an upload's body is built from besides its "PARAM" dictionary;
    // see MultipartBody::build.
    struct UploadParts {
        std::string contentFormat;
        std::vector<kit::Value> contentValues;
        std::vector<std::optional<kit::Bytes>> images;
        ImagePartNaming naming = ImagePartNaming::Underscored;
    };

    static ServiceRequest json(std::string module, std::string method, kit::Value dictionary);
    // `parameters` are the upload's "PARAM" dictionary.
    static ServiceRequest upload(std::string module, std::string method, kit::Value parameters, UploadParts parts);

    // The same request with `key` set to `value` in its dictionary.
    ServiceRequest withParameter(const std::string& key, kit::Value value) const;
    // The same request under the session `sid`: the dictionary's "sid" and,
    // in an upload's content line, every value that was the old session; a
    // request signed over its session is signed again.
    ServiceRequest withSession(const kit::Value& sid) const;
    // The same request signed by `sign` ("Sign"), now and under every new
    // session. A stored request keeps the signature it has but not `sign`.
    ServiceRequest signedOverSession(SessionSignature sign) const;

    // The request as the settings store keeps it, and back; nothing from a
    // stored value that is not one.
    kit::Value stored() const;
    static std::optional<ServiceRequest> fromStored(const kit::Value& stored);

    const std::string& module() const { return module_; }
    const std::string& method() const { return method_; }
    const kit::Value& dictionary() const { return dictionary_; }
    bool isUpload() const { return isUpload_; }
    const kit::Bytes& uploadBody() const { return uploadBody_; }

    // "<base>?d=api2&c=<module>&m=<method>&IOS=ios".
    std::string address() const;

    // Sends a report whose reply and failures nobody reads; what its reply
    // tells of money still goes out, as below.
    void sendAndForget() const;

    // Sends the request, the one way every request goes: its reply is parsed
    // once and read by `read` on a global background queue, and what `read`
    // made reaches `done` on the main thread. What the reply tells of money
    // is read from the same parse and posted (MoneyMoved) just before `done`
    // runs. A reply saying that the session the request carried has ended
    // goes to SessionRenewal instead: the request is sent again under the
    // renewed session (a write with its own token, which the resend keeps),
    // and that reply is read and done only when no new session came, or
    // when it comes again after a login. Failures reach `fail` as they come. Nothing when no connection
    // could be made, in which case no block ever runs. An upload has the
    // client's fixed time-out.
    template <class Read, class Done>
    std::shared_ptr<AsynURLConnection> sendReadInBackground(Read read, Done done, AsynURLConnection::FailBlock fail,
                                                            long timeOutSeconds = kTimeOutSeconds) const
    {
        return sendReading(
            [module = module_, method = method_, read = std::move(read),
             done = std::move(done)](const ServiceReply& reply) -> ApplyReply {
                std::optional<MoneyMoved::Change> moved = MoneyMoved::readReply(module, method, reply);
                auto result = read(reply);
                return [done, moved, result = std::move(result)](std::uint64_t requestNumber) {
                    if (moved) {
                        MoneyMoved::Change change = *moved;
                        change.requestNumber = requestNumber;
                        MoneyMoved::post(change);
                    }
                    done(result);
                };
            },
            {.fail = std::move(fail), .timeOutSeconds = timeOutSeconds}, Renewal::Allowed);
    }

private:
    // What a reply read off the main thread does on it, given the number
    // its request went out under.
    using ApplyReply = std::function<void(std::uint64_t requestNumber)>;
    // Reads a reply, on a global background queue.
    using ReadReply = std::function<ApplyReply(const ServiceReply& reply)>;
    // Whether a reply saying that the session ended may still renew it.
    enum class Renewal { Allowed, Spent };
    // The reply's bytes with the number the request was given as it went
    // out (later requests have higher numbers).
    using NumberedSuccess = std::function<void(const kit::Bytes& data, std::uint64_t requestNumber)>;

    // How a request's sends end, the same for every send of it.
    struct Ending {
        AsynURLConnection::FailBlock fail;
        long timeOutSeconds = kTimeOutSeconds;
    };

    // Sends the request, its replies read by `read`, as sendReadInBackground().
    std::shared_ptr<AsynURLConnection> sendReading(ReadReply read, const Ending& ending, Renewal renewal) const;
    // A reply read, on the main thread: applied, unless it says that the
    // request's session ended and `again` (the request, when it may still be
    // renewed) is sent again under a renewed session.
    static void replied(const std::shared_ptr<const ServiceRequest>& again, const kit::Value& session,
                        bool sessionEnded, const ReadReply& read, const Ending& ending, const ApplyReply& apply,
                        std::uint64_t requestNumber);
    // Sends the request under the next request number; every reply posts
    // ServiceAnswered before `success` runs.
    std::shared_ptr<AsynURLConnection> sendNumbered(NumberedSuccess success, AsynURLConnection::FailBlock fail,
                                                    long timeOutSeconds) const;
    // The request names a session ("sid"), which the service may find ended.
    bool carriesSession() const;

    ServiceRequest(std::string module, std::string method, kit::Value dictionary, std::optional<UploadParts> parts);

    std::string module_;
    std::string method_;
    kit::Value dictionary_;
    bool isUpload_ = false;
    std::optional<UploadParts> uploadParts_;
    kit::Bytes uploadBody_;
    SessionSignature sessionSignature_;
};
