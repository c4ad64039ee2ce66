#pragma once

#include "Foundation/Value.h"
#include "Testing/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <string>

// The world of a wire class's tests: a fresh settings store in a temporary
// directory that holds the session kSid, as a login leaves it, and the body
// a request dictionary is posted as.
class SessionStoreFixture : public ::testing::Test {
protected:
    static constexpr const char* kSid = "sid-7f3a";

    SessionStoreFixture();

    // What goes on the wire for a request dictionary: "PARAM=" and its JSON text.
    static std::string postedBody(const kit::Value& dictionary);

    kit::TemporaryDirectory temporary{"wire-test"};
};
