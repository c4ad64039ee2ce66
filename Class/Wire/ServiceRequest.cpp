#include "Wire/ServiceRequest.h"

#include "Application/MultipartBody.h"
#include "Application/ServiceAddress.h"
#include "Wire/MoneyMoved.h"

ServiceRequest::ServiceRequest(std::string module, std::string method, kit::Value dictionary, bool isUpload,
                               kit::Bytes body)
    : module_(std::move(module))
    , method_(std::move(method))
    , dictionary_(std::move(dictionary))
    , isUpload_(isUpload)
    , uploadBody_(std::move(body))
{
}

ServiceRequest ServiceRequest::json(std::string module, std::string method, kit::Value dictionary)
{
    return ServiceRequest(std::move(module), std::move(method), std::move(dictionary), false, {});
}

ServiceRequest ServiceRequest::upload(std::string module, std::string method, kit::Value parameters,
                                      kit::Bytes body)
{
    return ServiceRequest(std::move(module), std::move(method), std::move(parameters), true, std::move(body));
}

std::string ServiceRequest::address() const
{
    return ServiceAddress::forModule(module_, method_);
}

std::shared_ptr<AsynURLConnection> ServiceRequest::send(AsynURLConnection::SuccessBlock success,
                                                        AsynURLConnection::FailBlock fail,
                                                        long timeOutSeconds) const
{
    if (MoneyMoved::concerns(module_, method_)) {
        // The word that money moved goes out before the sender reads its
        // reply, so that everything showing it is read again.
        success = [module = module_, method = method_, success = std::move(success)](const kit::Bytes& data) {
            MoneyMoved::noticeReply(module, method, data);
            if (success)
                success(data);
        };
    }
    if (isUpload_) {
        return AsynURLConnection::requestWithURLToSendJSONL(address(), MultipartBody::kBoundary,
                                                            dictionary_.jsonText(), uploadBody_,
                                                            double(timeOutSeconds), std::move(success),
                                                            std::move(fail));
    }
    return AsynURLConnection::requestWithURL(address(), dictionary_, timeOutSeconds, std::move(success),
                                             std::move(fail));
}

void ServiceRequest::sendAndForget() const
{
    send([](const kit::Bytes&) {}, [](const kit::Error&) {});
}
