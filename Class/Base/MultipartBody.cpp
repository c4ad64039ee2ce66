/*
 * Assembles an upload body byte by byte: the parameters' JSON inside a quoted PARAM header, then
 * the caller's content line with its placeholders filled, then one part for each image that is
 * present. The helpers write the delimiters and escape any text that goes inside quotes, so the
 * order of the appends is the layout itself.
 */
#include "Base/MultipartBody.h"

#include <nlohmann/json.hpp>

namespace {

constexpr const char* kPlaceholder = "%@";
constexpr const char* kNothingText = "(null)";

void append(kit::Bytes& body, const std::string& text)
{
    body.insert(body.end(), text.begin(), text.end());
}

std::string delimiter()
{
    return std::string("\n--") + MultipartBody::kBoundary + "\n";
}

std::string closingDelimiter()
{
    return std::string("\n--") + MultipartBody::kBoundary + "--\n";
}

// The JSON text with every single quote written as an escape, which JSON
// reads as the same text (a single quote can only stand inside a string).
std::string singleQuoteSafe(const std::string& json)
{
    std::string safe;
    safe.reserve(json.size());
    for (char c : json) {
        if (c == '\'')
            safe += "\\u0027";
        else
            safe += c;
    }
    return safe;
}

std::string contentLine(const std::string& format, const std::vector<kit::Value>& values)
{
    std::string line;
    std::size_t next = 0;
    std::size_t position = 0;
    for (;;) {
        // Placeholders are found from left to right and filled in order, and the text between them
        // is copied unchanged. Example: {"a":"%@","b":"%@"} with the values 1 and a"b gives
        // {"a":"1","b":"a\"b"}.
        const std::size_t found = format.find(kPlaceholder, position);
        if (found == std::string::npos)
            break;
        line.append(format, position, found - position);
        // Values beyond the last placeholder are ignored.
        const std::string text = next < values.size() ? values[next].description() : kNothingText;
        line += MultipartBody::escapedForJSONString(text);
        ++next;
        // 2 is the length of "%@", so the search resumes just past the placeholder.
        position = found + 2;
    }
    line.append(format, position, std::string::npos);
    return line;
}

std::string imagePartName(std::size_t index, ImagePartNaming naming)
{
    // Example: index 2 gives "userfile_2" when Underscored and "userfile2" when Plain.
    return std::string(naming == ImagePartNaming::Underscored ? "userfile_" : "userfile").append(std::to_string(index));
}

}

std::string MultipartBody::escapedForJSONString(const std::string& text)
{
    // With ensure_ascii off, non-ASCII text stays UTF-8. Invalid UTF-8 bytes become U+FFFD instead
    // of throwing, and the quotes that dump puts around the string are then cut off.
    const std::string quoted = nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return quoted.substr(1, quoted.size() - 2);
}

kit::Bytes MultipartBody::build(const kit::Value& parameters, const std::string& contentFormat,
                                const std::vector<kit::Value>& contentValues,
                                const std::vector<std::optional<kit::Bytes>>& images, ImagePartNaming naming)
{
    kit::Bytes body;
    append(body, delimiter());
    append(body, "Content-Disposition:form-data;name='PARAM';value='" + singleQuoteSafe(parameters.description()) + "'\n\n");
    append(body, contentLine(contentFormat, contentValues));
    append(body, delimiter());
    for (std::size_t index = 0; index < images.size(); ++index) {
        // A missing image adds no bytes, but the index still advances: a list of image, gap, image
        // gives parts named userfile_0 and userfile_2.
        if (!images[index])
            continue;
        append(body, delimiter());
        append(body, "Content-Disposition:form-data;name='" + imagePartName(index, naming) + "';filename='userfile.jpg'\n");
        append(body, "Content-Type:image/jpg\n\n");
        // The image bytes go in raw, with no transfer encoding.
        body.insert(body.end(), images[index]->begin(), images[index]->end());
        append(body, closingDelimiter());
    }
    return body;
}
