// The service's web site over plain GET: pictures and pages with their
// types and validators, conditional requests, uploads by id, tracking hits,
// and no way out of the served folders.

#include "RawClient.h"
#include "ServiceHarness.h"
#include "base/SiteAddress.h"
#include "domain/UploadNames.h"
#include "http/HttpDate.h"
#include "http/StaticFolder.h"
#include "store/ImageStore.h"
#include "store/TrackingLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using service_test::ServiceHarness;
namespace fs = std::filesystem;

// Written into secret.png and secret.html one level above both served folders, so finding it in
// any reply body shows that a file outside the folders was read.
constexpr const char* kSecret = "SECRET-OUTSIDE-THE-FOLDER";

// The parsed form of one reply: the status code, the headers keyed by lowercased name, and every
// byte after the blank line that ends the headers.
struct WebReply {
    int status = 0;
    std::map<std::string, std::string> headers;
    std::string body;

    // Returns an empty string when the header is absent; callers pass lowercase names because
    // request lowercases each key as it parses.
    std::string header(const std::string& name) const
    {
        auto found = headers.find(name);
        return found == headers.end() ? std::string() : found->second;
    }
};

std::string lowercase(std::string text)
{
    // Casts to unsigned char before std::tolower, because passing a negative char value to it is
    // undefined.
    for (auto& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// One request with Connection: close; the reply is everything until the
// service closes, so a HEAD reply's missing body reads as empty.
WebReply request(int port, const std::string& method, const std::string& target,
    const std::vector<std::string>& extraHeaders = {}, const std::string& body = {})
{
    // Each call opens a fresh connection, so no state carries over between requests.
    service_test::RawClient client(port);
    // Connection: close makes the service end the stream after one reply, which is what receiveAll
    // reads up to.
    std::string text = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    for (const auto& header : extraHeaders)
        text += header + "\r\n";
    // A POST always carries a Content-Length, "0" for an empty body; other methods carry one only
    // when a body is given.
    if (!body.empty() || method == "POST")
        text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    client.send(text + "\r\n" + body);
    auto bytes = client.receiveAll();
    WebReply reply;
    auto headerEnd = bytes.find("\r\n\r\n");
    // Without a blank line there is no complete header block; the reply keeps status 0, which
    // fails any status check.
    if (headerEnd == std::string::npos)
        return reply;
    // The status is the three characters after the first space, so "HTTP/1.1 304 Not Modified"
    // gives 304.
    reply.status = std::stoi(bytes.substr(bytes.find(' ') + 1, 3));
    // Header lines start after the status line and stop at headerEnd; a repeated header name keeps
    // only its last value.
    std::size_t lineStart = bytes.find("\r\n") + 2;
    while (lineStart < headerEnd) {
        auto lineEnd = bytes.find("\r\n", lineStart);
        auto line = bytes.substr(lineStart, lineEnd - lineStart);
        auto colon = line.find(':');
        // The value starts at the first non-space after the colon, so "ETag: \"x\"" stores "\"x\""
        // under "etag".
        reply.headers[lowercase(line.substr(0, colon))] = line.substr(line.find_first_not_of(' ', colon + 1));
        lineStart = lineEnd + 2;
    }
    // A HEAD reply ends right after its headers, so its body is empty here.
    reply.body = bytes.substr(headerEnd + 4);
    return reply;
}

WebReply get(int port, const std::string& target, const std::vector<std::string>& headers = {})
{
    return request(port, "GET", target, headers);
}

void write(const fs::path& file, const std::string& bytes)
{
    // Parent folders are created first; opening the ofstream truncates any existing file, so
    // rewriting a file replaces its whole content.
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// The explicit length keeps exactly the eight signature bytes before the readable tail.
const std::string kPngBytes = std::string("\x89PNG\r\n\x1a\n", 8) + "picture-bytes";

class WebSiteTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the XXXXXX in place, so each test gets its own folder and pattern ends
        // up naming it.
        std::string pattern = (fs::temp_directory_path() / "web-site-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        pictures = folder / "pictures";
        pages = folder / "pages";
        write(pictures / "icons" / "a.png", kPngBytes);
        write(pictures / "icons" / "b.jpg", "\xff\xd8\xff jpeg");
        write(pictures / "icons" / "notes.txt", "text");
        write(pages / "ad.html", "<p>广告</p>");
        // The secrets sit in the parent of both served folders, reachable only by leaving them.
        write(folder / "secret.png", kSecret);
        write(folder / "secret.html", kSecret);
        // Four links: out.png and out.html point at the secrets, outside points at the whole test
        // folder, and inside.png points at a file that is itself inside pictures.
        fs::create_symlink(folder / "secret.png", pictures / "icons" / "out.png");
        fs::create_symlink(folder, pictures / "outside");
        fs::create_symlink(pictures / "icons" / "a.png", pictures / "icons" / "inside.png");
        fs::create_symlink(folder / "secret.html", pages / "out.html");
        // A directory with a picture's name, so a request for it cannot be answered by reading a
        // file.
        fs::create_directories(pictures / "folder.png");
        // The folders are set before any test calls harness.start.
        harness.config().pictureDirectory = pictures;
        harness.config().pageDirectory = pages;
    }

    void TearDown() override
    {
        // The service stops before its folders are removed.
        harness.stop();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    ServiceHarness harness;
    fs::path folder;
    fs::path pictures;
    fs::path pages;
};

TEST_F(WebSiteTest, PictureIsServedWithItsTypeAndValidatorsAndAConditionalRequestGets304)
{
    harness.start();
    auto picture = get(harness.port(), "/demo/icons/a.png");
    ASSERT_EQ(picture.status, 200);
    EXPECT_EQ(picture.header("content-type"), "image/png");
    EXPECT_EQ(picture.body, kPngBytes);
    auto tag = picture.header("etag");
    auto modified = picture.header("last-modified");
    ASSERT_FALSE(tag.empty());
    // Last-Modified must be in the single form HttpDate::parse reads, so it can be sent back
    // unchanged as If-Modified-Since.
    ASSERT_TRUE(service::HttpDate::parse(modified).has_value()) << modified;
    EXPECT_EQ(get(harness.port(), "/demo/icons/b.jpg").header("content-type"), "image/jpeg");

    struct Case {
        const char* name;
        std::vector<std::string> headers;
        int status;
    };
    // If-None-Match is decided first: "another tag" with a matching date still gives 200, and a
    // date in the older form is not read, so it gives the full body.
    std::vector<Case> cases {
        { "same tag", { "If-None-Match: " + tag }, 304 },
        { "weak form of the tag", { "If-None-Match: W/" + tag }, 304 },
        { "tag among others", { "If-None-Match: \"other\", " + tag }, 304 },
        { "any tag", { "If-None-Match: *" }, 304 },
        { "another tag", { "If-None-Match: \"other\"" }, 200 },
        { "not modified since", { "If-Modified-Since: " + modified }, 304 },
        { "modified since", { "If-Modified-Since: Thu, 01 Jan 1970 00:00:01 GMT" }, 200 },
        { "date in another form", { "If-Modified-Since: Thursday, 01-Jan-70 00:00:01 GMT" }, 200 },
        { "another tag wins over the date", { "If-None-Match: \"other\"", "If-Modified-Since: " + modified }, 200 },
    };
    for (const auto& test : cases) {
        auto reply = get(harness.port(), "/demo/icons/a.png", test.headers);
        EXPECT_EQ(reply.status, test.status) << test.name;
        // A 304 carries no body but still repeats the same tag.
        EXPECT_EQ(reply.body, test.status == 304 ? "" : kPngBytes) << test.name;
        EXPECT_EQ(reply.header("etag"), tag) << test.name;
    }

    auto head = request(harness.port(), "HEAD", "/demo/icons/a.png");
    EXPECT_EQ(head.status, 200);
    // HEAD reports the length of the full body while sending none.
    EXPECT_EQ(head.header("content-length"), std::to_string(kPngBytes.size()));
    EXPECT_EQ(head.body, "");
}

TEST_F(WebSiteTest, ReplacingAFileGivesItANewTag)
{
    harness.start();
    auto before = get(harness.port(), "/demo/icons/a.png").header("etag");
    // Rewriting the file changes its content and size, so the earlier tag must no longer match and
    // the conditional GET returns the new bytes with 200.
    write(pictures / "icons" / "a.png", kPngBytes + "-changed");
    auto after = get(harness.port(), "/demo/icons/a.png", { "If-None-Match: " + before });
    EXPECT_EQ(after.status, 200);
    EXPECT_NE(after.header("etag"), before);
}

TEST_F(WebSiteTest, NothingOutsideTheFoldersIsRead)
{
    harness.start();
    auto absolute = (folder / "secret.png").string();
    // Covers dot segments, percent-encoded dots and slashes in either case, absolute paths, links
    // out of and even within the folder, backslashes, an encoded NUL, "." and empty segments, a
    // text file, a directory, a bad escape, names above the pages folder, upload and tracking
    // addresses that are not valid, and the root.
    std::vector<std::string> attempts {
        "/demo/../secret.png",
        "/demo/icons/../../secret.png",
        "/demo/%2e%2e/secret.png",
        "/demo/%2E%2E/secret.png",
        "/demo/icons/%2e%2e%2f%2e%2e%2fsecret.png",
        "/demo/..%2fsecret.png",
        "/demo/icons%2f..%2f..%2fsecret.png",
        "/demo/" + absolute,
        "/demo/%2f" + absolute.substr(1),
        "/demo" + absolute,
        "/demo/icons/out.png",
        "/demo/outside/secret.png",
        "/demo/icons/inside.png",
        "/demo/icons\\..\\..\\secret.png",
        "/demo/icons/a.png%00.png",
        "/demo/./icons/a.png",
        "/demo/icons//a.png",
        "/demo/icons/notes.txt",
        "/demo/folder.png",
        "/demo/icons/%zz.png",
        "/secret.png",
        "/..%2fsecret.html",
        "/%2e%2e/secret.html",
        "/out.html",
        "/ad.html/..",
        "/uploads/1.png",
        "/uploads/..%2f..%2fsecret.png",
        "/uploads/-1.png",
        "/track/jump/../../secret.png",
        "/",
    };
    // Besides 404, neither secret nor picture bytes may appear, which catches a path that reaches
    // a.png by a roundabout route.
    for (const auto& target : attempts) {
        auto reply = get(harness.port(), target);
        EXPECT_EQ(reply.status, 404) << target;
        EXPECT_EQ(reply.body.find(kSecret), std::string::npos) << target;
        EXPECT_EQ(reply.body.find("picture-bytes"), std::string::npos) << target;
    }
    // The folders are still served after all of them.
    EXPECT_EQ(get(harness.port(), "/demo/icons/a.png").status, 200);
    // Pages, like pictures, are still served after every refused attempt.
    EXPECT_EQ(get(harness.port(), "/ad.html").status, 200);
}

TEST_F(WebSiteTest, AnUploadIsServedAtItsOwnersAddressOfItsFormatOnly)
{
    harness.start();
    // Saves one PNG through the store, then asks UploadNames for the address each reader would
    // use.
    auto imageId = harness.database()->write([](SQLite::Database& connection) {
        return service::ImageStore::save(connection, std::nullopt,
            service::UploadedImage { 0, service::ImageFormat::Png, kPngBytes, {}, 0 }, ServiceHarness::kStartTime);
    });
    auto addressFor = [&](service::ImageFormat format, service::UploadReader reader) {
        return harness.database()->read([&](SQLite::Database& connection) {
            return service::UploadNames::address(connection, imageId, format, reader);
        });
    };
    auto address = addressFor(service::ImageFormat::Png, service::UploadReader::Owner);
    auto picture = get(harness.port(), address);
    ASSERT_EQ(picture.status, 200) << address;
    EXPECT_EQ(picture.header("content-type"), "image/png");
    EXPECT_EQ(picture.body, kPngBytes);
    // An upload address answers conditional requests the same way the picture folder does.
    EXPECT_EQ(get(harness.port(), address, { "If-None-Match: " + picture.header("etag") }).status, 304);
    // A picture of no post and no avatar is no one's but its owner's.
    const std::vector<std::string> refused {
        addressFor(service::ImageFormat::Jpeg, service::UploadReader::Owner),
        addressFor(service::ImageFormat::Png, service::UploadReader::Anyone),
        "/uploads/" + std::to_string(imageId) + ".png",
        "/uploads/" + std::to_string(imageId) + ".jpg",
    };
    for (const auto& target : refused)
        EXPECT_EQ(get(harness.port(), target).status, 404) << target;
}

TEST_F(WebSiteTest, PagesAreHtmlAndOnlyReadOverGet)
{
    harness.start();
    auto page = get(harness.port(), "/ad.html");
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(page.header("content-type"), "text/html; charset=utf-8");
    EXPECT_EQ(page.body, "<p>广告</p>");
    // Pages and pictures are read only over GET; a POST or DELETE to them is 404 rather than 405.
    EXPECT_EQ(request(harness.port(), "POST", "/ad.html", {}, "PARAM=(null)").status, 404);
    EXPECT_EQ(request(harness.port(), "DELETE", "/demo/icons/a.png").status, 404);
    // The web-service endpoint keeps its own rules.
    EXPECT_EQ(get(harness.port(), "/index.php?d=api2&c=LoginUI&m=Login").status, 405);
}

TEST(WebSitePages, TheFeaturedAdvertisementPageIsServedFromTheShippedPages)
{
    // No folder is configured, so the page comes from the pages the service ships with.
    ServiceHarness harness;
    harness.start();
    auto page = get(harness.port(), "/ios_ad.html");
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(page.header("content-type"), "text/html; charset=utf-8");
    EXPECT_NE(page.body.find("欣赏广告"), std::string::npos);
}

TEST(WebSitePages, TheRatingPageIsServedAtItsOwnAddress)
{
    ServiceHarness harness;
    harness.start();
    auto page = get(harness.port(), "/appstore");
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(page.header("content-type"), "text/html; charset=utf-8");
    EXPECT_NE(page.body.find("求五星评价"), std::string::npos);
    // Only the exact address serves the page; a longer path under it is 404.
    EXPECT_EQ(get(harness.port(), "/appstore/other").status, 404);
}

TEST(WebSiteTracking, AHitOnATasksTrackingAddressIsRecorded)
{
    ServiceHarness harness;
    // The Demo seed supplies task 1, which the tracking addresses refer to.
    harness.start(service::SeedKind::Demo);
    auto hits = [&](service::TrackingKind kind, std::int64_t task) {
        return harness.database()->read(
            [&](SQLite::Database& connection) { return service::TrackingLog::hits(connection, kind, task); });
    };
    // The client posts "PARAM=(null)" to them, without a session.
    auto jump = request(harness.port(), "POST", "/track/jump/1", {}, "PARAM=(null)");
    EXPECT_EQ(jump.status, 200);
    EXPECT_EQ(jump.header("content-type"), "text/html; charset=utf-8");
    EXPECT_EQ(get(harness.port(), "/track/verify/1").status, 200);
    EXPECT_EQ(request(harness.port(), "HEAD", "/track/verify/1").status, 200);
    EXPECT_EQ(hits(service::TrackingKind::Jump, 1), 1);
    // One Verify hit is expected after both the GET and the HEAD above.
    EXPECT_EQ(hits(service::TrackingKind::Verify, 1), 1);

    // An unknown task, an unknown kind, a non-numeric or missing task, and an extra segment are
    // all 404.
    for (const char* target : { "/track/jump/999", "/track/open/1", "/track/jump/x", "/track/jump/", "/track/jump/1/2" })
        EXPECT_EQ(get(harness.port(), target).status, 404) << target;
    // Only the two hits above are stored; none of the refused targets added a row.
    EXPECT_EQ(harness.countRows("tracking_hits"), 2);
}

TEST(WebSiteDemo, RepliesNameTheDemoPicturesAtTheServicesOwnAddressAndTheyAreServed)
{
    ServiceHarness harness;
    harness.start(service::SeedKind::Demo);
    // Every address in the replies must start with this base; rfind(x, 0) == 0 is a starts-with
    // test.
    auto base = "http://127.0.0.1:" + std::to_string(harness.port());
    auto login = harness.login(service_test::Device());
    auto sid = login["sid"].get<std::string>();
    auto special = harness.postParams("QuenmoorUI", "SpecalMission", { { "sid", sid } }).json();
    auto apps = harness.postParams("QuenmoorUI", "GetApps1", { { "sid", sid }, { "PageNum", "1" } }).json();
    ASSERT_FALSE(special["jf"].empty());
    ASSERT_FALSE(apps["body"]["Apps"].empty());

    // Gathers the icon of each wall, each app's icon and the example pictures of each task step.
    std::vector<std::string> addresses;
    for (const auto& wall : special["jf"])
        addresses.push_back(wall["icon"]);
    for (const auto& app : apps["body"]["Apps"]) {
        addresses.push_back(app["AppIcon"]);
        for (const auto& step : app["Tasks"]) {
            for (const auto& example : step["Pic"])
                addresses.push_back(example["Url"]);
        }
        EXPECT_EQ(app["UrlJump"].get<std::string>().rfind(base + "/track/jump/", 0), 0u) << app["UrlJump"];
    }
    for (const auto& address : addresses) {
        ASSERT_EQ(address.rfind(base + "/demo/", 0), 0u) << address;
        // The base is cut off so the remaining path is requested from the running service.
        auto picture = get(harness.port(), address.substr(base.size()));
        EXPECT_EQ(picture.status, 200) << address;
        EXPECT_EQ(picture.header("content-type"), "image/png") << address;
        EXPECT_EQ(picture.body.substr(0, 4), "\x89PNG") << address;
    }
}

TEST(WebSiteStore, TheStoreLookupNamesTheTaskApplicationOfAStoreId)
{
    ServiceHarness harness;
    harness.start(service::SeedKind::Demo);
    // The demo seed holds an application with this store id.
    auto found = get(harness.port(), "/store/lookup?id=600001117");
    ASSERT_EQ(found.status, 200);
    EXPECT_EQ(found.header("content-type"), "application/json; charset=utf-8");
    auto json = nlohmann::json::parse(found.body);
    ASSERT_EQ(json["resultCount"], 1);
    EXPECT_EQ(json["results"][0]["trackName"], "星空阅读");
    EXPECT_EQ(json["results"][0]["urlSchemes"], nlohmann::json::array({ "xingkongreader" }));
    // The artwork address is made absolute against the service's own port.
    EXPECT_EQ(json["results"][0]["artworkUrl100"],
        "http://127.0.0.1:" + std::to_string(harness.port()) + "/demo/icons/xingkongreader.png");
    // An unknown id, no id, and an id that is not a number all still return JSON, with resultCount
    // 0.
    for (const char* target : { "/store/lookup?id=1", "/store/lookup", "/store/lookup?id=%27%20OR%201=1" })
        EXPECT_EQ(nlohmann::json::parse(get(harness.port(), target).body)["resultCount"], 0) << target;
}

TEST(SiteAddress, OnlyAddressesRelativeToTheServiceAreMadeAbsolute)
{
    auto site = service::SiteAddress::listeningOn("127.0.0.1", 8360);
    struct Case {
        const char* given;
        const char* expected;
    };
    // Only strings that begin with a single '/' get the base; full and scheme-relative addresses,
    // empty strings and relative paths come back unchanged.
    for (const auto& test : std::vector<Case> {
             { "/demo/icons/a.png", "http://127.0.0.1:8360/demo/icons/a.png" },
             { "http://example.com/a.png", "http://example.com/a.png" },
             { "//cdn.example.com/a.png", "//cdn.example.com/a.png" },
             { "", "" },
             { "icons/a.png", "icons/a.png" },
         })
        EXPECT_EQ(site.absolute(test.given), test.expected) << test.given;
    // A default SiteAddress has no base and leaves even a rooted path as it is.
    EXPECT_EQ(service::SiteAddress().absolute("/demo/a.png"), "/demo/a.png");
    // Wildcard listening addresses become loopback ones, with IPv6 in brackets, so clients can
    // reach the addresses built from them.
    EXPECT_EQ(service::SiteAddress::listeningOn("0.0.0.0", 80).base(), "http://127.0.0.1:80");
    EXPECT_EQ(service::SiteAddress::listeningOn("::", 80).base(), "http://[::1]:80");
}

TEST(HttpDate, ReadsBackWhatItWritesAndOnlyThatForm)
{
    // format and parse map this number and this text onto each other in both directions.
    EXPECT_EQ(service::HttpDate::format(784111777), "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(service::HttpDate::parse("Sun, 06 Nov 1994 08:49:37 GMT"), 784111777);
    // Parsing rejects the two older date forms, a zone other than GMT, an unknown month and a day
    // that is not digits.
    for (const char* text : { "", "Sunday, 06-Nov-94 08:49:37 GMT", "Sun Nov  6 08:49:37 1994", "Sun, 06 Nov 1994 08:49:37 UTC",
             "Sun, 06 Xyz 1994 08:49:37 GMT", "Sun, 0x Nov 1994 08:49:37 GMT" })
        EXPECT_FALSE(service::HttpDate::parse(text).has_value()) << text;
}

}

// --- The invitation guide ----------------------------------------------------

TEST(WebSiteGuide, TheOperatorsGuidePageIsServedAtTheAdminAddressWithItsPictures)
{
    ServiceHarness harness;
    harness.start(service::SeedKind::Demo);
    // The guide is chosen by id 6 under the admin address.
    auto page = get(harness.port(), "/index.php?d=admin&c=page&m=detail&id=6");
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(page.header("content-type"), "text/html; charset=utf-8");
    EXPECT_NE(page.body.find("邀请攻略"), std::string::npos);

    std::vector<std::string> pictures;
    // Collects each src="..." value; start skips the five characters of src=" and the value runs
    // to the next quote.
    for (auto at = page.body.find("src=\""); at != std::string::npos; at = page.body.find("src=\"", at + 1)) {
        auto start = at + 5;
        pictures.push_back(page.body.substr(start, page.body.find('"', start) - start));
    }
    ASSERT_FALSE(pictures.empty());
    // Every picture the page names must be served as a PNG.
    for (const auto& address : pictures) {
        auto picture = get(harness.port(), address);
        EXPECT_EQ(picture.status, 200) << address;
        EXPECT_EQ(picture.header("content-type"), "image/png") << address;
    }

    // An unknown id, another m value, a path-like id and no id are all 404, as is a POST to the
    // guide's own address.
    for (const char* target : { "/index.php?d=admin&c=page&m=detail&id=99", "/index.php?d=admin&c=page&m=list&id=6",
             "/index.php?d=admin&c=page&m=detail&id=../ios_ad", "/index.php?d=admin&c=page&m=detail" })
        EXPECT_EQ(get(harness.port(), target).status, 404) << target;
    EXPECT_EQ(request(harness.port(), "POST", "/index.php?d=admin&c=page&m=detail&id=6", {}, "PARAM=(null)").status,
        404);
}
