/*
 * Turns a request's parameters into an order or a limit question, or into the error code of the
 * first fault found. A KeyReader reads the keys in turn. For a missing or bad key it returns 0 or
 * an empty string, so reading can go on, and it remembers only the first refusal. Callers read
 * every key they need, then check error() once. The order's "Type" decides which further keys are
 * read, so a key that one type needs is never required of another.
 */
#include "modules/OrderForm.h"

#include <algorithm>
#include <optional>
#include <string>

namespace service {

namespace {

constexpr const char* kBlanks = " \t\r\n";

// Catches bytes below 0x20 and 0x7f; bytes of 0x80 and above pass, so UTF-8 text is accepted.
bool holdsControlCharacter(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

// Strips leading and trailing spaces, tabs, CR and LF: "  ab \n" gives "ab", and text of blanks
// only gives an empty string.
std::string trimmed(const std::string& text)
{
    auto begin = text.find_first_not_of(kBlanks);
    if (begin == std::string::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(kBlanks) - begin + 1);
}

// Reads keys one after the other and keeps the first refusal, so that a
// form is read in one pass and refused with the code of its first fault.
class KeyReader {
public:
    explicit KeyReader(const Params& params)
        : m_params(params)
    {
    }

    // A missing key is MissingParameter and one that is present but not an integer is
    // MalformedRequest; either way 0 comes back.
    std::int64_t integer(const std::string& key)
    {
        if (!present(key))
            return 0;
        auto value = m_params.integer(key);
        if (!value)
            refuse(ErrorCode::MalformedRequest);
        return value.value_or(0);
    }

    std::int64_t amount(const std::string& key)
    {
        auto value = integer(key);
        // Zero or a negative value, such as Num=0, is BadOrderDetails, unless an earlier refusal
        // already stands.
        if (!m_refused && value < 1)
            refuse(ErrorCode::BadOrderDetails);
        return value;
    }

    std::string detail(const std::string& key)
    {
        if (!present(key))
            return {};
        auto value = m_params.text(key);
        if (!value) {
            refuse(ErrorCode::MalformedRequest);
            return {};
        }
        auto text = trimmed(*value);
        // Checked after trimming: text of blanks only becomes empty and is refused, the byte limit
        // applies to the trimmed text, and a tab inside the text counts as a control character.
        if (text.empty() || text.size() > OrderForm::kMostDetailBytes || holdsControlCharacter(text))
            refuse(ErrorCode::BadOrderDetails);
        return text;
    }

    void refuse(ErrorCode code)
    {
        if (!m_refused) {
            m_refused = true;
            m_error = code;
        }
    }

    // nullopt while nothing has been refused.
    std::optional<ErrorCode> error() const { return m_refused ? std::optional(m_error) : std::nullopt; }

private:
    bool present(const std::string& key)
    {
        if (m_params.contains(key))
            return true;
        refuse(ErrorCode::MissingParameter);
        return false;
    }

    const Params& m_params;
    bool m_refused = false;
    // The first refusal, when m_refused.
    ErrorCode m_error = ErrorCode::MalformedRequest;
};

void readWhatTheTypeCarries(KeyReader& keys, OrderRequest& request)
{
    // GiftCode and Card carry only a prize id, while Goods also needs all four shipping details.
    switch (request.type) {
    case OrderType::QQCoins:
        request.account = keys.detail("QQ");
        request.amount = keys.amount("Num");
        break;
    case OrderType::PhoneCredit:
        request.phone = keys.detail("Phone");
        request.amount = keys.amount("Num");
        break;
    case OrderType::GiftCode:
    case OrderType::Card:
        request.prizeId = keys.integer("AwardId");
        break;
    case OrderType::Goods:
        request.prizeId = keys.integer("AwardId");
        request.phone = keys.detail("Phone");
        request.recipientName = keys.detail("Name");
        request.area = keys.detail("Area");
        request.address = keys.detail("Address");
        break;
    case OrderType::AlipayTransfer:
    case OrderType::TenpayTransfer:
        request.account = keys.detail("account");
        request.amount = keys.amount("Num");
        break;
    }
}

}

std::variant<OrderRequest, ErrorCode> OrderForm::order(const Params& params)
{
    KeyReader keys(params);
    // Type is checked on its own first, so an unknown type is reported before any of its keys are
    // read.
    auto typeNumber = keys.integer("Type");
    if (auto error = keys.error())
        return *error;
    auto type = orderTypeNumbered(typeNumber);
    if (!type)
        return ErrorCode::UnknownOrderType;

    OrderRequest request;
    request.type = *type;
    readWhatTheTypeCarries(keys, request);
    if (auto error = keys.error())
        return *error;
    return request;
}

std::variant<LimitQuestion, ErrorCode> OrderForm::limitQuestion(const Params& params)
{
    KeyReader keys(params);
    auto typeNumber = keys.integer("Type");
    // All three keys are read before the type is looked up, so a missing AwardId is reported ahead
    // of an unknown type. Only types that order a prize are accepted.
    auto prizeId = keys.integer("AwardId");
    auto count = keys.amount("Num");
    if (auto error = keys.error())
        return *error;
    auto type = orderTypeNumbered(typeNumber);
    if (!type || !ordersAPrize(*type))
        return ErrorCode::UnknownOrderType;
    return LimitQuestion { *type, prizeId, count };
}

}
