#pragma once

#include "UI/BarButtonItem.h"
#include "UI/View.h"

#include <memory>
#include <vector>

// A bar of items across the screen, kHeightPoints high: buttons, custom
// views and spaces laid out from left to right, kEdgeMarginPoints in from
// both ends and kItemGapPoints apart, each view centred vertically. Flexible
// spaces share the width the other items leave, so an item after a flexible
// space stands at the right end. The default style is the light bar with a
// hairline along its top; the black style is a dark bar.
//
// The toolbar shows the items' views as its subviews while they are its
// items; setItems() replaces them all. Main thread only.
namespace kit {

class Toolbar : public View {
public:
    enum class BarStyle { Default, Black };

    static constexpr double kHeightPoints = 44;
    static constexpr double kEdgeMarginPoints = 12;
    static constexpr double kItemGapPoints = 10;
    static constexpr double kHairlinePoints = 0.5;

    static std::shared_ptr<Toolbar> create(const Rect& frame = {});

    Toolbar(Token token, const Rect& frame);

    BarStyle barStyle() const { return barStyle_; }
    void setBarStyle(BarStyle style);

    const std::vector<std::shared_ptr<BarButtonItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<BarButtonItem>> items);

    void layoutSubviews() override;

private:
    std::vector<std::shared_ptr<BarButtonItem>> items_;
    BarStyle barStyle_ = BarStyle::Default;
    std::shared_ptr<View> hairline_;
};

}
