#pragma once

#include <string>
#include <string_view>

// The digest with which screens sign their requests: MD5 (RFC 1321) of the
// text's UTF-8 bytes, as 32 lower-case hexadecimal digits, first byte first.
// As with a C string, the bytes end at the first zero byte: "ab" followed by
// a zero byte and more digests as "ab".
//
// The platform offered this as the class-level operation md5Code: of an
// addition to its string type named md5Code. A C++ class cannot own a member
// of its own name, so the addition is a namespace and callers still write
// md5Code::md5Code(text).
namespace md5Code {

std::string md5Code(std::string_view text);

}
