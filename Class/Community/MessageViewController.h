#pragma once

#include "Community/CommonQuestionFeed.h"
#include "Community/MessageCell.h"
#include "Community/MessageCellDelegate.h"
#include "Community/MessageList.h"
#include "Community/QuestTable.h"
#include "Foundation/Error.h"
#include "Presentation/HeadToolBar.h"
#include "Presentation/LoadingClaim.h"
#include "Presentation/MarvikScrollView.h"
#include "Presentation/PagedFeed.h"
#include "Presentation/ScreenRequests.h"
#include "Presentation/TablePullToLoadingView.h"
#include "Presentation/ViewTip.h"
#include "UI/ActionSheet.h"
#include "UI/TableView.h"
#include "UI/TableViewDataSource.h"
#include "UI/TableViewDelegate.h"
#include "UI/ViewController.h"

#include <memory>
#include <optional>

// The message centre "消息中心", pushed by the account tab. Its first tab
// ("我要提问") lists the user's questions and the operator's messages as a
// paged chat (MessageList, MessageCell) under an ask row that opens the
// composer; its second tab ("常见问题") holds the common questions
// (QuestTable), which the screen's CommonQuestionFeed loads the first time
// the tab is shown.
//
// Opening the screen clears the unread count and asks for page 1 on the
// next turn of the main loop; resting at the end of the list asks for the
// next page, after the oldest message shown. An answer of the operator
// reaches the client only by being listed, so the newest page is asked for
// again (refreshMessages()) whenever the screen shows again after it had
// loaded (back from the composer or a screen that covered it) and whenever
// the application comes back to the foreground with the screen on top; it
// goes on top of what shows, every message once. The pages go through the
// screen's PagedFeed, which the screen owns.
// A question just asked comes back from the composer through the settings
// store and goes on top when the screen shows again. A long press on a
// message offers "删除"; the delete is keyed by the message's id, so a
// second delete sent before the first came back still removes the right
// rows. Time-outs of both requests count together, by the list's one rule:
// two resends, then (for the list) the shared network alert, whose button
// asks again with the loading animation; a transport error changes nothing,
// the time-out that follows it decides.
// Leaving the screen ends its requests: a late reply changes nothing and
// shows no toast, alert or loading animation.
//
// Main thread only.
class MessageViewController : public kit::ViewController,
                              public kit::TableViewDataSource,
                              public kit::TableViewDelegate,
                              public kit::ActionSheetDelegate,
                              public MessageCellDelegate {
public:
    static constexpr const char* kTitle = "消息中心";
    static constexpr const char* kAskTab = "我要提问";
    static constexpr const char* kQuestionsTab = "常见问题";
    static constexpr const char* kDeleteTitle = "删除";
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kDeleted = "消息删除成功";
    static constexpr const char* kEmptyLineOne = "提点宝贵的意见";
    static constexpr const char* kEmptyLineTwo = "让我们送更多的钱";
    static constexpr kit::Color kOrange = kit::Color::rgb(255, 170, 25);
    static constexpr int kQuestionsTabTag = 2;

    static std::shared_ptr<MessageViewController> create();

    const MessageList& list() const { return feed_->list(); }
    const std::shared_ptr<kit::TableView>& messageTable() const { return table_; }
    const std::shared_ptr<QuestTable>& questTable() const { return questTable_; }
    const std::shared_ptr<MarvikScrollView>& pager() const { return pager_; }
    const std::shared_ptr<HeadToolBar>& headBar() const { return headBar_; }
    // The empty-list placeholder while it shows.
    const std::shared_ptr<ViewTip>& placeholder() const { return placeholder_; }
    const std::shared_ptr<TablePullToLoadingView>& footer() const { return footer_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void willMoveToParentViewController(const std::shared_ptr<kit::ViewController>& parent) override;

    void requestToGetMyMessage();
    // Asks for the newest messages again, keeping the pages shown.
    void refreshMessages();
    void onClickDeleteBtn(int messageId);
    void onClickBackBtn();

    // MessageCellDelegate.
    void getLongPressGestureRecognizerAndCellTag(int messageId, int row) override;
    void onClickAskBtn() override;
    // TableViewDataSource and TableViewDelegate.
    int tableViewNumberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> tableViewCellForRowAtIndexPath(kit::TableView& tableView,
                                                                       const kit::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;
    // ActionSheetDelegate.
    void actionSheetClickedButtonAtIndex(kit::ActionSheet& sheet, int buttonIndex) override;

private:
    std::shared_ptr<MessageViewController> self();
    void initWithObjects();
    void observeForeground();
    bool isOnTop();
    void loadViews();
    std::shared_ptr<MessageCell> messageCell(kit::TableView& table, int row);
    using Pages = PagedFeed<MessageList, MyCenterUI::MessagesPage>;
    Pages::Owner pagesOwner();
    MessageList& messages() { return feed_->list(); }
    void showChangedRows(const kit::RowChanges& changes);
    void pageRequestEnded(Pages::Ending ending);
    void askAgainAfterAlert();
    void requestToDeleteMyMessage(int messageId, const std::shared_ptr<LoadingClaim>& loading);
    void deleteAnswered(int messageId, bool confirmed);
    void deleteFailed(int messageId, const kit::Error& error, const std::shared_ptr<LoadingClaim>& loading);
    void insertStoredQuestion();
    void showPlaceholder();
    void hidePlaceholder();
    void stopLoading();

    bool isFirstRequest_ = true;
    // Shows the loading animation from the first page request (or the
    // network alert's ask again) until the list requests nothing.
    LoadingClaim listLoading_;
    std::optional<int> pendingDeleteId_;

    std::shared_ptr<HeadToolBar> headBar_;
    std::shared_ptr<MarvikScrollView> pager_;
    std::shared_ptr<kit::TableView> table_;
    std::shared_ptr<TablePullToLoadingView> footer_;
    std::shared_ptr<ViewTip> placeholder_;
    std::shared_ptr<QuestTable> questTable_;
    std::shared_ptr<CommonQuestionFeed> questFeed_;
    std::shared_ptr<ScreenRequests> requests_ = std::make_shared<ScreenRequests>();
    std::shared_ptr<Pages> feed_;
};
