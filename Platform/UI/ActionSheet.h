#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

// A list of choices that slides up from the bottom of the screen over a
// dimmed backdrop, in a window of the alert level: an optional title, the
// destructive button (red), the other buttons, and the cancel button set
// apart at the bottom. Button indexes follow that order: the destructive
// button is 0 when there is one, the cancel button is the last.
//
// A tap on a button calls the delegate's actionSheetClickedButtonAtIndex,
// then dismisses the sheet (unless the delegate did), calling
// actionSheetWillDismissWithButtonIndex and, once it has slid away,
// actionSheetDidDismissWithButtonIndex. The delegate is a weak reference.
// While it shows, the sheet is kept alive by the list of shown sheets, so
// whoever shows it need not hold it. Main thread only.
namespace kit {

class ActionSheet;
class View;
class Window;

class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void actionSheetClickedButtonAtIndex(ActionSheet& /*sheet*/, int /*buttonIndex*/) {}
    virtual void actionSheetWillDismissWithButtonIndex(ActionSheet& /*sheet*/, int /*buttonIndex*/) {}
    virtual void actionSheetDidDismissWithButtonIndex(ActionSheet& /*sheet*/, int /*buttonIndex*/) {}
};

class ActionSheet : public std::enable_shared_from_this<ActionSheet> {
public:
    static constexpr double kSlideSeconds = 0.3;
    static constexpr double kMarginPoints = 8;
    static constexpr double kTitleFontSize = 13;
    static constexpr double kTitleHeightPoints = 44;

    static std::shared_ptr<ActionSheet> create(std::string title, std::weak_ptr<ActionSheetDelegate> delegate = {},
                                               std::optional<std::string> cancelButtonTitle = std::nullopt,
                                               std::optional<std::string> destructiveButtonTitle = std::nullopt,
                                               std::vector<std::string> otherButtonTitles = {});

    // The sheets on the screen now, oldest first.
    static std::vector<std::shared_ptr<ActionSheet>> visibleSheets();
    // Forgets every sheet without calling anyone; tests call it between cases.
    static void reset();

    const std::string& title() const { return title_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    std::shared_ptr<ActionSheetDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ActionSheetDelegate> delegate) { delegate_ = std::move(delegate); }

    int numberOfButtons() const { return int(buttonTitles_.size()); }
    std::string buttonTitleAtIndex(int index) const;
    // -1 when there is none.
    int cancelButtonIndex() const { return cancelIndex_; }
    int destructiveButtonIndex() const { return destructiveIndex_; }

    // Shows the sheet over the screen `view` is on.
    void showInView(const std::shared_ptr<View>& view);
    bool isVisible() const { return visible_; }
    void dismissWithClickedButtonIndex(int index, bool animated);

    std::shared_ptr<Window> window() const { return window_; }

private:
    struct Token {
        explicit Token() = default;
    };

public:
    ActionSheet(Token, std::string title, std::weak_ptr<ActionSheetDelegate> delegate);

private:
    void buildPanel();
    void buttonTapped(int index);

    std::string title_;
    int tag_ = 0;
    std::weak_ptr<ActionSheetDelegate> delegate_;
    std::vector<std::string> buttonTitles_;
    int cancelIndex_ = -1;
    int destructiveIndex_ = -1;
    bool visible_ = false;
    std::shared_ptr<Window> window_;
    std::shared_ptr<View> panel_;
};

}
