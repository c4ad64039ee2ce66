/*
 * Builds, stores and sends the web service's requests. A request is a module, a method and a
 * parameter dictionary, plus multipart parts for an upload, whose body is built once at
 * construction. The with- methods return changed copies that keep the session signer, so a resend
 * under a renewed sid is signed again. sendReading numbers each send, parses and reads the reply
 * off the main thread, and applies the result on it. A reply saying the session ended leads to one
 * renewal and a resend before the original reply is applied; stored and fromStored turn a request
 * into a Value and back for a later resend.
 */
#include "Wire/ServiceRequest.h"

#include "Base/ServiceAddress.h"
#include "Wire/ServiceAnswered.h"
#include "Wire/SessionRenewal.h"

#include <cstdint>
#include <variant>

namespace {

// The keys of a stored request.
constexpr const char* kModuleKey = "Module";
constexpr const char* kMethodKey = "Method";
constexpr const char* kDictionaryKey = "Dictionary";
constexpr const char* kFormatKey = "Format";
constexpr const char* kValuesKey = "Values";
constexpr const char* kImagesKey = "Images";
constexpr const char* kPlainNamingKey = "PlainNaming";

// Copies the content values into a Value list in their order, so that stored() can keep them.
kit::Value listOf(const std::vector<kit::Value>& values)
{
    kit::Value list = kit::Value::list();
    for (const kit::Value& value : values)
        list.append(value);
    return list;
}

// The number of the next request sent: later requests have higher numbers,
// by which MoneyMoved orders the balances their replies tell. Main thread.
std::uint64_t nextRequestNumber()
{
    // Starts at 0, so the first request sent gets 1; it is never reset while the app runs.
    static std::uint64_t sent = 0;
    return ++sent;
}

// An empty place of the images is kept as an empty text.
kit::Value storedImages(const std::vector<std::optional<kit::Bytes>>& images)
{
    kit::Value list = kit::Value::list();
    // One entry per slot, so the numbering of the pictures survives a store and a load.
    for (const auto& image : images)
        list.append(image ? kit::Value(*image) : kit::Value(""));
    return list;
}

std::vector<std::optional<kit::Bytes>> imagesOf(const kit::Value& stored)
{
    std::vector<std::optional<kit::Bytes>> images;
    for (std::size_t index = 0; index < stored.size(); ++index) {
        const kit::Value image = stored[index];
        // Anything that is not data, such as the stored empty text, reads back as an empty slot:
        // [jpeg, "", jpeg] gives [bytes, nothing, bytes].
        images.push_back(image.isData() ? std::optional(image.dataValue()) : std::nullopt);
    }
    return images;
}

}

ServiceRequest::ServiceRequest(std::string module, std::string method, kit::Value dictionary,
                               std::optional<UploadParts> parts)
    : module_(std::move(module))
    , method_(std::move(method))
    , dictionary_(std::move(dictionary))
    , isUpload_(parts.has_value())
    , uploadParts_(std::move(parts))
{
    // The multipart body is built from the dictionary and parts here, so every copy made by
    // withParameter, withSession or signedOverSession rebuilds it from its own changed fields.
    if (uploadParts_) {
        uploadBody_ = MultipartBody::build(dictionary_, uploadParts_->contentFormat, uploadParts_->contentValues,
                                           uploadParts_->images, uploadParts_->naming);
    }
}

// A plain JSON request has no parts, so isUpload_ is false and no multipart body is built.
ServiceRequest ServiceRequest::json(std::string module, std::string method, kit::Value dictionary)
{
    return ServiceRequest(std::move(module), std::move(method), std::move(dictionary), std::nullopt);
}

ServiceRequest ServiceRequest::upload(std::string module, std::string method, kit::Value parameters,
                                      UploadParts parts)
{
    return ServiceRequest(std::move(module), std::move(method), std::move(parameters), std::move(parts));
}

ServiceRequest ServiceRequest::withParameter(const std::string& key, kit::Value value) const
{
    // A request without a dictionary, as jfqClick sends for an unknown wall, gets an empty one
    // before the key is set.
    kit::Value dictionary = dictionary_.isDictionary() ? dictionary_ : kit::Value::dictionary();
    dictionary.set(key, std::move(value));
    ServiceRequest changed(module_, method_, std::move(dictionary), uploadParts_);
    // The signer is carried over so that a later withSession signs the changed dictionary.
    changed.sessionSignature_ = sessionSignature_;
    return changed;
}

ServiceRequest ServiceRequest::withSession(const kit::Value& sid) const
{
    // The old sid is looked up before it is replaced, so content values that hold the same sid,
    // such as JoinScreenShotMission's content line, get the new one too.
    const kit::Value old = dictionary_[kSessionKey];
    std::optional<UploadParts> parts = uploadParts_;
    if (parts) {
        for (kit::Value& value : parts->contentValues) {
            if (value == old)
                value = sid;
        }
    }
    kit::Value dictionary = dictionary_.isDictionary() ? dictionary_ : kit::Value::dictionary();
    dictionary.set(kSessionKey, sid);
    // Signed only after the new sid is set, so the signature covers it.
    if (sessionSignature_)
        dictionary.set(kSignatureKey, sessionSignature_(dictionary));
    ServiceRequest renewed(module_, method_, std::move(dictionary), std::move(parts));
    renewed.sessionSignature_ = sessionSignature_;
    return renewed;
}

ServiceRequest ServiceRequest::signedOverSession(SessionSignature sign) const
{
    kit::Value dictionary = dictionary_.isDictionary() ? dictionary_ : kit::Value::dictionary();
    // The signer sees the dictionary before Sign is set, and is kept for every later withSession.
    dictionary.set(kSignatureKey, sign(dictionary));
    ServiceRequest signedRequest(module_, method_, std::move(dictionary), uploadParts_);
    signedRequest.sessionSignature_ = std::move(sign);
    return signedRequest;
}

bool ServiceRequest::carriesSession() const
{
    // Only requests that carry a sid are kept for a resend after a renewal.
    return dictionary_.isDictionary() && dictionary_.contains(kSessionKey);
}

kit::Value ServiceRequest::stored() const
{
    // Module, Method and Dictionary are stored for every request and the upload keys only for an
    // upload; fromStored tells the two kinds apart by Format.
    kit::Value stored = kit::Value::dictionary();
    stored.set(kModuleKey, module_);
    stored.set(kMethodKey, method_);
    stored.set(kDictionaryKey, dictionary_);
    if (uploadParts_) {
        stored.set(kFormatKey, uploadParts_->contentFormat);
        stored.set(kValuesKey, listOf(uploadParts_->contentValues));
        stored.set(kImagesKey, storedImages(uploadParts_->images));
        // Stored as a bool: true for Plain naming, false for Underscored.
        stored.set(kPlainNamingKey, uploadParts_->naming == ImagePartNaming::Plain);
    }
    return stored;
}

std::optional<ServiceRequest> ServiceRequest::fromStored(const kit::Value& stored)
{
    const kit::Value module = stored[kModuleKey];
    const kit::Value method = stored[kMethodKey];
    // A stored value whose module or method is not text cannot be addressed, so it gives nothing.
    if (!module.isText() || !method.isText())
        return std::nullopt;
    const kit::Value format = stored[kFormatKey];
    // No text Format means a plain JSON request was stored.
    if (!format.isText())
        return json(module.stringValue(), method.stringValue(), stored[kDictionaryKey]);
    // Any PlainNaming that does not read true gives Underscored naming.
    UploadParts parts{.contentFormat = format.stringValue(),
                      .contentValues = {},
                      .images = imagesOf(stored[kImagesKey]),
                      .naming = stored[kPlainNamingKey].boolValue() ? ImagePartNaming::Plain
                                                                    : ImagePartNaming::Underscored};
    const kit::Value values = stored[kValuesKey];
    // Content values come back in their stored order, on which the format's placeholders depend.
    for (std::size_t index = 0; index < values.size(); ++index)
        parts.contentValues.push_back(values[index]);
    return upload(module.stringValue(), method.stringValue(), stored[kDictionaryKey], std::move(parts));
}

std::string ServiceRequest::address() const
{
    return ServiceAddress::forModule(module_, method_);
}

// Sends the request and passes its reply through read and then apply. A null connection returned
// from a resend counts in replied as a resend that did not go out.
std::shared_ptr<AsynURLConnection> ServiceRequest::sendReading(ReadReply read, const Ending& ending,
                                                              Renewal renewal) const
{
    // The request is kept for a send again only where one may come.
    const auto again = renewal == Renewal::Allowed && carriesSession() ? std::make_shared<const ServiceRequest>(*this)
                                                                       : nullptr;
    // The sid that was sent is captured, so replied can tell the renewal which session the service
    // answered under or ended.
    const kit::Value session = dictionary_[kSessionKey];
    return sendNumbered(
        [again, session, read, ending](const kit::Bytes& data, std::uint64_t number) {
            // Parsing, the ended-session check and the read all run on a global queue, so a large
            // body does not hold up the main thread.
            kit::dispatch::global([again, session, read, ending, data, number] {
                const ServiceReply reply = ServiceReply::parse(data);
                const bool sessionEnded = SessionRenewal::saysSessionEnded(reply);
                // apply = read(reply) runs while this lambda is made, still on the global queue;
                // only its result and replied reach the main thread.
                kit::dispatch::main([again, session, sessionEnded, read, ending, apply = read(reply), number] {
                    replied(again, session, sessionEnded, read, ending, apply, number);
                });
            });
        },
        ending.fail, ending.timeOutSeconds);
}

void ServiceRequest::replied(const std::shared_ptr<const ServiceRequest>& again, const kit::Value& session,
                             bool sessionEnded, const ReadReply& read, const Ending& ending, const ApplyReply& apply,
                             std::uint64_t requestNumber)
{
    auto& renewal = SessionRenewal::shared();
    // Any reply that does not say the session ended confirms the sid it was sent under.
    if (!sessionEnded)
        renewal.answeredUnder(session);
    // A reply is applied as it came unless it says the session ended and a resend is allowed.
    if (!sessionEnded || !again) {
        apply(requestNumber);
        return;
    }
    renewal.renew(session, [again, read, ending, apply, requestNumber](const SessionRenewal::Renewed& renewed) {
        // A renewal that needed a new login uses up the resend's own right to renew, so an ended
        // session cannot loop through renewals.
        const Renewal next = renewed.afterLogin ? Renewal::Spent : Renewal::Allowed;
        // With no renewed session, or a resend that did not start, the original reply is applied
        // under its own request number, so the caller still hears an answer.
        if (!renewed.session || !again->withSession(*renewed.session).sendReading(read, ending, next))
            apply(requestNumber);
    });
}

std::shared_ptr<AsynURLConnection> ServiceRequest::sendNumbered(NumberedSuccess success,
                                                                AsynURLConnection::FailBlock fail,
                                                                long timeOutSeconds) const
{
    // The number is taken when the request is sent, not when it answers, so it follows send order:
    // requests sent as 7 and 8 keep those numbers whichever reply arrives first.
    AsynURLConnection::SuccessBlock answered = [number = nextRequestNumber(),
                                                success = std::move(success)](const kit::Bytes& data) {
        // Posted for every reply, whatever it says, before the sender's handler runs.
        ServiceAnswered::post();
        success(data, number);
    };
    // An upload goes as a multipart body with the dictionary's JSON text alongside it; any other
    // request sends the dictionary itself.
    if (isUpload_) {
        return AsynURLConnection::requestWithURLToSendJSONL(address(), MultipartBody::kBoundary,
                                                            dictionary_.jsonText(), uploadBody_,
                                                            double(timeOutSeconds), std::move(answered),
                                                            std::move(fail));
    }
    return AsynURLConnection::requestWithURL(address(), dictionary_, timeOutSeconds, std::move(answered),
                                             std::move(fail));
}

void ServiceRequest::sendAndForget() const
{
    // Reads every reply to nothing, applies nothing and drops any failure.
    sendReadInBackground([](const ServiceReply&) { return std::monostate{}; }, [](std::monostate) {},
                         [](const kit::Error&) {});
}
