#pragma once

#include "Graphics/Geometry.h"
#include "UI/ImageView.h"
#include "UI/View.h"

#include <memory>

// The loading animation in the footer of a paged list: the loading pictures
// at half their size, 0.8 seconds a cycle, playing while the footer is in a
// window and not hidden, and stopped otherwise, so a list that hides its
// footer costs nothing while idle. The picture is centred on the screen's
// middle, whatever the footer's width, and on the footer's height.
class TablePullToLoadingView : public kit::View {
public:
    static constexpr double kDefaultHeight = 20;

    // A footer as wide as the main screen and kDefaultHeight high.
    static std::shared_ptr<TablePullToLoadingView> create();
    static std::shared_ptr<TablePullToLoadingView> create(const kit::Rect& frame);

    TablePullToLoadingView(Token token, const kit::Rect& frame);

    const std::shared_ptr<kit::ImageView>& animationView() const { return animationView_; }

    void setHidden(bool hidden) override;
    void didMoveToWindow() override;

private:
    void addAnimationView();
    void animateWhileShown();

    std::shared_ptr<kit::ImageView> animationView_;
};
