// A reply far larger than a socket takes at once: the worker that answers
// writes what fits without waiting and the connection writes the rest as
// the client reads it. A client that reads late still gets the reply whole,
// and the connection goes on to the request sent behind it.

#include "RawClient.h"
#include "ServiceHarness.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace {

using service::ErrorCode;
using service_test::RawClient;
using service_test::ServiceHarness;
using service_test::repliesIn;

// Past what a loopback socket takes in one write that does not wait.
constexpr std::size_t kBulkBytes = 4 * 1024 * 1024;

service::Reply bulk(const service::Request&, service::ServiceContext&)
{
    return service::Reply::success(std::string(kBulkBytes, 'x'));
}

std::string requestFor(const std::string& module, const std::string& method)
{
    return "POST /index.php?d=api2&c=" + module + "&m=" + method
        + "&IOS=ios HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 12\r\n\r\nPARAM=(null)";
}

TEST(LargeReply, ReachesAClientThatReadsLateWholeAndTheNextRequestIsServed)
{
    ServiceHarness harness;
    harness.start(service::SeedKind::Empty, [](service::Handlers& handlers) {
        handlers.add("BulkUI", "Bulk", service::SessionPolicy::Optional, bulk);
    });
    RawClient client(harness.port());
    // Both requests go out before a byte of the first reply is read.
    ASSERT_TRUE(client.send(requestFor("BulkUI", "Bulk") + requestFor("LoginUI", "Scene")));

    auto first = repliesIn(client.receiveReply());
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].status, 200);
    auto body = first[0].json()["body"];
    ASSERT_TRUE(body.is_string());
    EXPECT_EQ(body.get<std::string>(), std::string(kBulkBytes, 'x'));

    auto second = repliesIn(client.receiveReply());
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].json()["message"], static_cast<int>(ErrorCode::SessionInvalid)) << second[0].body;
}

}
