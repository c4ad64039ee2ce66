#pragma once

#include "UI/Button.h"
#include "UI/View.h"

#include <functional>
#include <memory>
#include <string>

// One item of a Toolbar: a titled button, any view of the caller's (a
// custom view, at its own size), or space between items, fixed or flexible
// (the flexible spaces of a bar share what the other items leave). A titled
// item makes its button itself: the title in the system font in the bar's
// tint, its action run at touch up inside. The item owns its view; the
// toolbar shows it while the item is one of its items.
namespace kit {

class BarButtonItem {
    struct Token {
        explicit Token() = default;
    };

public:
    enum class Kind { Title, CustomView, FlexibleSpace, FixedSpace };
    enum class Style { Plain, Bordered, Done };

    static constexpr double kTitleFontSize = 17;
    static constexpr double kTitlePaddingPoints = 4;
    static constexpr Color kTintColor = Color::rgb(0, 122, 255);

    static std::shared_ptr<BarButtonItem> withTitle(std::string title, Style style, std::function<void()> action);
    static std::shared_ptr<BarButtonItem> withCustomView(std::shared_ptr<View> view);
    static std::shared_ptr<BarButtonItem> flexibleSpace();
    static std::shared_ptr<BarButtonItem> fixedSpace(double width);

    BarButtonItem(Token, Kind kind, std::shared_ptr<View> view, double width);

    Kind kind() const { return kind_; }
    bool isSpace() const { return kind_ == Kind::FlexibleSpace || kind_ == Kind::FixedSpace; }
    // The custom view or the titled item's button; nullptr for a space.
    const std::shared_ptr<View>& view() const { return view_; }
    // The width the item takes in the bar; 0 for a flexible space.
    double width() const;

private:
    Kind kind_;
    std::shared_ptr<View> view_;
    double width_;
};

}
