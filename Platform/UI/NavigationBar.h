#pragma once

#include "UI/Label.h"
#include "UI/View.h"

// The bar a navigation controller shows above its screens: a plain strip
// kHeightPoints high with the top screen's title centred in bold. The
// application hides it and draws a top bar of its own; the bar is here so
// that a navigation controller that shows it lays its screens out below it.
namespace kit {

class NavigationBar : public View {
public:
    static constexpr double kHeightPoints = 44;
    static constexpr double kTitleFontSize = 17;

    static std::shared_ptr<NavigationBar> create(const Rect& frame = {});

    NavigationBar(Token token, const Rect& frame);

    std::string title() const { return titleLabel_->text(); }
    void setTitle(std::string title);

    void layoutSubviews() override;

private:
    std::shared_ptr<Label> titleLabel_;
};

}
