#pragma once

#include "Foundation/Error.h"
#include "Net/URLRequest.h"
#include "UI/View.h"
#include "UI/WebViewDelegate.h"

#include <cstdint>
#include <memory>
#include <string>

namespace litehtml {
class context;
class document;
}

// A view that shows a web page: HTML and CSS laid out by litehtml at the
// view's width and drawn with cairo and pango (WebDocumentContainer). It
// runs no scripts, follows no links and keeps no history; the page does not
// scroll inside the view: a screen gives the view the page's height
// (sizeThatFits) and scrolls it in a scroll view of its own.
//
// loadRequest() reads the page with a URLConnection on the main run loop
// (in every mode), then reads the page's pictures with URLReader on a global
// queue, and lays the page out once every picture has arrived or failed; a
// missing picture is left out. The delegate hears webViewDidStartLoad()
// when a load starts, then webViewDidFinishLoad() once the page is laid out,
// or webViewDidFailLoadWithError() for a transport error or an HTTP status
// that is not 2xx (domain kErrorDomain, the status as code). Starting a load
// or stopLoading() drops the load that was running without a word.
//
// A page of no text at all (an empty body, or blanks) shows nothing and
// has no height, not even the margins of an empty document.
//
// loadHTMLString() shows a page given as text at once: start and finish
// are reported on the main queue, with its pictures read as above.
//
// The delegate is held weakly. Main thread only.
namespace kit {

class WebDocumentContainer;

class WebView : public View {
public:
    static constexpr const char* kErrorDomain = "kit.WebView";
    static constexpr double kImageReadTimeoutSeconds = 20;
    static constexpr std::size_t kMaxImageBytes = std::size_t{10} * 1024 * 1024;

    static std::shared_ptr<WebView> create(const Rect& frame = {});

    WebView(Token, const Rect& frame);
    ~WebView() override;

    std::shared_ptr<WebViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<WebViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void loadRequest(const URLRequest& request);
    void loadHTMLString(const std::string& html, const std::string& baseURL);
    void stopLoading();
    bool isLoading() const { return loading_; }

    // The address of the page shown or loading; empty for a page given as text.
    const std::string& pageURL() const { return pageURL_; }
    // The laid-out page's height in points; 0 before a page is laid out.
    double contentHeight() const;
    // The view's width (or the page's, when wider) by the page's height.
    Size sizeThatFits(Size size) const override;

    void layoutSubviews() override;
    void drawRect(GraphicsContext& context, const Rect& rect) override;

private:
    class PageLoader;

    void beginLoad(std::string url);
    void pageArrived(std::uint64_t load, const std::string& html);
    void pageFailed(std::uint64_t load, const Error& error);
    void imagesArrived(std::uint64_t load);
    void layOutPage();
    std::shared_ptr<WebView> self();

    std::weak_ptr<WebViewDelegate> delegate_;
    std::shared_ptr<PageLoader> loader_;
    std::shared_ptr<litehtml::context> htmlContext_;
    std::shared_ptr<WebDocumentContainer> container_;
    std::shared_ptr<litehtml::document> document_;
    std::string pageURL_;
    std::uint64_t currentLoad_ = 0;
    bool loading_ = false;
    int laidOutWidth_ = -1;
};

}
