#pragma once

#include "Foundation/Value.h"

#include <optional>
#include <string>
#include <vector>

// The body every upload of the application sends (screenshots, photos of
// posts, questions and comments, the avatar), in the web service's own
// layout: boundary kBoundary, lines ending in a single line feed, no blank
// after a header's colon. In order:
//
//   "\n--B\n"
//   "Content-Disposition:form-data;name='PARAM';value='<JSON of the parameters>'\n\n"
//   the content line: the caller's format with each "%@" replaced by a value
//   "\n--B\n"
//   for each image i of the list (an empty place adds nothing but counts):
//     "\n--B\n" "Content-Disposition:form-data;name='userfile_<i>';filename='userfile.jpg'\n"
//     "Content-Type:image/jpg\n\n" <the image's bytes> "\n--B--\n"
//
// The content format puts every value inside double quotes, for example
// {"sid":"%@","Tid":"%@","Listorder":"%@"}; the values go in escaped as JSON
// strings require, so a quote, backslash or line feed typed by the user stays
// text and cannot end the string or add keys. Likewise a single quote in the
// parameters' JSON is written as \u0027, so it cannot end the quoted value.
// Ordinary values give exactly the layout's bytes.
enum class ImagePartNaming {
    Underscored, // userfile_0, userfile_1, ...
    Plain,       // userfile0, userfile1, ... (the avatar upload)
};

class MultipartBody {
public:
    static constexpr const char* kBoundary = "0xKhTmLbOuNdArY";

    // `contentValues` fill the "%@" places of `contentFormat` in order; a
    // place without a value gets "(null)". Values are written as their "%@"
    // text (numbers as digits).
    static kit::Bytes build(const kit::Value& parameters, const std::string& contentFormat,
                            const std::vector<kit::Value>& contentValues,
                            const std::vector<std::optional<kit::Bytes>>& images,
                            ImagePartNaming naming = ImagePartNaming::Underscored);

    // The text of a value as it goes between double quotes of a JSON string.
    static std::string escapedForJSONString(const std::string& text);
};
