#pragma once

#include "Community/ShowPostsPullMachine.h"
#include "Community/ShowPostsRefreshTableHeaderDelegate.h"
#include "Graphics/Color.h"
#include "UI/Button.h"
#include "UI/ImageView.h"
#include "UI/ScrollView.h"
#include "UI/View.h"

#include <memory>

class MarvikLabel;

// The header at the top of the show-off board, 70 points high: the join
// button through which the user writes a post, and a hint with an arrow that
// turns a pull of the table past its threshold into a switch between the
// square and the user's own posts. The arrow flips while the pull is far
// enough; a spinner turns while the switch runs, and the table's top inset
// follows the pull. The rules are ShowPostsPullMachine's; this view shows
// them and reads the two first-pull flags from the settings store at every
// event, so a flag the board has just set counts at once.
//
// The header decides nothing about the lists: it reports to its delegate,
// the board, held weakly, and is told by the board which list shows. It
// does not clip: the hint and the arrow may stand above its top edge, over
// the part of the table that only a pull reveals. Main thread only.
class ShowPostsHeadView : public kit::View {
public:
    using State = ShowPostsPullMachine::State;
    using ListKind = ShowPostsPullMachine::ListKind;

    static constexpr double kHeightPoints = 70;
    static constexpr double kButtonHeightPoints = 40;
    static constexpr double kMarginPoints = 7;
    static constexpr double kArrowGapPoints = 7;
    static constexpr double kFlipSeconds = 0.2;
    static constexpr double kButtonMoveSeconds = 0.3;
    static constexpr double kInsetSeconds = 0.2;
    static constexpr double kFadeOutSeconds = 0.3;
    static constexpr double kInsetBackSeconds = 0.4;
    static constexpr int kSpinnerFrames = 8;
    static constexpr double kSpinnerCycleSeconds = 0.5;
    static constexpr kit::Color kGreen = kit::Color::rgb(112, 166, 35);
    static constexpr kit::Color kDisabledGrey = kit::Color::rgb(230, 230, 230);
    static constexpr const char* kReleaseText = "释放立即加载";
    static constexpr const char* kBackToSquareText = "下拉返回 [晒单广场]";
    static constexpr const char* kToOwnListText = "下拉进入 [我的晒单]";
    static constexpr const char* kLoadingText = "正在加载中";
    static constexpr const char* kNoChanceTitle = "请兑换实物奖品后参与晒单";

    static std::shared_ptr<ShowPostsHeadView> create(const kit::Rect& frame);
    ShowPostsHeadView(Token token, const kit::Rect& frame);

    const std::shared_ptr<MarvikLabel>& showTextLab() const { return showTextLab_; }
    const std::shared_ptr<kit::Button>& joinShowPostsBtn() const { return joinShowPostsBtn_; }
    const std::shared_ptr<kit::ImageView>& arrowImage() const { return arrowImage_; }
    const std::shared_ptr<kit::ImageView>& activityView() const { return activityView_; }

    std::shared_ptr<ShowPostsRefreshTableHeaderDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ShowPostsRefreshTableHeaderDelegate> delegate) { delegate_ = std::move(delegate); }

    ListKind postType() const { return machine_.postType(); }
    void setPostType(ListKind kind) { machine_.setPostType(kind); }
    State state() const { return machine_.state(); }
    void setState(State state);

    // The table's scroll events.
    void showPostsRefreshScrollViewDidScroll(kit::ScrollView& scrollView);
    void showPostsRefreshScrollViewDidEndDragging(kit::ScrollView& scrollView);
    // The board has switched the list: the hint fades, the inset goes back,
    // then the delegate may load the new list.
    void showPostsRefreshScrollViewDataSourceDidFinishedLoading(kit::ScrollView& scrollView);

    // The header shows no time of the last update.
    void refreshLastUpdatedDate() {}

private:
    void build();
    void readFlags();
    bool delegateIsBusy();
    void showPulling();
    void showNormal(State previous);
    void showLoading();
    void placeArrow(double top);

    ShowPostsPullMachine machine_;
    std::weak_ptr<ShowPostsRefreshTableHeaderDelegate> delegate_;
    std::shared_ptr<MarvikLabel> showTextLab_;
    std::shared_ptr<kit::Button> joinShowPostsBtn_;
    std::shared_ptr<kit::ImageView> arrowImage_;
    std::shared_ptr<kit::ImageView> activityView_;
};
