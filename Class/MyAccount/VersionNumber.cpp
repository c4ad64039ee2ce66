#include "MyAccount/VersionNumber.h"

#include <algorithm>
#include <cctype>

namespace {

// The number a part starts with; a part too long for a number reads as the
// largest one, so that no text makes the reading overflow.
long long leadingNumber(const std::string& part)
{
    constexpr long long kLargest = 999'999'999'999;
    long long value = 0;
    for (const char digit : part) {
        if (!std::isdigit(static_cast<unsigned char>(digit)))
            break;
        value = std::min(kLargest, value * 10 + (digit - '0'));
    }
    return value;
}

}

VersionNumber::VersionNumber(const std::string& text)
{
    std::string part;
    for (const char character : text) {
        if (character == '.') {
            parts_.push_back(leadingNumber(part));
            part.clear();
        } else {
            part += character;
        }
    }
    parts_.push_back(leadingNumber(part));
    while (!parts_.empty() && parts_.back() == 0)
        parts_.pop_back();
}

bool VersionNumber::operator<(const VersionNumber& other) const
{
    return std::lexicographical_compare(parts_.begin(), parts_.end(), other.parts_.begin(), other.parts_.end());
}

bool VersionNumber::isNewer(const std::string& stored, const std::string& running)
{
    if (stored.empty())
        return false;
    return VersionNumber(running) < VersionNumber(stored);
}
