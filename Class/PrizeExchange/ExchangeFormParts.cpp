/*
 * Builds the pieces the exchange forms share and runs their shared actions: styled buttons, lines
 * and borders, the rules panel, refusal toasts and the jump to the task hall. Two helpers turn
 * stored values and patterns into display text. Every member is static and keeps no state between
 * calls, and pictures are loaded at the main screen's scale.
 */
#include "PrizeExchange/ExchangeFormParts.h"

#include "Base/AppNotifications.h"
#include "Foundation/NotificationCenter.h"
#include "Presentation/StatusBar.h"
#include "UI/Screen.h"
#include "Wire/BeanBalance.h"

std::shared_ptr<CButton> ExchangeFormParts::loadBtnWithFrame(const kit::Rect& frame, const std::string& title,
                                                             const kit::Font& font)
{
    auto button = CButton::create(frame);
    button->setNomalColor(kButtonColor);
    button->setChangeColor(kButtonTouchedColor);
    // The background also starts at the rest colour, so the button shows green before any touch.
    button->setBackgroundColor(kButtonColor);
    button->setTitle(title, kit::ControlState::Normal);
    button->setTitleColor(kit::Color::white(), kit::ControlState::Normal);
    button->titleLabel()->setFont(font);
    return button;
}

std::shared_ptr<kit::View> ExchangeFormParts::loadSperateLineWithFrame(const kit::Rect& frame, kit::Color color)
{
    auto line = kit::View::create(frame);
    line->setBackgroundColor(color);
    // A separator takes no touches.
    line->setUserInteractionEnabled(false);
    return line;
}

void ExchangeFormParts::addLineForUi(kit::View& view, kit::Color color)
{
    view.setBorderWidth(kBorderWidth);
    view.setBorderColor(color);
}

std::shared_ptr<const kit::Image> ExchangeFormParts::image(const char* name)
{
    return kit::Image::named(name, kit::Screen::main().scale());
}

void ExchangeFormParts::showRefusal(const std::string& text)
{
    StatusBar::showTipMessageWithStatus(text, image(kRefusalIcon), StatusBar::TipPosition::Bottom);
}

void ExchangeFormParts::goEarnBeans(const std::shared_ptr<kit::NavigationController>& navigation)
{
    if (navigation) {
        // Popped without animation so the root is in place before the notification is posted; the
        // notification is posted even when there is no navigation controller.
        navigation->popToRootViewControllerAnimated(false);
    }
    kit::NotificationCenter::defaultCenter().post(AppNotifications::kGoBackToMarvikNotification, nullptr);
}

std::string ExchangeFormParts::storedEntry(const kit::Value& value)
{
    // Both "nothing stored" and a stored null become an empty field rather than their description.
    return value.isNothing() || value.isNull() ? std::string() : value.description();
}

std::string ExchangeFormParts::formatted(const char* pattern, const std::vector<std::string>& values)
{
    std::string text;
    std::size_t next = 0;
    for (const char* at = pattern; *at != '\0'; ++at) {
        // A placeholder with no value left is copied as it stands: formatted("%d/%d", {"5"}) gives
        // "5/%d". A "%" at the very end only sees the terminator and is copied.
        if (at[0] == '%' && (at[1] == 'd' || at[1] == '@') && next < values.size()) {
            text += values[next++];
            // Skips the placeholder's second character so it is not copied too.
            ++at;
        } else {
            text += *at;
        }
    }
    return text;
}

kit::Value ExchangeFormParts::storedBalance()
{
    return kit::Value(BeanBalance::beans().value_or(0));
}

std::shared_ptr<UniversalTip> ExchangeFormParts::loadUniversalTipWithFrame(const kit::Rect& frame,
                                                                           const std::vector<std::string>& lines)
{
    return UniversalTip::create(frame, lines, kRulesBackground, kit::Font::systemFont(kRulesFontSize),
                                image(kRulesIcon), kRulesTitle, kTopBarColor);
}
