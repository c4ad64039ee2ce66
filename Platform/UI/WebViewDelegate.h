#pragma once

#include "Foundation/Error.h"

// What a web view tells its delegate about the page it loads. Every load
// that starts reports its start, then either its finish or its failure,
// never both; a load replaced by another load or stopped reports nothing
// more. All calls are optional and come on the main thread.
namespace kit {

class WebView;

class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;

    virtual void webViewDidStartLoad(WebView& /*webView*/) {}
    // The page and its pictures have arrived and the page is laid out.
    virtual void webViewDidFinishLoad(WebView& /*webView*/) {}
    virtual void webViewDidFailLoadWithError(WebView& /*webView*/, const Error& /*error*/) {}
};

}
