#pragma once

#include "Foundation/Value.h"
#include "Testing/TemporaryDirectory.h"
#include "Testing/TemporaryStores.h"

#include <gtest/gtest.h>

#include <string>

// The world of a wire class's tests: a fresh settings store in a temporary
// directory that holds the session kSid, as a login leaves it, the body a
// request dictionary is posted as, and the bytes of an upload's parts.
class SessionStoreFixture : public ::testing::Test {
public:
    static std::string textOf(const kit::Bytes& bytes);
    static kit::Bytes bytesOf(const std::string& text);
    // A photo's part of an upload as the client lays it out, closing the body.
    static std::string photoPart(int slot, const std::string& bytes);

protected:
    static constexpr const char* kSid = "sid-7f3a";

    SessionStoreFixture();

    // What goes on the wire for a request dictionary: "PARAM=" and its JSON text.
    static std::string postedBody(const kit::Value& dictionary);

    kit::TemporaryDirectory temporary{"wire-test"};
    kit::TemporaryStores stores{temporary.path()};
};
