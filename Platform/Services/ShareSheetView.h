#pragma once

#include "UI/Button.h"
#include "UI/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// What the sharing client's sheet looks like when it is laid over a screen:
// a dimmed backdrop and, at the bottom, a white panel titled "分享到" with
// one button per item (its icon above its title), three to a row, and a
// "取消" button. Choosing an item or cancelling (the button or a tap on the
// backdrop) calls the handler given; the view does not remove itself, its
// owner does. Main thread only.
namespace kit {

class ShareSheetView : public View {
public:
    static constexpr const char* kHeading = "分享到";
    static constexpr const char* kCancelTitle = "取消";
    static constexpr int kColumns = 3;
    static constexpr double kIconPoints = 50;
    static constexpr double kItemHeight = 84;
    static constexpr double kHeadingHeight = 40;
    static constexpr double kCancelHeight = 44;
    static constexpr double kBackdropAlpha = 0.4;

    struct Item {
        std::string title;
        std::string iconName;
    };
    using ChooseHandler = std::function<void(std::size_t index)>;
    using CancelHandler = std::function<void()>;

    static std::shared_ptr<ShareSheetView> create(const Rect& frame, const std::vector<Item>& items,
                                                  ChooseHandler choose, CancelHandler cancel);
    ShareSheetView(Token token, const Rect& frame);

    // The item buttons in order.
    const std::vector<std::shared_ptr<Button>>& itemButtons() const { return itemButtons_; }
    const std::shared_ptr<Button>& cancelButton() const { return cancelButton_; }

private:
    void build(const std::vector<Item>& items, ChooseHandler choose, CancelHandler cancel);
    std::shared_ptr<Button> makeItemButton(const Item& item, const Rect& frame);

    std::vector<std::shared_ptr<Button>> itemButtons_;
    std::shared_ptr<Button> cancelButton_;
};

}
