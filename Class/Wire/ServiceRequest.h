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
// new login (an upload's body is built again with them), and kept in the
// settings store as a value (stored(), fromStored()). Main thread.
class ServiceRequest {
public:
    static constexpr long kTimeOutSeconds = 10;
    static constexpr const char* kSessionKey = "sid";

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
    // in an upload's content line, every value that was the old session.
    ServiceRequest withSession(const kit::Value& sid) const;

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
    // runs. Failures reach `fail` as they come. Nothing when no connection
    // could be made, in which case no block ever runs. An upload has the
    // client's fixed time-out.
    template <class Read, class Done>
    std::shared_ptr<AsynURLConnection> sendReadInBackground(Read read, Done done, AsynURLConnection::FailBlock fail,
                                                            long timeOutSeconds = kTimeOutSeconds) const
    {
        return sendNumbered(
            [module = module_, method = method_, read = std::move(read),
             done = std::move(done)](const kit::Bytes& data, std::uint64_t requestNumber) {
                kit::dispatch::global([module, method, read, done, data, requestNumber] {
                    const ServiceReply reply = ServiceReply::parse(data);
                    std::optional<MoneyMoved::Change> moved = MoneyMoved::readReply(module, method, reply);
                    auto result = read(reply);
                    kit::dispatch::main([done, moved, requestNumber, result = std::move(result)] {
                        if (moved) {
                            MoneyMoved::Change change = *moved;
                            change.requestNumber = requestNumber;
                            MoneyMoved::post(change);
                        }
                        done(result);
                    });
                });
            },
            std::move(fail), timeOutSeconds);
    }

private:
    // The reply's bytes with the number the request was given as it went
    // out (later requests have higher numbers).
    using NumberedSuccess = std::function<void(const kit::Bytes& data, std::uint64_t requestNumber)>;

    // Sends the request under the next request number; every reply posts
    // ServiceAnswered before `success` runs.
    std::shared_ptr<AsynURLConnection> sendNumbered(NumberedSuccess success, AsynURLConnection::FailBlock fail,
                                                    long timeOutSeconds) const;

    ServiceRequest(std::string module, std::string method, kit::Value dictionary, std::optional<UploadParts> parts);

    std::string module_;
    std::string method_;
    kit::Value dictionary_;
    bool isUpload_ = false;
    std::optional<UploadParts> uploadParts_;
    kit::Bytes uploadBody_;
};
