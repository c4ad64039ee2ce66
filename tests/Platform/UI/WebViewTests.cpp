/*
 * Loads pages served by a ScriptedServer into a WebView and checks the delegate's event sequence,
 * the fitted height and a rendered snapshot, including loads that fail or are replaced. It also
 * checks how WebDocumentContainer resolves references against a page address. The fixture hands
 * the recording delegate to the view in SetUp, and each load test waits until that delegate has
 * seen an ending event.
 */
#include "UI/WebView.h"

#include "Graphics/BitmapContext.h"
#include "Rendering/ViewSnapshot.h"
#include "Testing/UITestEnvironment.h"
#include "UI/WebDocumentContainer.h"
#include "support/ScriptedServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The view is created 320 wide and 0 high, so sizeThatFits alone decides the page height.
constexpr double kPageWidth = 320;
constexpr double kPictureWidth = 120;
constexpr double kPictureHeight = 60;
// A colour found nowhere else on the page, so an exact pixel match proves the picture was drawn.
const kit::Color kPictureColor = kit::Color::rgb(200, 30, 40);

// Writes each event it hears as a word of a log.
class RecordingWebDelegate : public kit::WebViewDelegate {
public:
    std::vector<std::string> events;
    std::optional<kit::Error> error;

    void webViewDidStartLoad(kit::WebView&) override { events.push_back("start"); }
    void webViewDidFinishLoad(kit::WebView&) override { events.push_back("finish"); }
    void webViewDidFailLoadWithError(kit::WebView&, const kit::Error& failure) override
    {
        events.push_back("fail");
        error = failure;
    }
    // False while nothing has started or the last event is "start"; any later finish or fail ends
    // the load.
    bool ended() const { return !events.empty() && events.back() != "start"; }
};

// Encodes a solid 120 × 60 rectangle as PNG bytes that the server returns for the page's img
// address.
std::string pictureBytes()
{
    kit::BitmapContext context(kit::Size{kPictureWidth, kPictureHeight});
    context.fillRect(kit::Rect(0, 0, kPictureWidth, kPictureHeight), kPictureColor);
    const auto png = context.makeImage()->pngData();
    return std::string(png.begin(), png.end());
}

// Scans row by row and stops at the first match. An image with no pixels gives false.
bool anyPixel(const kit::Image& image, const std::function<bool(kit::Color)>& test)
{
    for (int y = 0; y < image.pixelHeight(); ++y)
        for (int x = 0; x < image.pixelWidth(); ++x)
            if (test(image.pixelAt(x, y)))
                return true;
    return false;
}

// Keeps what the test drew where a person can look at it: in
// ZOMARVIK_TEST_PNG_DIR when that is set.
void keepPicture(const kit::Image& image, const std::string& name)
{
    // Nothing is written when the variable is unset.
    const char* folder = std::getenv("ZOMARVIK_TEST_PNG_DIR");
    if (!folder)
        return;
    const auto png = image.pngData();
    std::ofstream(std::filesystem::path(folder) / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

class WebViewTest : public ::testing::Test {
protected:
    kit::UITestEnvironment env{kit::UITestEnvironment::Metrics::Pango};
    ScriptedServer server;
    std::shared_ptr<RecordingWebDelegate> delegate = std::make_shared<RecordingWebDelegate>();
    std::shared_ptr<kit::WebView> webView = kit::WebView::create(kit::Rect(0, 0, kPageWidth, 0));

    void SetUp() override { webView->setDelegate(delegate); }

    // Fails the test when the delegate has not ended within the limit passed to runUntil.
    void waitForEnd() { ASSERT_TRUE(env.runUntil([&] { return delegate->ended(); }, 20)); }
};

TEST_F(WebViewTest, APageWithTextAndAPictureRendersWithItsHeight)
{
    server.replyNotJSON("page", "detail",
                        "<html><head><title>guide</title><style>p { color: #202020; }</style></head><body>"
                        "<h2>邀请攻略</h2><p>Invite a friend and both of you earn beans.</p>"
                        "<img src=\"index.php?d=api2&c=Picture&m=Get\"></body></html>");
    server.replyNotJSON("Picture", "Get", pictureBytes());

    webView->loadRequest(kit::URLRequest(server.urlFor("page", "detail")));
    waitForEnd();

    EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "finish"}));
    // The img tag's relative address is resolved against the page and fetched exactly once.
    EXPECT_EQ(server.requestsFor("Picture", "Get").size(), 1u);
    const kit::Size fitted = webView->sizeThatFits(kit::Size());
    EXPECT_EQ(fitted.width, kPageWidth);
    // Taller than the picture by more than 40 points, so the heading and paragraph add to the
    // height.
    EXPECT_GT(fitted.height, kPictureHeight + 40);

    webView->setFrame(kit::Rect(kit::Point(), fitted));
    webView->setBackgroundColor(kit::Color::white());
    const auto picture = kit::ViewSnapshot::imageOfView(*webView, 1);
    ASSERT_TRUE(picture);
    keepPicture(*picture, "webview-page.png");
    EXPECT_TRUE(anyPixel(*picture, [](kit::Color c) { return c == kPictureColor; })) << "the picture shows";
    // The paragraph colour #202020 has red and green of 32, below the 80 threshold, while the
    // white background and the picture's green of 30 with red 200 do not pass both tests.
    EXPECT_TRUE(anyPixel(*picture, [](kit::Color c) { return c.red255() < 80 && c.green255() < 80; }))
        << "the text shows";
}

// The server has no reply for "missing" and drops the connection for "dropped". Both should report
// start then fail and leave the content height at 0.
TEST_F(WebViewTest, AnErrorStatusOrADroppedConnectionFailsTheLoad)
{
    server.replyDroppingConnection("page", "dropped");
    const std::vector<std::string> methods{"missing", "dropped"};
    for (const auto& method : methods) {
        delegate->events.clear();
        webView->loadRequest(kit::URLRequest(server.urlFor("page", method)));
        waitForEnd();
        EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "fail"})) << method;
        EXPECT_EQ(webView->contentHeight(), 0) << method;
    }
}

// The slow reply is held until after the fast load has finished. Releasing it and running until
// idle shows that the replaced load adds no finish or fail.
TEST_F(WebViewTest, ALoadReplacedByAnotherReportsNothing)
{
    auto held = server.replyHeld("page", "slow", "<p>slow</p>");
    server.replyNotJSON("page", "fast", "<p>fast</p>");

    webView->loadRequest(kit::URLRequest(server.urlFor("page", "slow")));
    webView->loadRequest(kit::URLRequest(server.urlFor("page", "fast")));
    waitForEnd();
    held->release();
    env.runUntilIdle();

    EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "start", "finish"}));
}

TEST_F(WebViewTest, AnEmptyPageHasNoHeight)
{
    // Even empty markup goes through start and finish.
    webView->loadHTMLString("", "");
    waitForEnd();

    EXPECT_EQ(delegate->events, (std::vector<std::string>{"start", "finish"}));
    EXPECT_EQ(webView->sizeThatFits(kit::Size()).height, 0);
}

TEST(WebDocumentContainerTest, ResolvesAddressesAgainstThePage)
{
    const std::string page = "http://127.0.0.1:8080/site/index.php?d=admin&c=page";
    // Each pair is a reference and its expected result. A full address is kept; a scheme-relative
    // one takes the page's scheme; a leading slash keeps scheme, host and port; other references
    // replace the last path segment of the page, and the page's query is dropped.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"https://other.example/a.png", "https://other.example/a.png"},
        {"//cdn.example/a.png", "http://cdn.example/a.png"},
        {"/pictures/a.png", "http://127.0.0.1:8080/pictures/a.png"},
        {"pictures/a.png", "http://127.0.0.1:8080/site/pictures/a.png"},
        {"index.php?c=x", "http://127.0.0.1:8080/site/index.php?c=x"},
    };
    for (const auto& [reference, expected] : cases)
        EXPECT_EQ(kit::WebDocumentContainer::resolveURL(reference, page), expected) << reference;
}

}
