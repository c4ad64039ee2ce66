/*
 * Loads a web page, or takes HTML given as text, then fetches the page's pictures, lays the page
 * out with litehtml and draws it. Every load takes a fresh number from currentLoad_, and each
 * callback carries the number of the load it belongs to. PageLoader, pageArrived, the
 * picture-reading blocks and imagesArrived all drop any callback whose number is no longer
 * current, so a replaced or stopped load goes silent. The order is: parse in pageArrived, read
 * pictures on a global queue, hand them back on the main queue, then lay out and report finish in
 * imagesArrived. laidOutWidth_ caches the width last rendered; -1 means the current document is
 * not laid out yet, and heights and drawing read nothing until then.
 */
#include "UI/WebView.h"

#include "Foundation/Dispatch.h"
#include "Foundation/RunLoop.h"
#include "Graphics/Image.h"
#include "Net/HTTPURLResponse.h"
#include "Net/URLConnection.h"
#include "Net/URLConnectionDelegate.h"
#include "Net/URLError.h"
#include "Net/URLReader.h"
#include "UI/WebDocumentContainer.h"

#include <litehtml.h>

#include <cmath>
#include <utility>
#include <vector>

namespace kit {

namespace {

constexpr int kFirstSuccessStatus = 200;
constexpr int kFirstNonSuccessStatus = 300;

// Accepts 200 through 299; a status of 300 or more is refused.
bool isSuccess(int status)
{
    return status >= kFirstSuccessStatus && status < kFirstNonSuccessStatus;
}

}

// Reads one page for its web view and hands the body or the failure back,
// tagged with the load it belongs to so that a replaced load is ignored.
class WebView::PageLoader : public URLConnectionDelegate {
public:
    // The view is held weakly, so a callback that comes after the view is gone does nothing.
    PageLoader(std::weak_ptr<WebView> view, std::uint64_t load) : view_(std::move(view)), load_(load) {}

    // `self` is the shared pointer that owns this loader and is handed to the connection as its
    // delegate. When no connection can be made, the failure is posted to the main queue rather
    // than called from inside start().
    void start(const URLRequest& request, const std::shared_ptr<PageLoader>& self)
    {
        connection_ = URLConnection::create(request, self);
        if (!connection_) {
            dispatch::main([view = view_, load = load_] {
                if (const auto strong = view.lock()) {
                    strong->pageFailed(load, Error(URLError::kDomain, URLError::BadURL));
                }
            });
            return;
        }
        // The Common mode lets the callbacks come while the main run loop runs in any of its
        // common modes.
        connection_->scheduleInRunLoop(RunLoop::main(), Mode::Common);
        connection_->start();
    }

    void cancel()
    {
        if (connection_) {
            connection_->cancel();
            connection_.reset();
        }
    }

    void connectionDidReceiveResponse(URLConnection&, const HTTPURLResponse& response) override
    {
        // Each response starts the body afresh, so only the bytes after the last response are
        // kept.
        status_ = response.statusCode();
        body_.clear();
    }

    void connectionDidReceiveData(URLConnection&, const Bytes& data) override
    {
        body_.insert(body_.end(), data.begin(), data.end());
    }

    void connectionDidFinishLoading(URLConnection&) override
    {
        connection_.reset();
        const auto view = view_.lock();
        if (!view) {
            return;
        }
        // When no response ever came, status_ is still 0, so the load fails with code 0.
        if (!isSuccess(status_)) {
            view->pageFailed(load_, Error(kErrorDomain, status_, "The page answered with an error status"));
            return;
        }
        view->pageArrived(load_, std::string(body_.begin(), body_.end()));
    }

    void connectionDidFailWithError(URLConnection&, const Error& error) override
    {
        connection_.reset();
        if (const auto view = view_.lock()) {
            view->pageFailed(load_, error);
        }
    }

private:
    std::weak_ptr<WebView> view_;
    std::uint64_t load_;
    std::shared_ptr<URLConnection> connection_;
    int status_ = 0;
    Bytes body_;
};

std::shared_ptr<WebView> WebView::create(const Rect& frame)
{
    return std::make_shared<WebView>(Token{}, frame);
}

WebView::WebView(Token token, const Rect& frame) : View(token, frame)
{
    // One context with the master style sheet serves every document this view parses.
    htmlContext_ = std::make_shared<litehtml::context>();
    htmlContext_->load_master_stylesheet(WebDocumentContainer::masterStyleSheet());
}

WebView::~WebView()
{
    if (loader_) {
        loader_->cancel();
    }
}

// Needs the view to be owned by a shared_ptr, as create() makes it.
std::shared_ptr<WebView> WebView::self()
{
    return std::static_pointer_cast<WebView>(shared_from_this());
}

void WebView::beginLoad(std::string url)
{
    // stopLoading() bumps the number only while a load runs, and this line bumps it again. For
    // example, with load 3 running, stopLoading() makes it 4 and this makes it 5, so every
    // callback still tagged 3 is dropped.
    stopLoading();
    ++currentLoad_;
    pageURL_ = std::move(url);
    loading_ = true;
}

void WebView::loadRequest(const URLRequest& request)
{
    beginLoad(request.url());
    loader_ = std::make_shared<PageLoader>(self(), currentLoad_);
    if (const auto watcher = delegate()) {
        // The start is reported before start() runs, so it always comes before a failure that
        // start() posts.
        watcher->webViewDidStartLoad(*this);
    }
    loader_->start(request, loader_);
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL)
{
    beginLoad(baseURL);
    const auto load = currentLoad_;
    // The text is copied into the block because the caller's string may be gone by then. If
    // another load or stopLoading() comes first, the number no longer matches, and neither start
    // nor finish is reported.
    dispatch::main([weak = std::weak_ptr<WebView>(self()), load, html] {
        const auto view = weak.lock();
        if (!view || view->currentLoad_ != load) {
            return;
        }
        if (const auto watcher = view->delegate()) {
            watcher->webViewDidStartLoad(*view);
        }
        view->pageArrived(load, html);
    });
}

void WebView::stopLoading()
{
    if (loader_) {
        loader_->cancel();
        loader_.reset();
    }
    // With no load running, the number stays as it is, so an idle stop changes nothing.
    if (loading_) {
        ++currentLoad_;
        loading_ = false;
    }
}

void WebView::pageFailed(std::uint64_t load, const Error& error)
{
    if (load != currentLoad_) {
        return;
    }
    loader_.reset();
    loading_ = false;
    if (const auto watcher = delegate()) {
        watcher->webViewDidFailLoadWithError(*this, error);
    }
}

void WebView::pageArrived(std::uint64_t load, const std::string& html)
{
    if (load != currentLoad_) {
        return;
    }
    // Each page gets a new container bound to pageURL_, and laidOutWidth_ is reset to -1. This
    // forces a render even when the width has not changed since the previous page.
    loader_.reset();
    document_.reset();
    container_ = std::make_shared<WebDocumentContainer>(pageURL_);
    container_->setClientWidth(static_cast<int>(bounds().width()));
    laidOutWidth_ = -1;
    // A body of only spaces, tabs and line breaks leaves document_ empty. contentHeight() is then
    // 0 and drawRect() draws nothing.
    if (html.find_first_not_of(" \t\r\n") != std::string::npos)
        document_ = litehtml::document::createFromString(html.c_str(), container_.get(), htmlContext_.get());

    const auto urls = container_->requestedImages();
    dispatch::global([weak = std::weak_ptr<WebView>(self()), load, urls] {
        std::vector<std::pair<std::string, std::shared_ptr<const Image>>> pictures;
        for (const auto& url : urls) {
            // A picture that cannot be read within the time or size limit is skipped, and the page
            // is laid out without it.
            if (const auto bytes = URLReader::read(url, kImageReadTimeoutSeconds, kMaxImageBytes)) {
                pictures.emplace_back(url, Image::decode(*bytes));
            }
        }
        dispatch::main([weak, load, pictures = std::move(pictures)] {
            const auto view = weak.lock();
            // The pictures go into the container only if the same load is still current when the
            // block runs on the main queue.
            if (!view || view->currentLoad_ != load || !view->container_) {
                return;
            }
            for (const auto& [url, image] : pictures) {
                view->container_->setImage(url, image);
            }
            view->imagesArrived(load);
        });
    });
}

void WebView::imagesArrived(std::uint64_t load)
{
    if (load != currentLoad_) {
        return;
    }
    // loading_ must be false before layOutPage() so that later layoutSubviews() calls re-render on
    // width changes.
    loading_ = false;
    layOutPage();
    setNeedsDisplay();
    if (const auto watcher = delegate()) {
        watcher->webViewDidFinishLoad(*this);
    }
}

void WebView::layOutPage()
{
    if (!document_ || !container_) {
        return;
    }
    // The width is floored before comparing. For example, 320.7 and 320.2 both give 320, so moving
    // between them does not render again.
    const int width = static_cast<int>(std::floor(bounds().width()));
    if (width == laidOutWidth_) {
        return;
    }
    container_->setClientWidth(width);
    document_->render(width);
    laidOutWidth_ = width;
}

double WebView::contentHeight() const
{
    return document_ && laidOutWidth_ >= 0 ? document_->height() : 0;
}

Size WebView::sizeThatFits(Size /*size*/) const
{
    const double pageWidth = document_ && laidOutWidth_ >= 0 ? document_->width() : 0;
    return Size{std::max(bounds().width(), pageWidth), contentHeight()};
}

void WebView::layoutSubviews()
{
    // While a load runs, the new document waits for its pictures instead of being rendered early.
    if (!loading_) {
        layOutPage();
    }
}

void WebView::drawRect(GraphicsContext& context, const Rect& rect)
{
    if (!document_ || !container_ || laidOutWidth_ < 0) {
        return;
    }
    context.save();
    context.clip(bounds());
    container_->setDrawingContext(&context);
    // The dirty rect's origin is truncated and its size rounded up. For example, (10.5, 0, 99.2,
    // 50) becomes a clip of (10, 0, 100, 50).
    const litehtml::position clip(static_cast<int>(rect.minX()), static_cast<int>(rect.minY()),
                                  static_cast<int>(std::ceil(rect.width())), static_cast<int>(std::ceil(rect.height())));
    document_->draw(reinterpret_cast<litehtml::uint_ptr>(&context), 0, 0, &clip);
    // The container holds the graphics context only for the length of this draw.
    container_->setDrawingContext(nullptr);
    context.restore();
}

}
