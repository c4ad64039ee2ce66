#pragma once

#include "Community/ShowPostsDetailPages.h"
#include "Community/ShowPostsReplyBox.h"
#include "Community/ShowPostsReplySend.h"
#include "Community/UserShowPosts.h"
#include "Foundation/Error.h"
#include "Foundation/Value.h"
#include "Graphics/Geometry.h"
#include "Presentation/HeadToolBar.h"
#include "Presentation/LoadingClaim.h"
#include "Presentation/PagedFeed.h"
#include "Presentation/ScreenRequests.h"
#include "Presentation/TablePullToLoadingView.h"
#include "UI/TableView.h"
#include "UI/TableViewDataSource.h"
#include "UI/TableViewDelegate.h"
#include "UI/TextView.h"
#include "UI/ViewController.h"
#include "Wire/ActionRequest.h"
#include "Wire/ActivityUI.h"

#include <memory>
#include <string>

// The detail of one show-off post, "晒单详情": the post with all its text and
// photos, its replies a page at a time, and, for an approved post or one
// opened by a push, the reply box at the bottom, which rides on the
// keyboard and grows with its text. It is opened from a row of the board
// (initWithDetail) or by the push "PushShow" (pushedPost); the screen that
// opens it pushes it on its navigation.
//
// What it shows is ShowPostsDetailPages'. A reply that is sent goes on top
// of the replies once the box has come down, with a toast that names the
// beans it earned. A reply the service refuses keeps its text in the box,
// and one refused beyond the user's rate of texts is told
// (CommentRateNotice). The send button ignores taps while a reply is on its
// way. A time-out does not end a request, so the first reply may still be
// stored and answered after it; the reply is therefore sent again only as a
// repeat the service recognises: the very same request (same post, same
// text, same session), at most twice and within the half minute of three
// ten-second tries, which the service answers as the reply it stored first
// instead of storing another. Whichever answer comes first is shown, once
// (ShowPostsReplySend holds that rule and the reply's time-out count). The
// detail's pages go through a PagedFeed: a transport error changes nothing,
// the time-out that follows it decides; a time-out follows the paged list's
// rule, two resends, and a page that then gives up stops the loading
// animation and shows the shared network alert (or, while another screen's
// shows, waits for it), whose "点击刷新" asks for it again. However a page
// request ends, its footer goes, so that a later scroll may ask again.
// The unsent text is kept per post (ShowPostsReplyDrafts) when the user
// leaves with the back button.
//
// A reply being sent shows the loading animation until its answer, and the
// first page request (or one asked again for a detail still missing) until
// that request ends; each holds its own claim on the animation, so a page
// that ends while a reply is on its way leaves the reply's animation
// showing. Once the screen has left the navigation controller a reply or
// time-out changes nothing, shows no toast and stops no loading animation
// but its own. Main thread only.
class ShowPostsDetailViewController : public kit::ViewController,
                                      public kit::TableViewDataSource,
                                      public kit::TableViewDelegate,
                                      public kit::TextViewDelegate {
public:
    static constexpr const char* kTitle = "晒单详情";
    static constexpr kit::Color kTopBarColor = kit::Color::rgb(255, 170, 25);
    static constexpr int kBackButtonTag = 1;
    static constexpr double kFooterHeight = 20;
    static constexpr double kStatusBarHeight = 20;
    static constexpr int kMaxTypedPosition = 200;
    static constexpr double kBoxMoveSeconds = 0.3;
    static constexpr double kInsertSeconds = 0.5;
    static constexpr const char* kSentText = "发送成功";
    static constexpr const char* kSentWithBeansText = "发送成功，";
    static constexpr const char* kSentIcon = "laba.png";
    static constexpr const char* kSentWithBeansIcon = "icon_yes";
    static constexpr const char* kBeanIcon = "tipBean";

    // From a row of the board.
    static std::shared_ptr<ShowPostsDetailViewController> initWithDetail(std::shared_ptr<UserShowPosts> post);
    static std::shared_ptr<ShowPostsDetailViewController> create();
    // From the push "PushShow": a screen with the reply box that asks for
    // post `postId` at once, for the screen that answers the push to push.
    static std::shared_ptr<ShowPostsDetailViewController> pushedPost(int postId);

    bool isPush() const { return isPush_; }
    void setIsPush(bool push) { isPush_ = push; }
    int showId() const { return pages().showId(); }
    const ShowPostsDetailPages& pages() const { return feed_->list(); }

    void requestToGetShowPostsDetail(int postId);
    void requestToSendComment(const std::string& text);
    void sendAction();
    void onClickBackBtn(kit::Control& sender);
    void hideKeyBoard();

    // What the screen shows.
    const std::shared_ptr<HeadToolBar>& headBar() const { return headBar_; }
    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ShowPostsReplyBox>& replyBox() const { return containView_; }
    const std::shared_ptr<TablePullToLoadingView>& footer() const { return footer_; }
    bool isSending() const { return replySend_.isSending(); }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void willMoveToParentViewController(const std::shared_ptr<kit::ViewController>& parent) override;
    ~ShowPostsDetailViewController() override;

    // TableViewDataSource and TableViewDelegate.
    int tableViewNumberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> tableViewCellForRowAtIndexPath(kit::TableView& tableView,
                                                                       const kit::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void scrollViewWillBeginDecelerating(kit::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;

    // TextViewDelegate: the reply box.
    bool textViewShouldChangeTextInRangeReplacementText(kit::TextView& view, kit::TextRange range,
                                                        const std::string& replacement) override;
    void textViewDidChange(kit::TextView& view) override;
    void textViewDidEndEditing(kit::TextView& view) override;
    void textViewDidChangeContentHeight(kit::TextView& view, double height) override;

private:
    std::shared_ptr<ShowPostsDetailViewController> self();
    int postId() const;
    bool showsReplyBox() const;
    void buildTable(double top);
    void buildReplyBox();
    void observeKeyboard();
    void hideKeyboardOnTap();
    using Pages = PagedFeed<ShowPostsDetailPages, ShowPostsDetailPages::Page>;

    Pages::Owner pagesOwner();
    ShowPostsDetailPages& shownPages() { return feed_->list(); }
    void showChangedRows(const kit::RowChanges& changes);
    void stopLoading();
    void sendReply(const std::string& text, int postId, const ShowPostsReplySend::Attempt& attempt);
    void takeReplyReceipt(const std::string& text, const ActivityUI::OrderReplayAnswer& answer,
                          const ShowPostsReplySend::Attempt& attempt);
    void failReply(const std::string& text, int postId, const kit::Error& error,
                   const ShowPostsReplySend::Attempt& attempt);
    void endSending();
    void keyBoardWillShow(const kit::Value& userInfo);
    void keyboardToMoveView(int distance, bool up, std::optional<Comment> insertAfterwards);
    void resumnView(std::optional<Comment> insertAfterwards);
    void insertSentReply(Comment reply);
    void apply(const kit::RowChanges& changes, kit::TableViewRowAnimation animation);
    void toastSent(int beans) const;

    std::shared_ptr<UserShowPosts> user_;
    bool isPush_ = false;
    bool isFrist_ = true;
    ShowPostsReplySend replySend_;
    // The reply being sent, sent again as it was until the service answers.
    ActionRequest reply_;
    // Shows the loading animation while the reply is on its way.
    LoadingClaim replyLoading_;
    kit::Size kbSize_;
    double normalKeyboardHeight_ = 0;
    std::shared_ptr<const void> keyboardObserver_;

    std::shared_ptr<HeadToolBar> headBar_;
    std::shared_ptr<kit::TableView> tableView_;
    std::shared_ptr<ShowPostsReplyBox> containView_;
    std::shared_ptr<TablePullToLoadingView> footer_;
    std::shared_ptr<ScreenRequests> requests_ = std::make_shared<ScreenRequests>();
    std::shared_ptr<Pages> feed_;
};
