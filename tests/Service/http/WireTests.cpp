// The request envelope on the wire: raw "PARAM=" bodies as the phone client
// sends them, requests without a dictionary, the client's own multipart
// layout, and the refusals of bad or oversized bodies.

#include "ServiceHarness.h"

#include "TestPictures.h"
#include "store/ImageStore.h"
#include "store/JpegCodec.h"
#include "store/PictureIntake.h"

#include <gtest/gtest.h>

namespace {

using service_test::Device;
using service_test::ServiceHarness;
using service_test::TestPictures;

using service_test::clientUploadBody;
using service_test::kClientUploadType;
// Gives the client multipart content type a shorter local name; every client-layout upload below
// posts with it.
constexpr const char* kUploadType = kClientUploadType;

// Echoes what the parser made of a request and keeps its pictures, the way
// an upload handler would.
service::Reply echo(const service::Request& request, service::ServiceContext& context)
{
    // Collects one entry per stored picture so that a test can load each picture back by the id it
    // was saved under and compare its bytes.
    auto images = nlohmann::json::array();
    // All pictures of the request are stored inside a single write call on the service database,
    // using the service's own clock as the time.
    context.database->write([&](SQLite::Database& connection) {
        for (const auto& image : request.images) {
            auto id = service::ImageStore::save(connection, std::nullopt, image, context.now());
            images.push_back({ { "index", image.index }, { "format", service::imageFormatName(image.format) }, { "id", id } });
        }
    });
    // integer() gives an optional, so an absent or non-numeric "Num" becomes JSON null in the
    // reply. For example, "Num":"42" sent as a string comes back as the number 42.
    auto num = request.params().integer("Num");
    return service::Reply::success({
        { "hasDictionary", request.params().hasDictionary() },
        { "params", request.params().dictionary() },
        { "num", num ? nlohmann::json(*num) : nlohmann::json() },
        { "images", images },
    });
}

// "Echo" answers any request; "EchoUpload" takes pictures, which the
// service decodes only for a method that takes them.
void addEcho(service::Handlers& handlers)
{
    // With an optional session policy, Echo runs whether or not the dictionary carries a sid. That
    // is why it can echo requests without a dictionary and the refusal cases.
    handlers.add("EchoUI", "Echo", service::SessionPolicy::Optional, echo);
    // The check lambda always returns an empty optional, so it refuses nothing itself. Any refusal
    // of an EchoUpload therefore comes from the service's session and picture handling.
    handlers.addUpload("EchoUI", "EchoUpload",
        { [](const service::Request&, service::ServiceContext&, SQLite::Database&) { return std::optional<service::ErrorCode>(); },
            {} },
        echo);
}

// Line ends and near-delimiters inside a picture must survive the parse.
std::string nearDelimiters()
{
    // The length is passed explicitly because the literal holds a NUL byte; constructing from the
    // bare pointer would stop there.
    std::string bytes("\r\n--0xKhTmLbOuNdArX\n\n--\x00\xff\r\n", 25);
    // Appends 3000 more bytes. Because 37 is odd, the sequence runs through every byte value: i=0
    // gives 11, i=1 gives 48, and so on.
    for (int i = 0; i < 3000; ++i)
        bytes.push_back(static_cast<char>((i * 37 + 11) % 256));
    // Ending on a partial delimiter makes a parser that stops early at "\n--" lose the picture's
    // tail.
    bytes += "\n--";
    return bytes;
}

// Builds bytes that start like a picture but carry no real picture data. The refusal test uses
// this to make an oversized picture body.
std::string pictureBytes(std::string_view signature)
{
    return std::string(signature) + nearDelimiters();
}

// A real PNG and a real JPEG that carry the near-delimiters in a part the
// decoders skip: a byte lost or changed on the way makes them unreadable.
std::string pngWithNearDelimiters()
{
    // The chunk is added to a 64×48 PNG, so the test can later expect the plain png(64, 48) bytes
    // to be what gets stored.
    return TestPictures::pngCarrying(TestPictures::png(64, 48), nearDelimiters());
}

// Same idea for JPEG; the stored bytes are compared through jpegAsKept, not against this input.
std::string jpegWithNearDelimiters()
{
    return TestPictures::jpegCarrying(TestPictures::jpeg(64, 48), nearDelimiters());
}

// What the service keeps of a JPEG that arrived whole: its pixels encoded again.
std::string jpegAsKept(const std::string& sent)
{
    // Decodes within the same bounds the service applies to incoming pictures. std::get throws if
    // decoding gave anything other than a picture, so a bad test input fails loudly.
    auto decoded = service::JpegCodec::decode(sent, service::PictureIntake::kBounds);
    // Re-encodes the decoded pixels, which gives the exact bytes the upload test expects to find
    // in the store.
    return service::JpegCodec::encode(std::get<service::DecodedPicture>(decoded));
}

// Each test gets a fresh service with an empty seed and the two echo methods registered.
class WireTest : public ::testing::Test {
protected:
    void SetUp() override { harness.start(service::SeedKind::Empty, addEcho); }

    ServiceHarness harness;
};

// The login body goes through exactly as the phone client builds it: "PARAM=" followed by the
// JSON, with no URL encoding.
TEST_F(WireTest, LoginAsTheClientSendsItKeepsThePlusOfTheToken)
{
    Device device;
    std::string body = "PARAM=" + device.loginParams(ServiceHarness::kSignKey, false).dump();
    // A precondition of the test: the login JSON must contain a '+', which form decoding would
    // turn into a space.
    ASSERT_NE(body.find("+0000"), std::string::npos);

    auto reply = harness.post("LoginUI", "Login", body).json();

    ASSERT_EQ(reply["flag"], 1) << reply.dump();
    // The token stored for the user must match the device's token character for character; a lost
    // '+' would show up as a mismatch here.
    auto storedToken = harness.database()->read([](SQLite::Database& connection) {
        return connection.execAndGet("SELECT login_token FROM users").getString();
    });
    EXPECT_EQ(storedToken, device.token);
}

TEST_F(WireTest, BodyIsReadRawNeverFormDecoded)
{
    // Every character that form decoding treats specially (+, &, =, %20, a bare %) plus non-ASCII
    // text. Any decoding step would alter at least one of them.
    std::string text = "a+b&c=d%20e 100% 中文";
    auto reply = harness.post("EchoUI", "Echo", "PARAM=" + nlohmann::json({ { "Text", text }, { "Num", "42" } }).dump()).json();

    ASSERT_EQ(reply["flag"], 1);
    EXPECT_EQ(reply["body"]["params"]["Text"], text);
    EXPECT_EQ(reply["body"]["num"], 42);
}

TEST_F(WireTest, NullParamIsARequestWithoutDictionary)
{
    // The literal "(null)" stands for a request that has no dictionary, and Echo still answers it
    // with success.
    auto echoed = harness.post("EchoUI", "Echo", "PARAM=(null)").json();
    ASSERT_EQ(echoed["flag"], 1);
    EXPECT_EQ(echoed["body"]["hasDictionary"], false);

    // Scene needs a session, so a body without a dictionary is refused with flag 2 and
    // SessionInvalid as the message.
    auto scene = harness.post("LoginUI", "Scene", "PARAM=(null)").json();
    EXPECT_EQ(scene["flag"], 2);
    EXPECT_EQ(scene["message"], static_cast<int>(service::ErrorCode::SessionInvalid));
}

TEST_F(WireTest, ClientUploadWithTwoImagesParsesBackToTheSameBytes)
{
    auto png = pngWithNearDelimiters();
    auto jpeg = jpegWithNearDelimiters();
    // Pictures are decoded for a request with a session only.
    const auto sid = harness.login(Device {})["sid"].get<std::string>();
    // Tid and Listorder are strings, and the echo must return them unchanged as strings.
    std::string paramJson = nlohmann::json({ { "sid", sid }, { "Tid", "7" }, { "Listorder", "2" } }).dump();
    // The pictures sit at indexes 0 and 2. The gap checks that each picture keeps the index it was
    // sent with rather than being renumbered.
    auto body = clientUploadBody(paramJson, paramJson, { { 0, png }, { 2, jpeg } });

    auto reply = harness.post("EchoUI", "EchoUpload", body, kUploadType).json();

    ASSERT_EQ(reply["flag"], 1) << reply.dump();
    EXPECT_EQ(reply["body"]["params"]["Tid"], "7");
    const auto& images = reply["body"]["images"];
    // Images come back in the order they were stored, each with its sent index and its format as
    // detected by decoding.
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0]["index"], 0);
    EXPECT_EQ(images[0]["format"], "png");
    EXPECT_EQ(images[1]["index"], 2);
    EXPECT_EQ(images[1]["format"], "jpeg");
    harness.database()->read([&](SQLite::Database& connection) {
        EXPECT_EQ(service::ImageStore::load(connection, images[0]["id"])->bytes, TestPictures::png(64, 48))
            << "the same pixels, without the chunk the decoders skip";
        EXPECT_EQ(service::ImageStore::load(connection, images[1]["id"])->bytes, jpegAsKept(jpeg));
    });
}

TEST_F(WireTest, APictureIsDecodedOnlyForARequestWithASession)
{
    // These bytes cannot be decoded as a picture, so the refusal code reveals whether decoding was
    // attempted.
    const std::string unreadable = std::string("\xFF\xD8\xFF", 3) + "not a picture";
    const auto sid = harness.login(Device {})["sid"].get<std::string>();
    struct Case {
        const char* name;
        nlohmann::json params;
        service::ErrorCode refusal;
    };
    // Without a sid the request is refused on the session before any decoding happens. With a sid
    // the picture is decoded and refused as a bad upload.
    const std::vector<Case> cases {
        { "without a session", nlohmann::json::object(), service::ErrorCode::SessionInvalid },
        { "with a session", { { "sid", sid } }, service::ErrorCode::BadUpload },
    };
    for (const auto& test : cases) {
        const auto body = clientUploadBody(test.params.dump(), test.params.dump(), { { 0, unreadable } });

        const auto reply = harness.post("EchoUI", "EchoUpload", body, kUploadType).json();

        EXPECT_EQ(reply["flag"], 2) << test.name;
        EXPECT_EQ(reply["message"], static_cast<int>(test.refusal)) << test.name;
    }
}

TEST_F(WireTest, StandardMultipartIsAcceptedToo)
{
    auto jpeg = jpegWithNearDelimiters();
    const auto sid = harness.login(Device {})["sid"].get<std::string>();
    // A standard form-data layout with a quoted boundary, a PARAM part carrying only the sid, and
    // one file part named userfile_0 holding the JPEG.
    std::string body = "--XyZ\r\nContent-Disposition: form-data; name=\"PARAM\"\r\n\r\n{\"sid\":\"" + sid + "\"}\r\n"
                       "--XyZ\r\nContent-Disposition: form-data; name=\"userfile_0\"; filename=\"a.jpg\"\r\n"
                       "Content-Type: image/jpeg\r\n\r\n"
        + jpeg + "\r\n--XyZ--\r\n";

    auto reply = harness.post("EchoUI", "EchoUpload", body, "multipart/form-data; boundary=\"XyZ\"").json();

    ASSERT_EQ(reply["flag"], 1) << reply.dump();
    EXPECT_EQ(reply["body"]["params"]["sid"], sid);
    ASSERT_EQ(reply["body"]["images"].size(), 1u);
}

// Uses its own harness rather than the fixture, because the limits must be set before start().
TEST(WireRefusal, BadRequestsGetAClearCodeAndNeverACrash)
{
    ServiceHarness harness;
    // 64 KiB body limit: the 70 KiB "PARAM=" body exceeds it and gets HTTP 413.
    harness.config().maxBodyBytes = 64 * 1024;
    // 8 KiB picture limit. bigPicture is 3 + 25 + 3000 + 3 + 9000 = 12031 bytes, over this limit
    // yet well under the body limit, so it is refused as a picture.
    harness.config().parseLimits.maxImageBytes = 8 * 1024;
    harness.start(service::SeedKind::Empty, addEcho);

    auto bigPicture = pictureBytes(std::string_view("\xff\xd8\xff", 3)) + std::string(9000, 'x');
    // 106 bytes, far under the picture limit, so the only reason to refuse it is the missing
    // session.
    auto gif = std::string("GIF89a") + std::string(100, 'g');
    struct Case {
        const char* name;
        std::string target;
        std::string body;
        std::string contentType;
        int status;
        int code;
    };
    // Builds the request target by hand, so that cases can omit the module or name modules and
    // methods that do not exist.
    auto endpoint = [](const std::string& module, const std::string& method) {
        return "/index.php?d=api2&c=" + module + "&m=" + method + "&IOS=ios";
    };
    std::vector<Case> cases {
        { "unknown module", endpoint("NoSuchUI", "Login"), "PARAM={}", "", 200, -1006 },
        { "unknown method", endpoint("LoginUI", "NoSuch"), "PARAM={}", "", 200, -1007 },
        { "no module", "/index.php?d=api2&m=Login", "PARAM={}", "", 200, -1001 },
        { "form body", endpoint("EchoUI", "Echo"), "sid=1&x=2", "", 200, -1001 },
        { "broken JSON", endpoint("EchoUI", "Echo"), "PARAM={\"sid\":", "", 200, -1001 },
        { "list instead of dictionary", endpoint("EchoUI", "Echo"), "PARAM=[1,2]", "", 200, -1001 },
        { "empty body", endpoint("EchoUI", "Echo"), "", "", 200, -1001 },
        { "body over the limit", endpoint("EchoUI", "Echo"), "PARAM=" + std::string(70 * 1024, 'a'), "", 413, -1008 },
        { "multipart without boundary", endpoint("EchoUI", "Echo"), "--x\r\n\r\nPARAM={}\r\n--x--\r\n",
            "multipart/form-data", 200, -1001 },
        { "picture over the limit", endpoint("EchoUI", "Echo"), clientUploadBody("{}", "{}", { { 0, bigPicture } }), kUploadType, 200, -1008 },
        { "a picture without a session", endpoint("EchoUI", "Echo"), clientUploadBody("{}", "{}", { { 0, gif } }), kUploadType, 200, -1003 },
        { "multipart without delimiter", endpoint("EchoUI", "Echo"), "PARAM={}", kUploadType, 200, -1010 },
    };
    for (const auto& test : cases) {
        // Posts straight to the port with the raw target and content type, bypassing the harness's
        // usual request building.
        auto reply = service_test::rawPost(harness.port(), test.target, test.body, test.contentType);
        EXPECT_EQ(reply.status, test.status) << test.name;
        // A zero code would skip the JSON checks and test the status alone.
        if (test.code != 0) {
            auto json = reply.json();
            EXPECT_EQ(json["flag"], 2) << test.name;
            EXPECT_EQ(json["message"], test.code) << test.name;
        }
    }
    // The server still answers after all of them.
    EXPECT_EQ(harness.post("EchoUI", "Echo", "PARAM=(null)").json()["flag"], 1);
}

}
