/*
 * Shows a short-lived toast bar through one shared view. A class-level request is dropped while a
 * toast shows. Otherwise layOutStatus fills the text and icon on a bar inside a lazily made
 * overlay window, placeBar centres the bar at a width summed from its pieces, reveal unhides the
 * window, and scheduleDismissal queues dismiss on the main run loop. dismiss drops the bar and
 * window, clears showing_ and bumps toastNumber_, so the next toast rebuilds both while the labels
 * and icon views are reused.
 */
#include "Presentation/StatusBar.h"

#include "Foundation/RunLoop.h"
#include "Graphics/TextMeasurer.h"
#include "UI/Screen.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kBarCornerRadius = 2.5;
// A new bar first stands this far above the bottom, before it is placed.
constexpr double kNewBarBottomOffset = 32;

// The icon is 15 points square, 10 in from the bar's left edge and vertically centred in the
// 30-point bar (7.5 above and below).
constexpr kit::Rect kIconFrame{10, 7.5, 15, 15};
constexpr double kTextTop = 6;
// The text starts this far right of the icon view's x.
constexpr double kTextOffsetFromIcon = 20;
// The plain bar is the icon, the text and this much room.
constexpr double kPlainBarExtraWidth = 25;
// Gap between the first text and the coin text, and again between the coin text and the second
// icon.
constexpr double kCoinGap = 5;
constexpr double kSecondIconTop = 5;
// The second icon is 17 points square at y 5, two points larger each way than the first icon.
constexpr double kSecondIconSide = 17;
// The coin bar's extra room besides both icons and both texts.
constexpr double kCoinBarExtraWidth = 35;

// Lets the shared view and the overlay window stretch with the screen in both directions.
constexpr auto kFlexibleSize = kit::Autoresizing::FlexibleWidth | kit::Autoresizing::FlexibleHeight;

// Read afresh on each call, so the shared view, the window and the bar's position follow the
// screen's current bounds.
kit::Rect screenBounds()
{
    return kit::Screen::main().bounds();
}

}

// Built once, on the first call, as a full-screen transparent view that ignores touches; every
// later call returns the same pointer.
std::shared_ptr<StatusBar> StatusBar::sharedView()
{
    static const std::shared_ptr<StatusBar> shared = [] {
        auto view = std::make_shared<StatusBar>(Token{}, screenBounds());
        view->setUserInteractionEnabled(false);
        view->setBackgroundColor(kit::Color::clear());
        view->setAlpha(1);
        view->setAutoresizingMask(kFlexibleSize);
        return view;
    }();
    return shared;
}

void StatusBar::showTipMessageWithStatus(const std::string& status, std::shared_ptr<const kit::Image> image,
                                         TipPosition position)
{
    const auto view = sharedView();
    // While a toast shows, the request returns here, so no second dismissal is queued either.
    if (view->isShowing()) {
        return;
    }
    view->showStatusWithString(status, std::move(image), position);
    // Queued only for a toast that this call actually showed.
    view->scheduleDismissal();
}

void StatusBar::showTipMessageWithStatus(const std::string& status, std::shared_ptr<const kit::Image> image,
                                         const std::string& coin, std::shared_ptr<const kit::Image> secImage,
                                         TipPosition position)
{
    const auto view = sharedView();
    if (view->isShowing()) {
        return;
    }
    view->showStatusWithString(status, std::move(image), coin, std::move(secImage), position);
    view->scheduleDismissal();
}

StatusBar::StatusBar(Token token, const kit::Rect& frame) : kit::View(token, frame) {}

void StatusBar::showStatusWithString(const std::string& status, std::shared_ptr<const kit::Image> topImage,
                                     TipPosition)
{
    layOutStatus(status, std::move(topImage));
    // Width example: a 15-point icon and a 100-point text give 15 + 100 + 25 = 140; with no icon
    // the icon frame is empty and adds 0.
    placeBar(topImageView()->frame().width() + stringLabel()->frame().width() + kPlainBarExtraWidth);
    reveal();
}

void StatusBar::showStatusWithString(const std::string& status, std::shared_ptr<const kit::Image> topImage,
                                     const std::string& coin, std::shared_ptr<const kit::Image> secImage,
                                     TipPosition)
{
    // Reuses the plain layout for the bar, text and first icon; the coin text and the second icon
    // then follow to the right of the text.
    layOutStatus(status, std::move(topImage));

    const auto coinText = coinLabel();
    coinText->setText(coin);
    coinText->setTextColor(kCoinColor);
    // sizeToFit sets the label's bounds to fit its text, which the frame below reads back as
    // coinSize.
    coinText->sizeToFit();
    const kit::Rect textFrame = stringLabel()->frame();
    const kit::Size coinSize = coinText->bounds().size;
    // If status was empty the text frame is empty, so maxX is 0 and the coin text starts at x 5.
    coinText->setFrame({textFrame.maxX() + kCoinGap, kTextTop, coinSize.width, coinSize.height});

    const auto secondIcon = coinImageView();
    // Without a second image the view gets an empty frame, so it adds nothing to the width below.
    if (secImage) {
        secondIcon->setFrame({coinText->frame().maxX() + kCoinGap, kSecondIconTop, kSecondIconSide, kSecondIconSide});
        secondIcon->setImage(std::move(secImage));
    } else {
        secondIcon->setFrame({});
        secondIcon->setImage(nullptr);
    }

    // The four pieces' widths plus 35, e.g. 15 + 100 + 17 + 30 + 35 = 197 points.
    placeBar(topImageView()->frame().width() + textFrame.width() + secondIcon->frame().width() +
             coinText->frame().width() + kCoinBarExtraWidth);
    reveal();
}

void StatusBar::layOutStatus(const std::string& status, std::shared_ptr<const kit::Image> topImage)
{
    // The shared view joins the overlay window only when it has no superview, so repeated calls do
    // not add it twice.
    if (!superview()) {
        overlayWindow()->addSubview(shared_from_this());
    }
    // Set at the start of either form's layout and cleared only by dismiss().
    showing_ = true;
    // topBar() makes the bar, and through it the overlay window, whenever dismiss() has dropped
    // them.
    topBar()->setBackgroundColor(kBarColor);

    const auto text = stringLabel();
    text->setText(status);
    text->setTextColor(kit::Color::white());

    // Without an icon (no caller asks for one) the icon view takes no room.
    const auto icon = topImageView();
    if (topImage) {
        icon->setFrame(kIconFrame);
        icon->setImage(std::move(topImage));
    } else {
        icon->setFrame({});
        icon->setImage(nullptr);
    }

    // An empty status gets an empty frame and skips measuring, so it takes no width in placeBar.
    if (status.empty()) {
        text->setFrame({});
        return;
    }
    // Measured within the bar's current size: one line at most.
    const kit::Size limit = topBar()->bounds().size;
    const kit::Font& font = text->font();
    // Example: a 30-point-high bar and a 17-point line height give floor(30 / 17) = 1 line; a font
    // taller than the bar still gets 1.
    const int lines = std::max(1, static_cast<int>(std::floor(limit.height / font.lineHeight())));
    const kit::Size measured =
        kit::TextMeasurer::current()->sizeOfText(status, font, limit.width, kit::LineBreakMode::WordWrap, lines);
    // Both sizes are rounded up to whole points, e.g. 99.2 becomes 100.
    text->setFrame({icon->frame().minX() + kTextOffsetFromIcon, kTextTop, std::ceil(measured.width),
                    std::ceil(measured.height)});
}

void StatusBar::placeBar(double width)
{
    const kit::Rect screen = screenBounds();
    // Centred across the screen: a 140-point bar on a 375-point-wide screen gets x = (375 − 140) /
    // 2 = 117.5, and its top sits 88 points above the screen's bottom.
    topBar()->setFrame({(screen.width() - width) / 2, screen.height() - kBarBottomOffset, width, kBarHeight});
}

void StatusBar::reveal()
{
    // The window is shown only after layout and placement, so the toast appears already in place.
    overlayWindow()->setHidden(false);
    topBar()->setAlpha(1);
    setNeedsDisplay();
}

void StatusBar::scheduleDismissal()
{
    // A weak pointer, so the queued block does not own the view; shared_from_this() needs the view
    // to be owned by a shared_ptr, which sharedView() arranges.
    std::weak_ptr<StatusBar> weak = std::static_pointer_cast<StatusBar>(shared_from_this());
    // Captured now and compared when the block runs: a block queued with number 3 finds 4 after an
    // early dismiss() and does nothing, leaving the toast shown since then untouched.
    const unsigned long toast = toastNumber_;
    kit::RunLoop::main().perform(
        [weak, toast] {
            const auto view = weak.lock();
            if (view && view->toastNumber_ == toast) {
                view->dismiss();
            }
        },
        kShowSeconds, kit::Mode::Default);
}

// Each part is dropped only if present, so a second call just clears showing_ again and bumps the
// counter once more.
void StatusBar::dismiss()
{
    if (topBar_) {
        topBar_->removeFromSuperview();
        topBar_.reset();
    }
    if (overlayWindow_) {
        // Hidden as well as dropped, so that it leaves the screen even while
        // something else still holds it.
        overlayWindow_->setHidden(true);
        overlayWindow_->removeFromSuperview();
        overlayWindow_.reset();
    }
    showing_ = false;
    // Any dismissal still queued for the toast just ended no longer matches.
    ++toastNumber_;
}

// Made at screen size, touch-free and at the status-bar window level, and kept until dismiss()
// drops it.
std::shared_ptr<kit::Window> StatusBar::overlayWindow()
{
    if (!overlayWindow_) {
        overlayWindow_ = kit::Window::create(screenBounds());
        overlayWindow_->setAutoresizingMask(kFlexibleSize);
        overlayWindow_->setUserInteractionEnabled(false);
        overlayWindow_->setWindowLevel(kit::WindowLevel::StatusBar);
    }
    return overlayWindow_;
}

// A new bar spans the full window width 32 points above the bottom until placeBar() sets its real
// width and place; it is added to the window here, so calling this also makes the window.
std::shared_ptr<kit::View> StatusBar::topBar()
{
    if (!topBar_) {
        const auto window = overlayWindow();
        const double windowWidth = window->bounds().width();
        topBar_ = kit::View::create(
            {0, screenBounds().height() - kNewBarBottomOffset, windowWidth, kBarHeight});
        topBar_->setAlpha(1);
        topBar_->setCornerRadius(kBarCornerRadius);
        window->addSubview(topBar_);
    }
    return topBar_;
}

// Made once and kept across toasts; on each call it goes back onto the current bar if it has no
// superview, which also creates the bar if needed.
std::shared_ptr<kit::Label> StatusBar::stringLabel()
{
    if (!stringLabel_) {
        stringLabel_ = kit::Label::create();
        stringLabel_->setBackgroundColor(kit::Color::clear());
        stringLabel_->setFont(kit::Font::systemFont(kFontSize));
        stringLabel_->setNumberOfLines(1);
        stringLabel_->setTextAlignment(kit::TextAlignment::Center);
        stringLabel_->setAdjustsFontSizeToFitWidth(true);
    }
    if (!stringLabel_->superview()) {
        topBar()->addSubview(stringLabel_);
    }
    return stringLabel_;
}

// Like stringLabel() but left-aligned; only the coin form calls it, so a plain toast's bar never
// gets the coin label.
std::shared_ptr<kit::Label> StatusBar::coinLabel()
{
    if (!coinLabel_) {
        coinLabel_ = kit::Label::create();
        coinLabel_->setBackgroundColor(kit::Color::clear());
        coinLabel_->setFont(kit::Font::systemFont(kFontSize));
        coinLabel_->setNumberOfLines(1);
        coinLabel_->setTextAlignment(kit::TextAlignment::Left);
        coinLabel_->setAdjustsFontSizeToFitWidth(true);
    }
    if (!coinLabel_->superview()) {
        topBar()->addSubview(coinLabel_);
    }
    return coinLabel_;
}

// Made once; its frame and image are set for each toast in layOutStatus().
std::shared_ptr<kit::ImageView> StatusBar::topImageView()
{
    if (!topImageView_) {
        topImageView_ = kit::ImageView::create();
    }
    if (!topImageView_->superview()) {
        topBar()->addSubview(topImageView_);
    }
    return topImageView_;
}

// Only the coin form calls it, so it joins a bar only in toasts that carry a coin.
std::shared_ptr<kit::ImageView> StatusBar::coinImageView()
{
    if (!coinImageView_) {
        coinImageView_ = kit::ImageView::create();
    }
    if (!coinImageView_->superview()) {
        topBar()->addSubview(coinImageView_);
    }
    return coinImageView_;
}
