// Feeds arbitrary bytes to the service's request parser: the first byte
// chooses how the body is sent (a plain envelope, an upload with the
// client's boundary, or an upload whose content type follows in the input up
// to the first line feed); the rest is the body. The parser must refuse or
// accept without crashing, and what it accepts must read safely, also as the
// prize exchange's order and limit check, and its pictures as the upload
// intake decodes them.

#include "http/RequestParser.h"
#include "modules/OrderForm.h"
#include "store/PictureIntake.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

namespace {

constexpr std::string_view kClientUploadType = "multipart/form-data;boundary=0xKhTmLbOuNdArY";

void readBack(const service::RequestBody& body)
{
    for (const char* key : { "sid", "Num", "Type", "AwardId", "PageNum" }) {
        (void)body.params.integer(key);
        (void)body.params.text(key);
    }
    service::PictureBudget budget;
    for (const auto& picture : body.pictures) {
        const auto admitted = service::PictureIntake::admit(picture.bytes, budget);
        if (const auto* header = std::get_if<service::PictureHeader>(&admitted))
            (void)service::PictureIntake::accept(picture.index, picture.bytes, *header);
    }
    (void)service::OrderForm::order(body.params);
    (void)service::OrderForm::limitQuestion(body.params);
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    service::ParseLimits limits;
    limits.maxImageBytes = 64 * 1024;
    service::RequestParser parser(limits);

    std::string_view contentType;
    switch (data[0] % 3) {
    case 0:
        break;
    case 1:
        contentType = kClientUploadType;
        break;
    default: {
        auto lineEnd = input.find('\n');
        if (lineEnd == std::string_view::npos)
            return 0;
        contentType = input.substr(0, lineEnd);
        input.remove_prefix(lineEnd + 1);
    }
    }

    auto result = parser.parse(contentType, input);
    if (auto* body = std::get_if<service::RequestBody>(&result))
        readBack(*body);
    return 0;
}
