#pragma once

#include "Graphics/Image.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/View.h"
#include "UI/Window.h"

#include <memory>
#include <string>

// The application's toast: a dark bar, 30 points high and 88 points above
// the bottom of the screen, that shows a short text behind an icon for
// kShowSeconds, in a window of its own at the status bar's level, above the
// application's windows. It takes no touch: every touch passes through to
// the screen beneath. A second form adds a coloured text (the "+N" of beans
// won) and a second icon after the first text.
//
// Screens ask for toasts through the two class-level showTipMessageWithStatus
// operations; the toast decides itself whether it shows one and when it ends.
// A toast asked for while another shows is dropped, neither queued nor shown
// in its place. The dismissal is a delayed block on the main run loop in the
// default mode, so a toast shown while the user drags a list ends only after
// the dragging has stopped.
//
// The shared view lives for the whole run; its overlay window and its bar
// are made for each toast and dropped at its end, while the labels and icon
// views live on and are put back on the next bar only when that toast uses
// them. Main thread only (sharedView() itself may be called from any thread).
class StatusBar : public kit::View {
public:
    static constexpr double kShowSeconds = 2.0;
    static constexpr double kBarHeight = 30;
    // The bar's top stands this far above the bottom of the screen.
    static constexpr double kBarBottomOffset = 88;
    static constexpr kit::Color kBarColor = kit::Color::rgb(20, 20, 20);
    static constexpr kit::Color kCoinColor = kit::Color::rgb(255, 170, 25);
    static constexpr double kFontSize = 14;

    // Every caller shows its toasts at the bottom; the bar stands there
    // whatever is asked.
    enum class TipPosition { Bottom, Top };

    static std::shared_ptr<StatusBar> sharedView();

    // The plain toast, unless one shows already.
    static void showTipMessageWithStatus(const std::string& status, std::shared_ptr<const kit::Image> image,
                                         TipPosition position = TipPosition::Bottom);
    // The toast with a coloured coin text and a second icon, unless one
    // shows already.
    static void showTipMessageWithStatus(const std::string& status, std::shared_ptr<const kit::Image> image,
                                         const std::string& coin, std::shared_ptr<const kit::Image> secImage,
                                         TipPosition position = TipPosition::Bottom);

    StatusBar(Token token, const kit::Rect& frame);

    // Lay out and show the two forms now (the class-level operations call
    // these and schedule the dismissal).
    void showStatusWithString(const std::string& status, std::shared_ptr<const kit::Image> topImage,
                              TipPosition position = TipPosition::Bottom);
    void showStatusWithString(const std::string& status, std::shared_ptr<const kit::Image> topImage,
                              const std::string& coin, std::shared_ptr<const kit::Image> secImage,
                              TipPosition position = TipPosition::Bottom);

    // Ends the toast: drops the bar and the overlay window.
    void dismiss();

    bool isShowing() const { return showing_; }

    // Each accessor makes its view on first use; the bar, the labels and the
    // icon views put themselves on the current overlay window or bar when
    // they have no superview.
    std::shared_ptr<kit::Window> overlayWindow();
    std::shared_ptr<kit::View> topBar();
    std::shared_ptr<kit::Label> stringLabel();
    std::shared_ptr<kit::Label> coinLabel();
    std::shared_ptr<kit::ImageView> topImageView();
    std::shared_ptr<kit::ImageView> coinImageView();

private:
    // Steps shared by both forms: the bar's look, the text and the icon.
    void layOutStatus(const std::string& status, std::shared_ptr<const kit::Image> topImage);
    void placeBar(double width);
    void reveal();
    void scheduleDismissal();

    std::shared_ptr<kit::Window> overlayWindow_;
    std::shared_ptr<kit::View> topBar_;
    std::shared_ptr<kit::Label> stringLabel_;
    std::shared_ptr<kit::Label> coinLabel_;
    std::shared_ptr<kit::ImageView> topImageView_;
    std::shared_ptr<kit::ImageView> coinImageView_;
    bool showing_ = false;
    // Counts the toasts shown, so that a dismissal scheduled for one toast
    // never cuts a later one short.
    unsigned long toastNumber_ = 0;
};
