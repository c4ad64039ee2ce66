/*
 * Runs the message centre screen. loadViews builds the head bar, the message table and the
 * common-question table inside the pager. Message pages go through feed_, whose owner callbacks
 * send MyCenterUI requests and return the replies as row changes that showChangedRows applies. The
 * table's data source reads each row back from list(). Deletes start from a long press, pass
 * through an action sheet and are sent as separate requests. Their time-outs count against the
 * list's rule, and requests_ guards their callbacks. The screen must be made by create(), since
 * feed_ and every callback need the shared_ptr that self() returns.
 */
#include "Community/MessageViewController.h"

#include "Base/AsynURLConnection.h"
#include "Base/MyUserDefault.h"
#include "Community/CommentViewController.h"
#include "Foundation/Dispatch.h"
#include "Foundation/NotificationCenter.h"
#include "Presentation/ScreenMetrics.h"
#include "Presentation/StatusBar.h"
#include "UI/Application.h"
#include "UI/IndexPath.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "Wire/MyCenterUI.h"

#include <vector>

namespace {

std::shared_ptr<const kit::Image> namedImage(const char* name)
{
    // Images are loaded at the main screen's scale.
    return kit::Image::named(name, kit::Screen::main().scale());
}

}

std::shared_ptr<MessageViewController> MessageViewController::create()
{
    // feed_ is set after make_shared because pagesOwner() calls self(), and shared_from_this is
    // only valid once a shared_ptr owns the object.
    auto screen = std::make_shared<MessageViewController>();
    screen->feed_ = Pages::create(screen->requests_, screen->pagesOwner());
    return screen;
}

std::shared_ptr<MessageViewController> MessageViewController::self()
{
    return std::static_pointer_cast<MessageViewController>(shared_from_this());
}

void MessageViewController::viewDidLoad()
{
    view()->setBackgroundColor(kit::Color::white());
    initWithObjects();
    MyUserDefault::standardUserDefaults().setUserMsgNum(0);
    loadViews();
    observeForeground();
    std::weak_ptr<MessageViewController> weak = self();
    kit::dispatch::main([weak] {
        if (const auto screen = weak.lock())
            screen->requestToGetMyMessage();
    });
}

void MessageViewController::observeForeground()
{
    std::weak_ptr<MessageViewController> weak = self();
    kit::NotificationCenter::defaultCenter().addObserver(
        weak, kit::kApplicationWillEnterForegroundNotification, [weak](const kit::Notification&) {
            // A foreground refresh happens only while the screen is on top, so a covered or ended
            // screen asks for nothing.
            if (const auto screen = weak.lock(); screen && screen->isOnTop())
                screen->refreshMessages();
        });
}

bool MessageViewController::isOnTop()
{
    const auto navigation = navigationController();
    // The screen counts as on top when its requests have not ended, it is the navigation stack's
    // top, and nothing is presented over it, such as the composer.
    return requests_->isOpen() && navigation && navigation->topViewController().get() == this &&
           !navigation->presentedViewController();
}

void MessageViewController::initWithObjects()
{
    // With this flag set, the next page request claims the loading animation.
    isFirstRequest_ = true;
    MyUserDefault::standardUserDefaults().setUserAskStr(kit::Value());
}

void MessageViewController::loadViews()
{
    headBar_ = HeadToolBar::create(kTitle, "返回", namedImage("back.png"), namedImage("back_sel.png"), kit::Value(),
                                   kOrange);
    if (const auto& back = headBar_->leftBtn()) {
        back->addTarget(self(), "onClickBackBtn:", &MessageViewController::onClickBackBtn,
                        kit::ControlEvents::TouchUpInside);
    }
    view()->addSubview(headBar_);

    const double width = ScreenMetrics::screenWidth();
    const double top = headBar_->frame().maxY();
    const kit::Rect pagerFrame{0, top, width, ScreenMetrics::screenHeight() - top};
    // Both pages are 40 points shorter than the pager. The common-question table starts at x =
    // width, so it is the pager's second page.
    const double pageHeight = pagerFrame.height() - 40;
    table_ = kit::TableView::create({0, 0, width, pageHeight});
    table_->setBackgroundColor(kit::Color::clear());
    table_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    table_->setDelaysContentTouches(false);
    footer_ = TablePullToLoadingView::create();
    footer_->setHidden(true);
    table_->setTableFooterView(footer_);
    table_->setDataSource(self());
    table_->setDelegate(self());

    questTable_ = QuestTable::create({width, 0, width, pageHeight});
    std::weak_ptr<MessageViewController> weak = self();
    questFeed_ = CommonQuestionFeed::create([weak] {
        if (const auto screen = weak.lock())
            screen->questTable_->showEntries(screen->questFeed_->entries());
    });

    pager_ = MarvikScrollView::create(
        pagerFrame, {kAskTab, kQuestionsTab},
        [weak](const std::shared_ptr<kit::Button>& button) {
            const auto screen = weak.lock();
            // Common questions are requested only when the questions tab is chosen and questFeed_
            // has not loaded yet.
            if (screen && button->tag() == kQuestionsTabTag && screen->questFeed_->isFirst())
                screen->questFeed_->request();
        },
        kOrange, {table_, questTable_});
    view()->addSubview(pager_);
}

void MessageViewController::viewWillAppear(bool)
{
    insertStoredQuestion();
    // currentPage() is 0 until a page has been taken. So the first appearance leaves loading to
    // the deferred request from viewDidLoad, and later appearances refresh.
    if (list().currentPage() > 0)
        refreshMessages();
}

void MessageViewController::willMoveToParentViewController(const std::shared_ptr<kit::ViewController>& parent)
{
    // A null parent means the screen is leaving its navigation stack. Ending requests_ makes late
    // replies change nothing. questFeed_ is null if the view never loaded.
    if (!parent) {
        requests_->end();
        if (questFeed_)
            questFeed_->end();
    }
}

void MessageViewController::viewWillDisappear(bool)
{
    requests_->letGoLoading();
}

void MessageViewController::onClickBackBtn()
{
    // Back goes to the root of the navigation stack, not just one screen back.
    if (const auto navigation = navigationController())
        navigation->popToRootViewControllerAnimated(true);
}

// --- The list -----------------------------------------------------------

MessageViewController::Pages::Owner MessageViewController::pagesOwner()
{
    // The callbacks reach the screen through a weak_ptr, so the feed the screen owns holds no
    // strong reference back to it. Each request asks for ticket.page after the id in ticket.after.
    const std::weak_ptr<MessageViewController> weak = self();
    return {
        .request = [](const MessageList::Ticket& ticket) { return MyCenterUI::getMyMsg(ticket.page, ticket.after); },
        .read = &MyCenterUI::readGetMyMsg,
        .changedRows = Pages::calling(weak, &MessageViewController::showChangedRows),
        .ended = Pages::calling(weak, &MessageViewController::pageRequestEnded),
        .askAgain = Pages::calling(weak, &MessageViewController::askAgainAfterAlert),
        .onTransportError = Pages::OnTransportError::AwaitTimeOut,
        .onGiveUp = Pages::OnGiveUp::ShowAlert,
    };
}

void MessageViewController::requestToGetMyMessage()
{
    // Only the first page request claims the loading animation; later pages show the footer, which
    // scrollViewDidEndDecelerating unhides.
    if (isFirstRequest_) {
        listLoading_ = requests_->claimLoading();
        isFirstRequest_ = false;
    }
    feed_->send(messages().requestPage());
}

void MessageViewController::pageRequestEnded(Pages::Ending)
{
    // The animation stays while another list request, such as a refresh, is still pending.
    if (!list().isRequesting())
        stopLoading();
}

void MessageViewController::askAgainAfterAlert()
{
    // isFirstRequest_ is already false by now, so the loading animation is claimed here again.
    listLoading_ = requests_->claimLoading();
    requestToGetMyMessage();
}

void MessageViewController::refreshMessages()
{
    feed_->send(messages().requestRefresh());
}

void MessageViewController::showChangedRows(const kit::RowChanges& changes)
{
    table_->apply(changes);
    // After every change the placeholder follows the list: it shows only when a page has come and
    // no message is listed.
    if (list().showsPlaceholder())
        showPlaceholder();
    else
        hidePlaceholder();
}

void MessageViewController::stopLoading()
{
    footer_->setHidden(true);
    listLoading_.letGo();
}

void MessageViewController::scrollViewDidEndDecelerating(kit::ScrollView& scrollView)
{
    // Only the message table asks for more pages. A negative offset means the table is pulled past
    // its top.
    if (&scrollView != table_.get())
        return;
    const double offset = scrollView.contentOffset().y;
    if (offset < 0)
        return;
    const double visibleBottom = offset + scrollView.bounds().height() - scrollView.contentInset().bottom;
    // The 1-point slack absorbs rounding. With offset 600, height 400 and no inset, the bottom is
    // 1000, and a content height of 1000 counts as the end.
    const bool atEnd = visibleBottom > scrollView.contentSize().height - 1;
    if (list().hasNextPage() && atEnd) {
        footer_->setHidden(false);
        requestToGetMyMessage();
    } else {
        footer_->setHidden(true);
    }
}

void MessageViewController::showPlaceholder()
{
    // The placeholder is created at most once while shown. It sits beneath the rows and takes no
    // touches, so the table still scrolls.
    if (placeholder_)
        return;
    placeholder_ = ViewTip::create({0, 0, ScreenMetrics::screenWidth(), ScreenMetrics::screenHeight()});
    placeholder_->setViewTipByImage(namedImage("a3.png"));
    placeholder_->setViewTipByStringOne(kEmptyLineOne);
    placeholder_->setViewTipByStringTwo(kEmptyLineTwo);
    placeholder_->setUserInteractionEnabled(false);
    table_->insertSubviewAt(placeholder_, 0);
}

void MessageViewController::hidePlaceholder()
{
    if (!placeholder_)
        return;
    placeholder_->removeFromSuperview();
    placeholder_.reset();
}

// --- Rows ---------------------------------------------------------------

int MessageViewController::tableViewNumberOfRowsInSection(kit::TableView&, int)
{
    return list().rowCount();
}

std::shared_ptr<MessageCell> MessageViewController::messageCell(kit::TableView& table, int row)
{
    const bool askRow = row == MessageList::kAskRow;
    const MessageCell::Kind kind = askRow ? MessageCell::Kind::Ask : MessageCell::Kind::Message;
    // The ask row and message rows use different reuse identifiers, so a dequeued cell always has
    // the views its kind needs.
    auto cell = std::dynamic_pointer_cast<MessageCell>(table.dequeueReusableCellWithIdentifier(
        askRow ? MessageCell::kAskIdentifier : MessageCell::kMessageIdentifier));
    if (!cell)
        cell = MessageCell::create(kind);
    cell->setTag(row);
    // The tag and delegate are set again on every dequeue because reused cells carry their last
    // row.
    cell->setMcDelegate(self());
    if (askRow) {
        cell->initAskRow();
        return cell;
    }
    // msg and isOneDay must be set before initMessageCellContentWith, which lays the cell out from
    // them.
    cell->setMsg(list().messageAtRow(row));
    cell->setIsOneDay(list().isOneDay(row));
    cell->initMessageCellContentWith();
    return cell;
}

std::shared_ptr<kit::TableViewCell> MessageViewController::tableViewCellForRowAtIndexPath(kit::TableView& table,
                                                                                          const kit::IndexPath& indexPath)
{
    return messageCell(table, indexPath.row());
}

double MessageViewController::tableViewHeightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    if (indexPath.row() == MessageList::kAskRow)
        return MessageCell::kAskRowHeight;
    // The height comes from the same message and isOneDay value that the cell is given, so the
    // row's height matches the cell's own measure.
    return MessageCell::heightFor(list().messageAtRow(indexPath.row()), list().isOneDay(indexPath.row()));
}

// --- Asking -------------------------------------------------------------

void MessageViewController::onClickAskBtn()
{
    auto composer = CommentViewController::create();
    // The composer is presented modally, so isOnTop() is false while it shows.
    composer->setCommentType(static_cast<int>(ComposerKind::Question));
    if (const auto navigation = navigationController())
        navigation->presentViewController(composer, true);
    else
        presentViewController(composer, true);
}

void MessageViewController::insertStoredQuestion()
{
    const kit::Value entry = MyUserDefault::standardUserDefaults().getuserAskStr();
    // A non-dictionary value, such as the empty value initWithObjects stores, is ignored. So is
    // any call before loadViews has made table_.
    if (!entry.isDictionary() || !table_)
        return;
    table_->apply(messages().insertQuestion(entry));
    // The list is not empty after the insert, so the placeholder goes.
    hidePlaceholder();
}

// --- Deleting -----------------------------------------------------------

void MessageViewController::getLongPressGestureRecognizerAndCellTag(int messageId, int)
{
    // Only the message id is kept until the sheet answers. The row is ignored because it may move
    // before the delete returns.
    pendingDeleteId_ = messageId;
    kit::ActionSheet::create("", self(), std::string(kCancelTitle), std::nullopt, {kDeleteTitle})->showInView(view());
}

void MessageViewController::actionSheetClickedButtonAtIndex(kit::ActionSheet& sheet, int buttonIndex)
{
    // Every button clears the pending id, so Cancel drops it.
    if (sheet.buttonTitleAtIndex(buttonIndex) == kDeleteTitle && pendingDeleteId_)
        onClickDeleteBtn(*pendingDeleteId_);
    pendingDeleteId_.reset();
}

void MessageViewController::onClickDeleteBtn(int messageId)
{
    // Each delete gets its own shared claim, which its resends reuse.
    requestToDeleteMyMessage(messageId, std::make_shared<LoadingClaim>(requests_->claimLoading()));
}

// Each delete shows the loading animation until its own answer or its last
// time-out, its resends under the same claim, so that neither the list nor
// another delete ending meanwhile stops it.
void MessageViewController::requestToDeleteMyMessage(int messageId, const std::shared_ptr<LoadingClaim>& loading)
{
    const auto screen = self();
    MyCenterUI::deleteMyMsg(messageId).sendReadInBackground(
        &MyCenterUI::readDeleteConfirmed,
        requests_->guard([screen, messageId, loading](bool confirmed) {
            // The claim is released before the answer is applied, whether or not the server
            // confirmed.
            loading->letGo();
            screen->deleteAnswered(messageId, confirmed);
        }),
        requests_->guard([screen, messageId, loading](const kit::Error& error) {
            screen->deleteFailed(messageId, error, loading);
        }));
}

void MessageViewController::deleteAnswered(int messageId, bool confirmed)
{
    // An unconfirmed delete, or one for a message no longer listed (for example, removed by an
    // earlier delete), changes nothing and shows no toast.
    if (!confirmed)
        return;
    const auto changes = messages().removeMessage(messageId);
    if (!changes)
        return;
    table_->apply(*changes);
    StatusBar::showTipMessageWithStatus(kDeleted, namedImage("icon_yes.png"));
    if (list().isEmpty())
        showPlaceholder();
}

void MessageViewController::deleteFailed(int messageId, const kit::Error& error,
                                         const std::shared_ptr<LoadingClaim>& loading)
{
    // Only time-outs are counted; any other error returns here.
    if (!AsynURLConnection::isTimeout(error))
        return;
    // Delete time-outs share the list's count. While it allows a resend, the same claim keeps the
    // animation. After that the claim is released, and no delete alert is shown.
    if (messages().deleteTimedOut() == MessageList::AfterTimeout::SendAgain) {
        requestToDeleteMyMessage(messageId, loading);
        return;
    }
    loading->letGo();
}
