// Random bytes delivered to the web-service client as a reply, in pieces and
// across several responses, then read the way the screens read a reply.
#include "Base/AsynURLConnection.h"
#include "Foundation/Value.h"
#include "Net/URLConnection.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr const char* kURL = "http://127.0.0.1:8360/index.php?d=api2&c=LoginUI&m=Login&IOS=ios";

void readReply(const kit::Bytes& data)
{
    auto reply = kit::Value::parseJson(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    if (!reply)
        return;
    (void)(*reply)["flag"].intValue();
    (void)(*reply)["message"].longLongValue();
    const kit::Value body = (*reply)["body"];
    (void)body["flag"].intValue();
    for (std::size_t index = 0; index < body.size(); ++index)
        (void)body[index].description();
    for (const auto& key : body.keys())
        (void)body[key].stringValue();
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto client = AsynURLConnection::create(readReply, [](const kit::Error&) {});
    auto connection = kit::URLConnection::create(kit::URLRequest(kURL), nullptr);
    const kit::HTTPURLResponse response(200, {}, kURL);

    // The first byte, when there is one, cuts the rest into pieces and
    // decides where a second response starts.
    const std::size_t piece = size > 0 ? 1 + data[0] % 64 : 1;
    const std::size_t secondResponseAt = size > 1 ? data[1] % (size + 1) : size + 1;
    client->connectionDidReceiveResponse(*connection, response);
    for (std::size_t offset = size > 0 ? 1 : 0; offset < size; offset += piece) {
        if (offset >= secondResponseAt && offset < secondResponseAt + piece)
            client->connectionDidReceiveResponse(*connection, response);
        const std::size_t end = std::min(size, offset + piece);
        client->connectionDidReceiveData(*connection, kit::Bytes(data + offset, data + end));
    }
    client->connectionDidFinishLoading(*connection);
    return 0;
}
