/*
 * Implements litehtml's document_container over kit's text and drawing: fonts become numbered
 * handles in fonts_, and text and boxes are drawn into the BitmapContext whose address litehtml
 * passes as hdc. load_image records picture addresses while a page is parsed, get_image_size reads
 * the pictures setImage stored, and the draw_ callbacks paint them. Clips go through set_clip and
 * del_clip onto drawingContext_, with openClips_ counting them. Addresses are resolved against
 * baseURL_ unless litehtml passes a base of its own.
 */
#include "UI/WebDocumentContainer.h"

#include "Graphics/TextMeasurer.h"
#include "Net/URL.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace kit {

namespace {

// litehtml asks for weights as CSS numbers; from semi-bold on we draw bold.
constexpr int kBoldWeightFrom = 600;
// The share of a line above the baseline, as Noto Sans CJK sets its glyphs
// in the 1.2 × size lines kit draws.
constexpr double kAscentShare = 0.8;
// Share of the font size taken as the x-height: size 16 gives 8.
constexpr double kXHeightShare = 0.5;
// Share of the marker box height, doubled, that sets the dot's side: a box 20 high gives a
// 14-point dot.
constexpr double kMarkerShare = 0.35;

Color colorOf(const litehtml::web_color& color)
{
    // litehtml's alpha runs 0–255 and kit's 0–1: 255 gives 1.0, 128 about 0.5.
    return Color::rgba(color.red, color.green, color.blue, color.alpha / 255.0);
}

Rect rectOf(const litehtml::position& position)
{
    return Rect(position.x, position.y, position.width, position.height);
}

std::string originOf(const URL& url)
{
    std::string origin = url.scheme() + "://" + url.host();
    if (url.port()) {
        origin.append(":").append(std::to_string(*url.port()));
    }
    return origin;
}

}

WebDocumentContainer::WebDocumentContainer(std::string baseURL) : baseURL_(std::move(baseURL)) {}

WebDocumentContainer::~WebDocumentContainer() = default;

const char* WebDocumentContainer::masterStyleSheet()
{
    return R"css(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset,
h1, h2, h3, h4, h5, h6, noframes, ol, p, ul, center, dir, hr, menu, pre, header, footer,
section, article, nav, aside, figure, figcaption, main { display: block; }
head, script, style, title, link, meta, noscript, template { display: none; }
li { display: list-item; }
img { display: inline-block; }
table { display: table; }
tr { display: table-row; }
td, th { display: table-cell; }
body { margin: 8px; color: black; }
h1 { font-size: 2em; margin: .67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: .75em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: .83em 0; font-weight: bold; }
h4, h5, h6 { margin: 1em 0; font-weight: bold; }
p, ul, ol, dl, blockquote { margin: 1em 0; }
ul, ol { padding-left: 40px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
b, strong, th { font-weight: bold; }
i, em { font-style: italic; }
u { text-decoration: underline; }
a { color: #0000ee; text-decoration: underline; }
center { text-align: center; }
br { display: block; }
)css";
}

std::string WebDocumentContainer::resolveURL(const std::string& reference, const std::string& base)
{
    // Any reference containing "://" is kept as it is.
    if (reference.find("://") != std::string::npos) {
        return reference;
    }
    const auto baseURL = URL::parse(base);
    if (!baseURL) {
        // A base that does not parse leaves the reference unchanged.
        return reference;
    }
    if (reference.starts_with("//")) {
        return baseURL->scheme() + ":" + reference;
    }
    if (reference.starts_with("/")) {
        return originOf(*baseURL) + reference;
    }
    const std::string& path = baseURL->path().empty() ? std::string("/") : baseURL->path();
    return originOf(*baseURL) + path.substr(0, path.rfind('/') + 1) + reference;
}

void WebDocumentContainer::setImage(const std::string& url, std::shared_ptr<const Image> image)
{
    // A null image is dropped, so it never replaces a picture already stored.
    if (image) {
        images_[url] = std::move(image);
    }
}

std::shared_ptr<const Image> WebDocumentContainer::imageAt(const std::string& url) const
{
    const auto found = images_.find(url);
    return found == images_.end() ? nullptr : found->second;
}

BitmapContext& WebDocumentContainer::contextOf(litehtml::uint_ptr hdc)
{
    return *reinterpret_cast<BitmapContext*>(hdc);
}

std::string WebDocumentContainer::resolve(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl) const
{
    // An empty or missing base from litehtml falls back to the page's address; a missing src is
    // treated as "".
    const std::string base = baseurl && *baseurl ? std::string(baseurl) : baseURL_;
    return resolveURL(src ? src : "", base);
}

const WebDocumentContainer::FontEntry* WebDocumentContainer::fontAt(litehtml::uint_ptr handle) const
{
    const auto found = fonts_.find(handle);
    return found == fonts_.end() ? nullptr : &found->second;
}

litehtml::uint_ptr WebDocumentContainer::create_font(const litehtml::tchar_t* /*faceName*/, int size, int weight,
                                                     litehtml::font_style /*italic*/, unsigned int decoration,
                                                     litehtml::font_metrics* fm)
{
    // Only the weight picks the face: the face name and italic style are not used.
    const Font font = weight >= kBoldWeightFrom ? Font::boldSystemFont(size) : Font::systemFont(size);
    if (fm) {
        // Example: a line height of 19.2 gives height 20, ascent round(16) = 16 and descent 4.
        fm->height = static_cast<int>(std::ceil(font.lineHeight()));
        fm->ascent = static_cast<int>(std::round(fm->height * kAscentShare));
        fm->descent = fm->height - fm->ascent;
        fm->x_height = static_cast<int>(std::round(size * kXHeightShare));
        // The underline flag is stored with the font, because draw_text has only the handle to go
        // by.
        fm->draw_spaces = (decoration & litehtml::font_decoration_underline) != 0;
    }
    // Handles count up from 1 and are never reused, so a deleted handle never names a newer font.
    const auto handle = nextFont_++;
    fonts_.emplace(handle, FontEntry{font, (decoration & litehtml::font_decoration_underline) != 0});
    return handle;
}

void WebDocumentContainer::delete_font(litehtml::uint_ptr hFont)
{
    fonts_.erase(hFont);
}

int WebDocumentContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont)
{
    // An unknown handle or missing text measures 0 wide.
    const auto* entry = fontAt(hFont);
    if (!entry || !text) {
        return 0;
    }
    return static_cast<int>(std::ceil(TextMeasurer::current()->sizeOfLine(text, entry->font).width));
}

void WebDocumentContainer::draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text,
                                     litehtml::uint_ptr hFont, litehtml::web_color color,
                                     const litehtml::position& pos)
{
    const auto* entry = fontAt(hFont);
    if (!entry || !text) {
        return;
    }
    auto& context = contextOf(hdc);
    const Point origin{static_cast<double>(pos.x), static_cast<double>(pos.y)};
    const Size drawn = context.drawText(text, entry->font, colorOf(color), origin);
    if (entry->underline) {
        // The underline sits one point below the baseline and is one point thick: with line height
        // 20 at y = 100 it is filled at 117, as wide as the drawn text.
        const double baseline = pos.y + entry->font.lineHeight() * kAscentShare + 1;
        context.fillRect(Rect(pos.x, baseline, drawn.width, 1), colorOf(color));
    }
}

int WebDocumentContainer::pt_to_px(int pt) const
{
    return pt;
}

int WebDocumentContainer::get_default_font_size() const
{
    return kDefaultFontSize;
}

const litehtml::tchar_t* WebDocumentContainer::get_default_font_name() const
{
    return Font::kFamily;
}

void WebDocumentContainer::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker)
{
    if (marker.marker_type == litehtml::list_style_type_none) {
        return;
    }
    // The side never falls below 2, so tiny markers still show; whatever the list style, the
    // marker is drawn as a filled square dot centered in its box.
    const double side = std::max(2.0, marker.pos.height * kMarkerShare * 2);
    const Rect dot(marker.pos.x + (marker.pos.width - side) / 2, marker.pos.y + (marker.pos.height - side) / 2,
                   side, side);
    contextOf(hdc).fillRect(dot, colorOf(marker.color));
}

void WebDocumentContainer::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                                      bool /*redraw_on_ready*/)
{
    const std::string url = resolve(src, baseurl);
    // requestedSet_ keeps each address once, while requestedImages_ keeps the order of first
    // request.
    if (!url.empty() && requestedSet_.insert(url).second) {
        requestedImages_.push_back(url);
    }
}

void WebDocumentContainer::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                                          litehtml::size& sz)
{
    const auto image = imageAt(resolve(src, baseurl));
    // A picture not handed in yet is sized 0 × 0.
    if (!image) {
        sz.width = 0;
        sz.height = 0;
        return;
    }
    // Sizes are rounded to whole points: 100.5 × 40.4 becomes 101 × 40.
    sz.width = static_cast<int>(std::round(image->size().width));
    sz.height = static_cast<int>(std::round(image->size().height));
}

void WebDocumentContainer::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg)
{
    auto& context = contextOf(hdc);
    // The save/restore pair keeps this background's clip from reaching later drawing.
    context.save();
    context.clip(rectOf(bg.clip_box));
    // A fully transparent color is not filled at all.
    if (bg.color.alpha > 0) {
        context.fillRect(rectOf(bg.clip_box), colorOf(bg.color));
    }
    if (!bg.image.empty()) {
        // Only a picture already given through setImage is drawn; otherwise the background shows
        // just its color.
        if (const auto image = imageAt(resolve(bg.image.c_str(), bg.baseurl.c_str()))) {
            // litehtml gives the picture's place in page coordinates.
            const Rect placed(bg.position_x, bg.position_y, bg.image_size.width, bg.image_size.height);
            context.drawImage(*image, placed);
        }
    }
    context.restore();
}

void WebDocumentContainer::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                                        const litehtml::position& draw_pos, bool /*root*/)
{
    auto& context = contextOf(hdc);
    const auto shows = [](const litehtml::border& border) {
        return border.width > 0 && border.style != litehtml::border_style_none &&
               border.style != litehtml::border_style_hidden;
    };
    const Rect box = rectOf(draw_pos);
    // Each side is a filled band inside draw_pos: for box (0, 0, 100, 50) a top width of 2 fills
    // (0, 0, 100, 2) and a bottom width of 2 fills (0, 48, 100, 2). At the corners the left and
    // right bands are drawn last and cover the top and bottom ones.
    if (shows(borders.top)) {
        context.fillRect(Rect(box.minX(), box.minY(), box.width(), borders.top.width), colorOf(borders.top.color));
    }
    if (shows(borders.bottom)) {
        context.fillRect(Rect(box.minX(), box.maxY() - borders.bottom.width, box.width(), borders.bottom.width),
                         colorOf(borders.bottom.color));
    }
    if (shows(borders.left)) {
        context.fillRect(Rect(box.minX(), box.minY(), borders.left.width, box.height()), colorOf(borders.left.color));
    }
    if (shows(borders.right)) {
        context.fillRect(Rect(box.maxX() - borders.right.width, box.minY(), borders.right.width, box.height()),
                         colorOf(borders.right.color));
    }
}

void WebDocumentContainer::set_caption(const litehtml::tchar_t* /*caption*/) {}

void WebDocumentContainer::set_base_url(const litehtml::tchar_t* base_url)
{
    if (base_url && *base_url) {
        baseURL_ = resolveURL(base_url, baseURL_);
    }
}

void WebDocumentContainer::link(const std::shared_ptr<litehtml::document>& /*doc*/,
                                const litehtml::element::ptr& /*el*/)
{
}

void WebDocumentContainer::on_anchor_click(const litehtml::tchar_t* /*url*/, const litehtml::element::ptr& /*el*/) {}

void WebDocumentContainer::set_cursor(const litehtml::tchar_t* /*cursor*/) {}

void WebDocumentContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt)
{
    if (tt == litehtml::text_transform_uppercase) {
        // Maps byte by byte through std::toupper and std::tolower, so the text is changed one byte
        // at a time and multi-byte characters are not case-mapped as wholes.
        std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    } else if (tt == litehtml::text_transform_lowercase) {
        std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    }
}

void WebDocumentContainer::import_css(litehtml::tstring& /*text*/, const litehtml::tstring& /*url*/,
                                      litehtml::tstring& /*baseurl*/)
{
}

void WebDocumentContainer::set_clip(const litehtml::position& pos, const litehtml::border_radiuses& /*bdr_radius*/,
                                    bool /*valid_x*/, bool /*valid_y*/)
{
    // Clips set while no drawing context is set are neither applied nor counted.
    if (!drawingContext_) {
        return;
    }
    drawingContext_->save();
    drawingContext_->clip(rectOf(pos));
    ++openClips_;
}

void WebDocumentContainer::del_clip()
{
    // The count stops a del_clip without a matching set_clip from restoring a save it did not
    // make.
    if (!drawingContext_ || openClips_ == 0) {
        return;
    }
    drawingContext_->restore();
    --openClips_;
}

void WebDocumentContainer::get_client_rect(litehtml::position& client) const
{
    client = litehtml::position(0, 0, clientWidth_, 0);
}

std::shared_ptr<litehtml::element> WebDocumentContainer::create_element(
    const litehtml::tchar_t* /*tag_name*/, const litehtml::string_map& /*attributes*/,
    const std::shared_ptr<litehtml::document>& /*doc*/)
{
    return nullptr;
}

void WebDocumentContainer::get_media_features(litehtml::media_features& media) const
{
    media.type = litehtml::media_type_screen;
    media.width = clientWidth_;
    media.height = 0;
    media.device_width = clientWidth_;
    media.device_height = 0;
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    media.resolution = 96;
}

void WebDocumentContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const
{
    language = "zh";
    culture = "CN";
}

}
