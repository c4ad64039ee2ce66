#pragma once

#include <string>

// An error in the platform's style: a domain naming who reported it, an
// integer code meaningful within that domain, and a text for people. Errors
// are plain values, copied freely; two errors are equal when domain and code
// are (the text is only for reading).
namespace kit {

class Error {
public:
    Error(std::string domain, int code, std::string localizedDescription = {});

    const std::string& domain() const { return domain_; }
    int code() const { return code_; }
    const std::string& localizedDescription() const { return localizedDescription_; }

    friend bool operator==(const Error& a, const Error& b)
    {
        return a.domain_ == b.domain_ && a.code_ == b.code_;
    }

private:
    std::string domain_;
    int code_;
    std::string localizedDescription_;
};

}
