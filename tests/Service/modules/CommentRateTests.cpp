// The texts a user writes to the community (activity comments, replies to
// show-off posts, questions) against the real service: one user writes at
// most its rate in a minute, refused beyond it with its own code and with
// nothing stored, while another user on another address writes and is
// answered in time; a text already stored is answered again whatever the
// rate says, and a minute later the user writes again.

#include "RawClient.h"
#include "ServiceHarness.h"
#include "TestPictures.h"

#include "http/ErrorCode.h"
#include "modules/ServiceConfig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using service::ErrorCode;
using service_test::Device;
using service_test::HttpReply;
using service_test::RawClient;
using service_test::ServiceHarness;
using Clock = std::chrono::steady_clock;

// The per-user count of texts the test writes inside one minute before it expects a refusal. It is
// read from the service's default, so the test checks whatever bound the service ships with.
constexpr std::size_t kRate = service::ServiceConfig::kDefaultCommunityTextsPerMinute;
// A generous bound for the other user's answer on a loaded machine.
constexpr auto kAnswerBound = 5s;
// The side in pixels of the square JPEG sent in the photo case.
constexpr int kPhotoSide = 100;

// Upload sends the parameters through the client's upload body with its own Content-Type header;
// Plain sends them as a single "PARAM=" form field.
enum class Framing { Plain, Upload };

// One kind of community text: the module and method it is posted to, the key that carries the
// text, the fixed parameters naming what it is written on, and how the body is framed.
struct TextWrite {
    const char* name;
    const char* module;
    const char* method;
    const char* textKey;
    json params;
    Framing framing;
    // The photos sent with the text, as the composer sends them.
    std::vector<std::pair<int, std::string>> photos;
    // Counts the rows the write stores.
    const char* storedRows;
};

// Four writes covering three kinds of text. The second test cycles through all of them to show
// that they draw on one rate.
std::vector<TextWrite> textWrites()
{
    // The demo's first activity, and its first show-off post, approved.
    const json onActivity { { "AId", "1" } };
    // "At" names the show-off post that is replied to, as "AId" names the activity.
    const json onPost { { "At", "1" } };
    const auto photo = service_test::TestPictures::jpeg(kPhotoSide, kPhotoSide);
    return {
        { "activity comment", "ActivityUI", "PostCommit", "Content", onActivity, Framing::Upload, {},
            "SELECT COUNT(*) FROM posts WHERE kind = 'comment'" },
        { "activity comment with a photo", "ActivityUI", "PostCommit", "Content", onActivity, Framing::Upload,
            { { 0, photo } }, "SELECT COUNT(*) FROM posts WHERE kind = 'comment'" },
        { "reply to a show-off post", "ActivityUI", "PostOrderReplay", "Content", onPost, Framing::Plain, {},
            "SELECT COUNT(*) FROM replies" },
        { "question", "MyCenterUI", "SubmitQuestion", "Opinion", json::object(), Framing::Upload, {},
            "SELECT COUNT(*) FROM messages WHERE sender = 'user'" },
    };
}

// One user's session, and the address its requests come from.
struct Writer {
    std::string sid;
    std::string address;
};

// Builds the raw HTTP request by hand so it can come from `writer.address`. The shared parameters
// are copied so each call can set its own session, text and token. Returns an empty HttpReply when
// nothing could be parsed from the answer.
HttpReply send(const ServiceHarness& harness, const TextWrite& write, const Writer& writer, const std::string& text,
    const std::string& token)
{
    auto params = write.params;
    params["sid"] = writer.sid;
    params[write.textKey] = text;
    params["RequestToken"] = token;
    const bool upload = write.framing == Framing::Upload;
    const auto body = upload ? service_test::clientUploadBody(params.dump(), params.dump(), write.photos)
                             : "PARAM=" + params.dump();
    std::string request = "POST /index.php?d=api2&c=" + std::string(write.module) + "&m=" + write.method
        + "&IOS=ios HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size())
        + "\r\n";
    // The upload type header is appended before the blank line that the send below adds between
    // headers and body.
    if (upload)
        request += std::string("Content-Type: ") + service_test::kClientUploadType + "\r\n";
    RawClient client(harness.port(), writer.address);
    client.send(request + "\r\n" + body);
    const auto replies = service_test::repliesIn(client.receiveAll());
    return replies.empty() ? HttpReply {} : replies.front();
}

// Runs the write's own counting statement. Tests compare it with the count taken before writing,
// so the demo's rows do not matter.
std::int64_t stored(const ServiceHarness& harness, const TextWrite& write)
{
    return harness.database()->read(
        [&](SQLite::Database& connection) { return connection.execAndGet(write.storedRows).getInt64(); });
}

// A reply with no "flag" reads as 0, which matches neither 1 (done) nor 2 (refused).
int flagOf(const HttpReply& reply)
{
    return reply.json().value("flag", 0);
}

int codeOf(const HttpReply& reply)
{
    return reply.json().value("message", 0);
}

// Runs once per kind of text, each on a fresh service, so one kind's spent rate cannot leak into
// the next.
TEST(CommentRate, OneUserWritesItsRateAMinuteWhileAnotherWrites)
{
    for (const auto& write : textWrites()) {
        SCOPED_TRACE(write.name);
        ServiceHarness harness;
        harness.start(service::SeedKind::Demo);
        Device otherDevice;
        otherDevice.sharedId = "shared-other";
        // The two users differ in device id and in loopback address, so the second counts as
        // another user on another address.
        const Writer typist { harness.login(Device {})["sid"].get<std::string>(), "127.0.0.1" };
        const Writer other { harness.login(otherDevice)["sid"].get<std::string>(), "127.3.0.1" };
        const auto before = stored(harness, write);

        HttpReply first;
        // Each write has its own text and token, so all kRate of them are new writes that count
        // against the rate.
        for (std::size_t index = 0; index < kRate; ++index) {
            const auto reply = send(harness, write, typist, "第" + std::to_string(index) + "条", "typed-" + std::to_string(index));
            EXPECT_EQ(flagOf(reply), 1) << reply.body;
            if (index == 0)
                first = reply;
        }
        const auto refused = send(harness, write, typist, "再来一条", "typed-past-the-rate");
        EXPECT_EQ(flagOf(refused), 2) << refused.body;
        EXPECT_EQ(codeOf(refused), static_cast<int>(ErrorCode::TooManyComments)) << refused.body;
        // The refused write leaves the count at exactly kRate above where it started.
        EXPECT_EQ(stored(harness, write), before + static_cast<std::int64_t>(kRate)) << "the refused text is not stored";
        // Resending the first text with its first token returns the first reply byte for byte,
        // even with the rate spent. A stored text is answered again and not counted anew.
        EXPECT_EQ(send(harness, write, typist, "第0条", "typed-0").body, first.body) << "a text stored is answered again";

        const auto started = Clock::now();
        // The other user is still served, and within kAnswerBound, while the typist stands
        // refused.
        const auto others = send(harness, write, other, "我也说一句", "other-0");
        EXPECT_EQ(flagOf(others), 1) << others.body;
        EXPECT_LT(Clock::now() - started, kAnswerBound);

        // Moves the service's clock a full minute so the typist's window empties. The refused
        // token is reused on purpose: it stored nothing, so it is treated as new and written.
        harness.advanceClock(60);
        const auto later = send(harness, write, typist, "再来一条", "typed-past-the-rate");
        EXPECT_EQ(flagOf(later), 1) << "a minute later the refused text is written: " << later.body;
        // Two more rows than kRate: the other user's text and the late write. Each counting
        // statement matches the other user's rows too.
        EXPECT_EQ(stored(harness, write), before + static_cast<std::int64_t>(kRate) + 2);
    }
}

// One fresh service with one user for the whole test.
TEST(CommentRate, AUsersTextsOfEveryKindShareOneRate)
{
    ServiceHarness harness;
    harness.start(service::SeedKind::Demo);
    const Writer typist { harness.login(Device {})["sid"].get<std::string>(), "127.0.0.1" };
    const auto writes = textWrites();

    for (std::size_t index = 0; index < kRate; ++index) {
        // `index % writes.size()` cycles through the four kinds. For example, index 5 picks the
        // second kind, so the kRate writes are spread over every kind.
        const auto& write = writes[index % writes.size()];
        EXPECT_EQ(flagOf(send(harness, write, typist, "第" + std::to_string(index) + "条", "mixed-" + std::to_string(index))), 1)
            << write.name;
    }
    // After kRate mixed writes, every kind is refused, so the kinds count against one shared rate
    // and not one each.
    for (const auto& write : writes)
        EXPECT_EQ(codeOf(send(harness, write, typist, "再来一条", "mixed-past")), static_cast<int>(ErrorCode::TooManyComments))
            << write.name;
}

}
