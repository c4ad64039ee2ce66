#pragma once

// The target of a request line ("/index.php?d=api2&c=LoginUI&m=Login") read
// into its path and its query parameters. Parameter names and values are
// percent-decoded, with "+" read as a space, as a form's query is; the first
// of repeated names wins. Reading never fails: a malformed escape is kept
// as written.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace service {

class RequestTarget {
public:
    explicit RequestTarget(std::string_view target);

    const std::string& path() const { return m_path; }
    std::optional<std::string> parameter(const std::string& name) const;

private:
    std::string m_path;
    std::map<std::string, std::string> m_parameters;
};

}
