/*
 * Checks that TransferPolicy::apply sets up a libcurl easy handle so that redirects, HTTP error
 * statuses, redirects to other protocols and oversized bodies end the way the caller's options
 * ask. Each check runs one real transfer against a loopback ScriptedServer through perform().
 * perform() readies the library, applies the policy, throws the body away and lets the caller add
 * its own options last, then reads back the result code and the status. Every case gets its own
 * server, so the requests one case records never mix with another's.
 */
#include "Net/TransferPolicy.h"

#include "Net/CurlLibrary.h"
#include "support/ScriptedServer.h"

#include <gtest/gtest.h>

#include <curl/curl.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

using kit::TransferPolicy;

// kMaxBytes is kept small so that a body of kMaxBytes + 1 bytes, here 1025, goes past the limit.
constexpr double kTimeoutSeconds = 5;
constexpr std::size_t kMaxBytes = 1024;

struct Outcome {
    CURLcode result;
    long status;
};

// Returning the full size * count tells libcurl that every byte was taken; any other value would
// end the transfer with a write error, so the body is dropped without failing.
std::size_t discardBody(char*, std::size_t size, std::size_t count, void*)
{
    return size * count;
}

// Runs one transfer to `url` under the policy; `prepare` sets what the
// caller adds of its own (a method and body).
Outcome perform(const std::string& url, const TransferPolicy::Options& options,
                const std::function<void(CURL*)>& prepare = {})
{
    // The library is set up before the first easy handle is made; the unique_ptr then cleans the
    // handle up on every return path.
    kit::CurlLibrary::ensureInitialised();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(), &curl_easy_cleanup);
    curl_easy_setopt(easy.get(), CURLOPT_URL, url.c_str());
    // The caller's options are set after the policy's, so where both set the same option the
    // caller's later setting is the one libcurl keeps.
    TransferPolicy::apply(easy.get(), options);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, &discardBody);
    if (prepare)
        prepare(easy.get());
    // status starts at 0 and is read even when the transfer failed, because the cases expect the
    // last status seen, such as 302 for the refused ftp redirect or 200 for the oversized body.
    Outcome outcome{curl_easy_perform(easy.get()), 0};
    curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &outcome.status);
    return outcome;
}

ScriptedServer::Reply replyOf(int status, std::string body, std::optional<std::string> location = std::nullopt)
{
    ScriptedServer::Reply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.location = std::move(location);
    return reply;
}

TransferPolicy::Options options(TransferPolicy::HTTPErrorStatus errors)
{
    // Every table case uses the whole-transfer bound; only the handling of error statuses changes
    // from case to case.
    return {TransferPolicy::TimeBound::WholeTransfer, kTimeoutSeconds, kMaxBytes, errors};
}

TEST(TransferPolicyTest, APostRedirectedBy302IsFollowedAsAGetWithoutItsBody)
{
    // Both time bounds are tried, so the way the redirect is handled must not depend on which
    // bound the policy sets.
    for (const auto bound : {TransferPolicy::TimeBound::Connecting, TransferPolicy::TimeBound::WholeTransfer}) {
        ScriptedServer server;
        server.replyWithRedirect("OtherUI", "Moved", "first", R"({"flag":1})");
        const std::string body = "PARAM=(null)";

        const Outcome outcome =
            perform(server.urlFor("OtherUI", "Moved"),
                    {bound, kTimeoutSeconds, kMaxBytes, TransferPolicy::HTTPErrorStatus::IsAResponse}, [&](CURL* easy) {
                        // CURLOPT_POSTFIELDS keeps a pointer and does not copy, so body, declared
                        // in the loop before perform(), must outlive the transfer, and it does.
                        curl_easy_setopt(easy, CURLOPT_POST, 1L);
                        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.c_str());
                    });

        EXPECT_EQ(outcome.result, CURLE_OK);
        EXPECT_EQ(outcome.status, 200);
        const auto requests = server.requests();
        // There must be exactly two requests: the original POST and the GET that follows the 302.
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[0].method, "POST");
        EXPECT_EQ(requests[0].body, body);
        EXPECT_EQ(requests[1].method, "GET");
        EXPECT_EQ(requests[1].body, "");
    }
}

TEST(TransferPolicyTest, ErrorStatusesRedirectsElsewhereAndLargeBodiesAsTheCallerAsks)
{
    struct Case {
        const char* what;
        ScriptedServer::Reply reply;
        TransferPolicy::HTTPErrorStatus errors;
        CURLcode result;
        long status;
    };
    // Each row gives the reply to script, the error handling to apply and the expected code and
    // status; for example, a 404 under FailsTheTransfer gives CURLE_HTTP_RETURNED_ERROR while
    // still reporting 404.
    const Case cases[] = {
        {"an error status handed on", replyOf(404, "missing"), TransferPolicy::HTTPErrorStatus::IsAResponse,
         CURLE_OK, 404},
        {"an error status failing the read", replyOf(404, "missing"),
         TransferPolicy::HTTPErrorStatus::FailsTheTransfer, CURLE_HTTP_RETURNED_ERROR, 404},
        {"a redirect to another protocol", replyOf(302, "", "ftp://127.0.0.1/picture.png"),
         TransferPolicy::HTTPErrorStatus::IsAResponse, CURLE_UNSUPPORTED_PROTOCOL, 302},
        {"a body beyond the limit", replyOf(200, std::string(kMaxBytes + 1, 'x')),
         TransferPolicy::HTTPErrorStatus::IsAResponse, CURLE_FILESIZE_EXCEEDED, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedServer server;
        server.enqueue("Image", "Get", c.reply);

        const Outcome outcome = perform(server.urlFor("Image", "Get"), options(c.errors));

        // On a mismatch, libcurl's text for the code is printed beside the number.
        EXPECT_EQ(outcome.result, c.result) << curl_easy_strerror(outcome.result);
        EXPECT_EQ(outcome.status, c.status);
    }
}

}
