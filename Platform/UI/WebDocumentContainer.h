#pragma once

#include "Graphics/BitmapContext.h"
#include "Graphics/Font.h"
#include "Graphics/Image.h"

#include <litehtml.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// What litehtml lays a web page out and draws it through: fonts and text
// measured and drawn by pango (kit::Font, TextMeasurer and BitmapContext, so
// a page's text looks like the rest of the screen), backgrounds, borders,
// list markers and pictures drawn with cairo. Sizes are in points: a CSS
// pixel is one point.
//
// The container loads nothing itself. While a page is parsed it collects the
// addresses of the pictures the page asks for (resolved against the page's
// address); the web view reads them, fetches them, and hands each picture
// back with setImage() before it lays the page out, so a picture has its
// size when the layout runs. A picture that never arrives is laid out as
// nothing.
//
// The drawing handle litehtml passes through is the BitmapContext the page
// is drawn into. Main thread only.
namespace kit {

class WebDocumentContainer final : public litehtml::document_container {
public:
    static constexpr int kDefaultFontSize = 16;

    explicit WebDocumentContainer(std::string baseURL);
    ~WebDocumentContainer();

    // The stylesheet every page starts from: block elements, headings, lists
    // and the elements that show nothing.
    static const char* masterStyleSheet();

    // `reference` made absolute against `base`: absolute addresses stay,
    // "//host/..." takes the base's scheme, "/path" its origin, and anything
    // else is taken relative to the folder of the base's path.
    static std::string resolveURL(const std::string& reference, const std::string& base);

    const std::string& baseURL() const { return baseURL_; }
    void setClientWidth(int width) { clientWidth_ = width; }

    // The pictures the page asked for, in the order first asked.
    const std::vector<std::string>& requestedImages() const { return requestedImages_; }
    void setImage(const std::string& url, std::shared_ptr<const Image> image);
    std::shared_ptr<const Image> imageAt(const std::string& url) const;
    // The context that clips are set on while a page is drawn: litehtml's
    // clip calls carry no drawing handle. nullptr between drawings.
    void setDrawingContext(BitmapContext* context) { drawingContext_ = context; }

    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                   litehtml::font_style italic, unsigned int decoration,
                                   litehtml::font_metrics* fm) override;
    void delete_font(litehtml::uint_ptr hFont) override;
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override;
    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                   litehtml::web_color color, const litehtml::position& pos) override;
    int pt_to_px(int pt) const override;
    int get_default_font_size() const override;
    const litehtml::tchar_t* get_default_font_name() const override;
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool redraw_on_ready) override;
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& draw_pos,
                      bool root) override;
    void set_caption(const litehtml::tchar_t* caption) override;
    void set_base_url(const litehtml::tchar_t* base_url) override;
    void link(const std::shared_ptr<litehtml::document>& doc, const litehtml::element::ptr& el) override;
    void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr& el) override;
    void set_cursor(const litehtml::tchar_t* cursor) override;
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
    void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override;
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius, bool valid_x,
                  bool valid_y) override;
    void del_clip() override;
    void get_client_rect(litehtml::position& client) const override;
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t* tag_name,
                                                      const litehtml::string_map& attributes,
                                                      const std::shared_ptr<litehtml::document>& doc) override;
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;

private:
    struct FontEntry {
        Font font;
        bool underline;
    };

    static BitmapContext& contextOf(litehtml::uint_ptr hdc);
    std::string resolve(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl) const;
    const FontEntry* fontAt(litehtml::uint_ptr handle) const;

    std::string baseURL_;
    int clientWidth_ = 0;
    litehtml::uint_ptr nextFont_ = 1;
    std::map<litehtml::uint_ptr, FontEntry> fonts_;
    std::vector<std::string> requestedImages_;
    std::set<std::string> requestedSet_;
    std::map<std::string, std::shared_ptr<const Image>> images_;
    // How many clips are set and not yet removed.
    int openClips_ = 0;
    BitmapContext* drawingContext_ = nullptr;
};

}
