/*
 * Reads an upload body back into an Upload by searching for fixed markers, not by parsing
 * multipart in general. readUpload finds the PARAM part's quoted value and parses it as JSON,
 * takes the text after it up to the first boundary line as the content, then hands each "userfile"
 * part to readFile for its name and bytes. Any marker it cannot find leaves the rest of the fields
 * empty instead of failing.
 */
#include "support/Upload.h"

#include <cstddef>
#include <string_view>

namespace {

constexpr std::string_view kValueStart = "name='PARAM';value='";
constexpr std::string_view kValueEnd = "'\n\n";
constexpr std::string_view kBoundaryLine = "\n--0xKhTmLbOuNdArY";
constexpr std::string_view kFileEnd = "\n--0xKhTmLbOuNdArY--\n";
constexpr std::string_view kFileNameStart = "form-data;name='";
constexpr std::string_view kFilePartStart = "form-data;name='userfile";
constexpr std::string_view kHeadersEnd = "\n\n";

// The text of `body` from `from` up to `end` (or to its end when `end` is not
// found).
std::string between(const std::string& body, std::size_t from, std::size_t end)
{
    return body.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

Upload::File readFile(const std::string& body, std::size_t part)
{
    const std::size_t name = part + kFileNameStart.size();
    // kFileNameStart is a prefix of kFilePartStart, so the name starts at "userfile" and runs to
    // the next single quote: "form-data;name='userfile2'" gives "userfile2".
    Upload::File file{.name = between(body, name, body.find('\'', name)), .bytes = {}};
    const std::size_t headersEnd = body.find(kHeadersEnd, part);
    // A part with no blank line after its headers keeps its name and gets no bytes.
    if (headersEnd == std::string::npos) {
        return file;
    }
    // The bytes run from after the blank line up to the closing boundary, or to the end of the
    // body when that boundary is missing.
    const std::string bytes = between(body, headersEnd + kHeadersEnd.size(),
                                      body.find(kFileEnd, headersEnd + kHeadersEnd.size()));
    file.bytes.assign(bytes.begin(), bytes.end());
    return file;
}

}

std::vector<std::string> Upload::fileNames() const
{
    std::vector<std::string> names;
    for (const File& file : files) {
        names.push_back(file.name);
    }
    return names;
}

Upload readUpload(const std::string& body)
{
    Upload upload;
    const std::size_t valueStart = body.find(kValueStart);
    if (valueStart == std::string::npos) {
        return upload;
    }
    const std::size_t value = valueStart + kValueStart.size();
    const std::size_t valueEnd = body.find(kValueEnd, value);
    if (valueEnd == std::string::npos) {
        return upload;
    }
    // A value that is not valid JSON becomes a null Value, so parameters still holds something the
    // test can compare.
    upload.parameters = kit::Value::parseJson(between(body, value, valueEnd)).value_or(kit::Value());
    const std::size_t content = valueEnd + kValueEnd.size();
    upload.content = between(body, content, body.find(kBoundaryLine, content));
    for (std::size_t part = body.find(kFilePartStart, content); part != std::string::npos;
         part = body.find(kFilePartStart, part + 1)) {
        upload.files.push_back(readFile(body, part));
    }
    return upload;
}
