#pragma once

#include "Foundation/Value.h"
#include "Graphics/Color.h"
#include "Graphics/Font.h"
#include "Graphics/Geometry.h"
#include "Graphics/Image.h"
#include "Presentation/CButton.h"
#include "Presentation/UniversalTip.h"
#include "UI/NavigationController.h"
#include "UI/View.h"

#include <memory>
#include <string>
#include <vector>

// The parts the exchange forms (phone credit and transfers, QQ coins, the
// delivery address) share: their green exchange button, their separator
// lines and borders, the colours of their texts, their toasts, and the way
// to the task hall that their low-balance alerts offer.
class ExchangeFormParts {
public:
    static constexpr kit::Color kTopBarColor = kit::Color::rgb(255, 170, 25);
    static constexpr kit::Color kButtonColor = kit::Color::rgb(112, 166, 35);
    static constexpr kit::Color kButtonTouchedColor = kit::Color::rgb(139, 183, 76);
    static constexpr kit::Color kEntryColor = kit::Color::rgb(66, 68, 70);
    static constexpr kit::Color kUntouchedEntryColor = kit::Color::rgb(137, 142, 145);
    static constexpr kit::Color kChoiceBorderColor = kit::Color::rgb(209, 209, 209);
    static constexpr kit::Color kRulesBackground = kit::Color::rgb(254, 250, 230);
    static constexpr double kRulesFontSize = 11;
    static constexpr const char* kRulesIcon = "tips_3.png";
    static constexpr const char* kRulesTitle = "兑换说明：";
    static constexpr double kBorderWidth = 0.5;
    static constexpr double kLineHeight = 0.5;
    static constexpr double kExchangeTitleSize = 16;
    static constexpr const char* kExchangeTitle = "立即兑换";
    static constexpr const char* kBackTitle = "返回";
    static constexpr const char* kRefusalIcon = "icon_no.png";
    static constexpr const char* kNotEnoughCancelTitle = "算了";
    static constexpr const char* kEarnBeansTitle = "赚金豆";

    // A CButton green at rest and lighter while touched, with a white title.
    static std::shared_ptr<CButton> loadBtnWithFrame(const kit::Rect& frame, const std::string& title,
                                                     const kit::Font& font);
    // The rules panel of a form: its lines under the icon and "兑换说明：",
    // orange on light yellow; as high as its lines.
    static std::shared_ptr<UniversalTip> loadUniversalTipWithFrame(const kit::Rect& frame,
                                                                   const std::vector<std::string>& lines);
    // A line view of `color`.
    static std::shared_ptr<kit::View> loadSperateLineWithFrame(const kit::Rect& frame, kit::Color color);
    // A 0.5-point border of `color`.
    static void addLineForUi(kit::View& view, kit::Color color);
    // A stored entry (number, account) as a field shows it: nothing stored
    // shows nothing, a number its digits.
    static std::string storedEntry(const kit::Value& value);
    // `pattern` with each "%d" or "%@" replaced by the next of `values`.
    static std::string formatted(const char* pattern, const std::vector<std::string>& values);
    // The stored balance, 0 when none is stored, as the rules show it.
    static kit::Value storedBalance();
    // The named picture at the main screen's scale.
    static std::shared_ptr<const kit::Image> image(const char* name);
    // A bottom toast with the refusal icon.
    static void showRefusal(const std::string& text);
    // "赚金豆": back to the root of `navigation` at once, then
    // "goBackToMarvik", on which the root tab bar chooses the task hall.
    static void goEarnBeans(const std::shared_ptr<kit::NavigationController>& navigation);
};
