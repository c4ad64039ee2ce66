/*
 * Drives a post's detail screen: a table with the post in row 0 and its replies (or the
 * empty-comment tip) below, plus a reply box at the bottom that rises with the keyboard. feed_
 * sends detail requests through the callbacks made in pagesOwner; the rows it reports reach the
 * table through showChangedRows, while ShowPostsDetailPages answers row counts, cells and heights.
 * Sending a reply runs sendReply, then takeReplyReceipt or failReply, with replySend_ attempts
 * deciding whether to resend, ignore or give up. On success the box is lowered first and the reply
 * inserted on top afterwards. Callbacks that the screen's own objects hold capture it weakly.
 */
#include "Community/ShowPostsDetailViewController.h"

#include "Base/AsynURLConnection.h"
#include "Base/MyUserDefault.h"
#include "Community/CommentRateNotice.h"
#include "Community/CommentTipCell.h"
#include "Community/ComposerTextRules.h"
#include "Community/ShowPostsDetailCell.h"
#include "Community/ShowPostsDetailCommentCell.h"
#include "Community/ShowPostsReplyDrafts.h"
#include "Foundation/NotificationCenter.h"
#include "Graphics/Image.h"
#include "LB_Utilities/IsEmply.h"
#include "Presentation/ActionNotice.h"
#include "Presentation/MarvikLabel.h"
#include "Presentation/ScreenMetrics.h"
#include "Presentation/StatusBar.h"
#include "UI/Animation.h"
#include "UI/Keyboard.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "UI/TapGestureRecognizer.h"
#include "Wire/ActivityUI.h"

#include <cmath>
#include <string>

namespace {

constexpr const char* kBackTitle = "返回";
// A sent reply has no service id yet; ShowPostsDetailPages reads an id of zero or less as having
// no key.
constexpr const char* kSentReplyId = "-1";

std::shared_ptr<const kit::Image> namedImage(const char* name)
{
    return kit::Image::named(name, kit::Screen::main().scale());
}

}

std::shared_ptr<ShowPostsDetailViewController> ShowPostsDetailViewController::create()
{
    auto screen = std::make_shared<ShowPostsDetailViewController>();
    // pagesOwner needs self(), which rests on shared_from_this and so cannot run in the
    // constructor; feed_ is therefore made only after make_shared.
    screen->feed_ = Pages::create(screen->requests_, screen->pagesOwner());
    return screen;
}

std::shared_ptr<ShowPostsDetailViewController> ShowPostsDetailViewController::initWithDetail(
    std::shared_ptr<UserShowPosts> post)
{
    auto screen = create();
    screen->user_ = std::move(post);
    return screen;
}

std::shared_ptr<ShowPostsDetailViewController> ShowPostsDetailViewController::pushedPost(int postId)
{
    auto screen = create();
    // A pushed screen knows only an id, so it asks for the post at once; postId() then reads the
    // id from the pages.
    screen->setIsPush(true);
    screen->requestToGetShowPostsDetail(postId);
    return screen;
}

ShowPostsDetailViewController::~ShowPostsDetailViewController()
{
    // Removes the observer registered in observeKeyboard, keyed by the same token.
    if (keyboardObserver_)
        kit::NotificationCenter::defaultCenter().removeObserver(keyboardObserver_.get());
}

std::shared_ptr<ShowPostsDetailViewController> ShowPostsDetailViewController::self()
{
    return std::static_pointer_cast<ShowPostsDetailViewController>(shared_from_this());
}

int ShowPostsDetailViewController::postId() const
{
    // With no user post, or when pushed, the id is whatever post the pages last requested.
    if (isPush_ || !user_)
        return pages().showId();
    return user_->user_showPostsId();
}

bool ShowPostsDetailViewController::showsReplyBox() const
{
    // The reply box shows on pushed posts and on posts whose status is approved.
    return isPush_ || (user_ && user_->user_status() == UserShowPosts::kApproved);
}

void ShowPostsDetailViewController::viewDidLoad()
{
    view()->setBackgroundColor(kit::Color::white());
    headBar_ = HeadToolBar::create(kTitle, kBackTitle, namedImage("back.png"), namedImage("back_sel.png"),
                                   kit::Value(), kTopBarColor);
    headBar_->leftBtn()->setTag(kBackButtonTag);
    headBar_->leftBtn()->addTarget(self(), "onClickBackBtn:", &ShowPostsDetailViewController::onClickBackBtn,
                                   kit::ControlEvents::TouchUpInside);
    view()->addSubview(headBar_);
    buildTable(headBar_->frame().maxY());
    if (showsReplyBox())
        buildReplyBox();
    observeKeyboard();
    hideKeyboardOnTap();
    // A screen made from a user post asks for its detail here; a pushed one already asked in
    // pushedPost.
    if (!isPush_ && user_)
        requestToGetShowPostsDetail(user_->user_showPostsId());
}

void ShowPostsDetailViewController::buildTable(double top)
{
    // The table fills the screen below the head bar, less the box's resting height when a box
    // shows, and less the status bar on older systems.
    double height = ScreenMetrics::screenHeight() - top;
    if (showsReplyBox())
        height -= ShowPostsReplyBox::kRestHeight;
    if (!ScreenMetrics::isModernSystem())
        height -= kStatusBarHeight;
    tableView_ = kit::TableView::create({0, top, ScreenMetrics::screenWidth(), height});
    tableView_->setDataSource(self());
    tableView_->setDelegate(self());
    tableView_->setSeparatorColor(kit::Color::clear());
    // The table stays hidden until showChangedRows brings the first rows.
    tableView_->setHidden(true);
    footer_ = TablePullToLoadingView::create({0, 0, ScreenMetrics::screenWidth(), kFooterHeight});
    footer_->setHidden(true);
    tableView_->setTableFooterView(footer_);
    view()->addSubview(tableView_);
}

void ShowPostsDetailViewController::buildReplyBox()
{
    double top = ScreenMetrics::screenHeight() - ShowPostsReplyBox::kRestHeight;
    if (!ScreenMetrics::isModernSystem())
        top -= kStatusBarHeight;
    containView_ = ShowPostsReplyBox::create({0, top, ScreenMetrics::screenWidth(), ShowPostsReplyBox::kRestHeight},
                                             ShowPostsReplyDrafts::draftFor(postId()));
    containView_->textView()->setDelegate(self());
    containView_->sendBtn()->addTarget(self(), "sendAction:", &ShowPostsDetailViewController::sendAction,
                                       kit::ControlEvents::TouchUpInside);
    view()->addSubview(containView_);
    // Sizes the text view to the restored draft's content, not to a single empty line.
    containView_->growTextViewTo(containView_->heightForContent(containView_->textView()->contentSize().height));
}

void ShowPostsDetailViewController::observeKeyboard()
{
    // The shared int only serves as the observer's identity for removal in the destructor.
    keyboardObserver_ = std::make_shared<int>(0);
    std::weak_ptr<ShowPostsDetailViewController> weak = self();
    kit::NotificationCenter::defaultCenter().addObserver(
        keyboardObserver_, kit::Keyboard::kWillShowNotification, [weak](const kit::Notification& notification) {
            if (const auto screen = weak.lock())
                screen->keyBoardWillShow(notification.userInfo);
        });
}

void ShowPostsDetailViewController::hideKeyboardOnTap()
{
    auto tap = kit::TapGestureRecognizer::create();
    // Taps still reach the table and its cells; the recognizer only closes the keyboard alongside
    // them.
    tap->setCancelsTouchesInView(false);
    std::weak_ptr<ShowPostsDetailViewController> weak = self();
    tap->addTarget(self(), [weak](kit::GestureRecognizer&) {
        if (const auto screen = weak.lock()) {
            screen->hideKeyBoard();
            // After the keyboard resigns, the box is lowered back to rest.
            screen->resumnView(std::nullopt);
        }
    });
    kit::GestureRecognizer::addToView(tap, tableView_);
}

void ShowPostsDetailViewController::willMoveToParentViewController(const std::shared_ptr<kit::ViewController>& parent)
{
    if (!parent)
        requests_->end();
}

void ShowPostsDetailViewController::viewWillDisappear(bool)
{
    requests_->letGoLoading();
}

// --- The post and its replies ------------------------------------------------

void ShowPostsDetailViewController::requestToGetShowPostsDetail(int postId)
{
    // The full loading view shows only for the first request; later pages rely on the footer.
    if (isFrist_) {
        feed_->showLoading();
        isFrist_ = false;
    }
    feed_->send(shownPages().requestPage(postId));
}

ShowPostsDetailViewController::Pages::Owner ShowPostsDetailViewController::pagesOwner()
{
    const std::weak_ptr<ShowPostsDetailViewController> weak = self();
    return {
        .request =
            [](const ShowPostsDetailPages::Ticket& ticket) {
                // Each request is built from the ticket's page number and post id.
                return ActivityUI::getShowOrderDetail(ticket.pageNum(), ticket.postId);
            },
        .read = &ShowPostsDetailPages::readPage,
        .changedRows =
            [weak](const kit::RowChanges& changes) {
                if (const auto screen = weak.lock())
                    screen->showChangedRows(changes);
            },
        .ended =
            [weak](Pages::Ending) {
                if (const auto screen = weak.lock())
                    screen->stopLoading();
            },
        .askAgain =
            [weak] {
                const auto screen = weak.lock();
                if (!screen)
                    return;
                // A retry after giving up shows the loading view again only while no post has been
                // read.
                if (!screen->pages().detail())
                    screen->feed_->showLoading();
                screen->requestToGetShowPostsDetail(screen->showId());
            },
        .onTransportError = Pages::OnTransportError::AwaitTimeOut,
        .onGiveUp = Pages::OnGiveUp::ShowAlert,
    };
}

void ShowPostsDetailViewController::showChangedRows(const kit::RowChanges& changes)
{
    // The first rows to arrive reveal the table hidden in buildTable.
    if (tableView_)
        tableView_->setHidden(false);
    apply(changes, kit::TableViewRowAnimation::Fade);
}

void ShowPostsDetailViewController::stopLoading()
{
    if (footer_)
        footer_->setHidden(true);
}

void ShowPostsDetailViewController::apply(const kit::RowChanges& changes, kit::TableViewRowAnimation animation)
{
    if (tableView_)
        tableView_->apply(changes, animation);
}

int ShowPostsDetailViewController::tableViewNumberOfRowsInSection(kit::TableView&, int)
{
    return pages().rowCount();
}

std::shared_ptr<kit::TableViewCell> ShowPostsDetailViewController::tableViewCellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath)
{
    // Row 0 is always the post's cell; it is filled only once the detail has come.
    if (indexPath.row() == 0) {
        auto cell = std::dynamic_pointer_cast<ShowPostsDetailCell>(
            table.dequeueReusableCellWithIdentifier(ShowPostsDetailCell::kReuseIdentifier));
        if (!cell)
            cell = ShowPostsDetailCell::create();
        if (pages().detail())
            cell->showShowPostsDetail(*pages().detail());
        return cell;
    }
    // With the tip showing, every row after 0 is the tip cell.
    if (pages().showsTipRow()) {
        if (auto tip = table.dequeueReusableCellWithIdentifier(CommentTipCell::kReuseIdentifier))
            return tip;
        return CommentTipCell::create(CommentTipCell::kReuseIdentifier, CommentTipCell::kRowHeight,
                                      CommentTipCell::kNoCommentText);
    }
    auto cell = std::dynamic_pointer_cast<ShowPostsDetailCommentCell>(
        table.dequeueReusableCellWithIdentifier(ShowPostsDetailCommentCell::kReuseIdentifier));
    if (!cell)
        cell = ShowPostsDetailCommentCell::create();
    // replyAt yields nothing past the end, and then the cell is returned unfilled.
    if (const Comment* reply = pages().replyAt(indexPath.row()))
        cell->showComment(*reply);
    return cell;
}

double ShowPostsDetailViewController::tableViewHeightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    if (indexPath.row() == 0)
        return pages().detail() ? ShowPostsDetailCell::rowHeight(*pages().detail())
                               : ShowPostsDetailCell::kRowHeightBesidesContent;
    if (pages().showsTipRow())
        return CommentTipCell::kRowHeight;
    const Comment* reply = pages().replyAt(indexPath.row());
    return reply ? ShowPostsDetailCommentCell::rowHeight(*reply) : ShowPostsDetailCommentCell::kRowHeightBesidesText;
}

void ShowPostsDetailViewController::scrollViewWillBeginDecelerating(kit::ScrollView&)
{
    // Once a scroll starts to coast, the keyboard closes and the box returns to rest.
    hideKeyBoard();
    resumnView(std::nullopt);
}

void ShowPostsDetailViewController::scrollViewDidEndDecelerating(kit::ScrollView& scrollView)
{
    const double offsetY = scrollView.contentOffset().y;
    // Example: an offset of 400, a frame height of 500 and no inset give 900; with content 900
    // high, 900 > 899 asks for the next page.
    const double visibleBottom = offsetY + scrollView.frame().height() - scrollView.contentInset().bottom;
    switch (pages().pagingAtEndOfScroll(offsetY, visibleBottom, scrollView.contentSize().height, footer_->isHidden())) {
    case ShowPostsDetailPages::Paging::Nothing:
        return;
    case ShowPostsDetailPages::Paging::HideFooter:
        footer_->setHidden(true);
        return;
    case ShowPostsDetailPages::Paging::AskNextPage:
        footer_->setHidden(false);
        // The footer stays visible while the next page is asked for; stopLoading hides it when
        // feed_ ends.
        requestToGetShowPostsDetail(pages().showId());
        return;
    }
}

// --- The reply box -----------------------------------------------------------

bool ShowPostsDetailViewController::textViewShouldChangeTextInRangeReplacementText(kit::TextView&, kit::TextRange range,
                                                                                  const std::string& replacement)
{
    // Refuses an edit that starts at or past kMaxTypedPosition, and any replacement text holding
    // emoji.
    return range.location < std::size_t(kMaxTypedPosition) && !IsEmply::isContainsEmoji(replacement);
}

void ShowPostsDetailViewController::textViewDidChange(kit::TextView& view)
{
    // The composer's clean-up: only emoji go, accents, "……" and tabs stay.
    if (const auto allowed = ComposerTextRules::withoutEmoji(view.text()))
        view.setText(*allowed);
    // Every change updates the box's send state for the current text and whether a send is
    // running.
    containView_->showTextState(isSending());
}

void ShowPostsDetailViewController::textViewDidEndEditing(kit::TextView&)
{
    containView_->showPlaceholderIfEmpty();
}

void ShowPostsDetailViewController::textViewDidChangeContentHeight(kit::TextView&, double height)
{
    containView_->growTextViewTo(containView_->heightForContent(height));
}

void ShowPostsDetailViewController::hideKeyBoard()
{
    if (containView_)
        containView_->textView()->resignFirstResponder();
}

void ShowPostsDetailViewController::keyBoardWillShow(const kit::Value& userInfo)
{
    if (!containView_)
        return;
    // The box moves by the change from the last known keyboard height: first shown from 0 it moves
    // by the full height, and a switch from 216 to 252 moves it only 36 more.
    kbSize_ = kit::Keyboard::frameFromUserInfo(userInfo, kit::Keyboard::kFrameEndKey).size;
    const int distance = int(kbSize_.height - normalKeyboardHeight_);
    normalKeyboardHeight_ = kbSize_.height;
    keyboardToMoveView(distance, true, std::nullopt);
}

void ShowPostsDetailViewController::keyboardToMoveView(int distance, bool up, std::optional<Comment> insertAfterwards)
{
    // The box keeps the animation, so the animation must not keep the
    // screen that owns the box.
    const std::weak_ptr<ShowPostsDetailViewController> weak = self();
    kit::Animation::animate(
        kBoxMoveSeconds, 0, kit::AnimationOptions::None,
        [weak, distance, up] {
            const auto screen = weak.lock();
            if (!screen)
                return;
            kit::Rect frame = screen->containView_->frame();
            // Moving up subtracts from y; moving down adds the same distance back.
            frame.origin.y += up ? -distance : distance;
            screen->containView_->setFrame(frame);
        },
        [weak, insertAfterwards](bool) {
            const auto screen = weak.lock();
            // A sent reply is inserted only after the box has finished moving, so the two
            // animations don't overlap.
            if (screen && insertAfterwards)
                screen->insertSentReply(*insertAfterwards);
        });
}

void ShowPostsDetailViewController::resumnView(std::optional<Comment> insertAfterwards)
{
    // The box counts as raised when its bottom sits above the view's bottom.
    const bool raised = containView_ && containView_->frame().maxY() < view()->bounds().maxY();
    if (!raised) {
        // Not raised: the reply goes in at once, with no animation to wait for.
        if (insertAfterwards)
            insertSentReply(*insertAfterwards);
        return;
    }
    keyboardToMoveView(int(kbSize_.height), false, std::move(insertAfterwards));
    // After lowering, the stored height resets, so the next keyboard raises the box by its full
    // height.
    normalKeyboardHeight_ = 0;
}

void ShowPostsDetailViewController::insertSentReply(Comment reply)
{
    // Before the post has come there is no list to insert into.
    if (!pages().detail())
        return;
    const std::weak_ptr<ShowPostsDetailViewController> weak = self();
    constexpr int kFewReplies = 2;
    // With two or more replies the table scrolls to row 1 before inserting; with fewer, it scrolls
    // after the insert, once row 1 exists.
    const bool scrollFirst = pages().replyCount() >= kFewReplies;
    const auto firstReply = kit::IndexPath::indexPathForRowInSection(1, 0);
    kit::Animation::animate(
        kInsertSeconds, 0, kit::AnimationOptions::None,
        [weak, scrollFirst, firstReply] {
            const auto screen = weak.lock();
            if (screen && scrollFirst)
                screen->tableView_->scrollToRowAtIndexPath(firstReply, kit::TableViewScrollPosition::Bottom,
                                                           kit::Animated::No);
        },
        [weak, reply = std::move(reply), firstReply](bool) {
            const auto screen = weak.lock();
            if (!screen)
                return;
            // Returns nothing if the detail is gone by the time the animation ends.
            const auto changes = screen->shownPages().insertSentReply(reply);
            if (!changes)
                return;
            screen->apply(*changes, kit::TableViewRowAnimation::Automatic);
            // At most one reply means the inserted one is the first, now at row 1.
            if (screen->pages().replyCount() <= 1)
                screen->tableView_->scrollToRowAtIndexPath(firstReply, kit::TableViewScrollPosition::Bottom,
                                                           kit::Animated::Yes);
        });
}

// --- Sending a reply -------------------------------------------------------------

void ShowPostsDetailViewController::sendAction()
{
    // Ignored with no box, while a send is running, or when the text is empty.
    if (!containView_ || isSending() || IsEmply::isEmply(containView_->textView()->text()))
        return;
    requestToSendComment(containView_->textView()->text());
}

void ShowPostsDetailViewController::requestToSendComment(const std::string& text)
{
    // The attempt starts before showTextState, so the box already shows sending.
    const auto attempt = replySend_.start();
    if (containView_)
        containView_->showTextState(isSending());
    // The loading claimed here is released in endSending, on every path that ends sending.
    replyLoading_ = requests_->claimLoading();
    sendReply(text, postId(), attempt);
}

void ShowPostsDetailViewController::sendReply(const std::string& text, int postId,
                                              const ShowPostsReplySend::Attempt& attempt)
{
    const auto screen = self();
    kit::Value action = kit::Value::list();
    action.append(text);
    action.append(postId);
    const ServiceRequest request = reply_.request(action, [&] { return ActivityUI::postOrderReplay(text, postId); });
    request.sendReadInBackground(
        &ActivityUI::readOrderReplay,
        requests_->guard(
            [screen, text, attempt, token = reply_.token()](const ActivityUI::OrderReplayAnswer& answer) {
                // The answer is reported to reply_ under the token captured when the request was
                // made.
                screen->reply_.heard(token, answer.outcome);
                screen->takeReplyReceipt(text, answer, attempt);
            }),
        requests_->guard([screen, text, postId, attempt](const kit::Error& error) {
            screen->failReply(text, postId, error, attempt);
        }));
}

void ShowPostsDetailViewController::takeReplyReceipt(const std::string& text,
                                                     const ActivityUI::OrderReplayAnswer& answer,
                                                     const ShowPostsReplySend::Attempt& attempt)
{
    // An answer that could not be read ends its attempt as a transport
    // error does: the text stays in the box, and sending it again is the
    // same reply, which the service stores once. The answer of another
    // attempt of the same reply may still come and show.
    if (answer.isUnknown()) {
        using After = ShowPostsReplySend::AfterFailure;
        // Only GiveUp ends sending; other outcomes leave the attempt to a resend or to another
        // attempt's answer.
        if (replySend_.failed(attempt, ShowPostsReplySend::Failure::Other) == After::GiveUp) {
            ActionNotice::tellUnknown();
            endSending();
        }
        return;
    }
    // A resent reply and the first one may both come back: the service
    // stored it once, and it shows once.
    if (!replySend_.answered(attempt))
        return;
    const auto& receipt = answer.result;
    if (!receipt) {
        // Refused: nothing was stored, and the text stays in the box for
        // another try. A refusal beyond the user's rate of texts is told
        // (CommentRateNotice).
        if (answer.code == CommentRateNotice::kTooManyCommentsCode)
            CommentRateNotice::tell();
        endSending();
        return;
    }
    hideKeyBoard();
    auto& settings = MyUserDefault::standardUserDefaults();
    // The local reply has no avatar, so its cell shows the signed-in user's; name and id come from
    // the stored settings and the time from the receipt.
    Comment reply(kSentReplyId, text, kit::Value(), settings.getUserNickname(), settings.getUserId(), kit::Value(),
                  std::to_string(receipt->time));
    // Lowers the box, then inserts the reply once it has settled.
    resumnView(std::move(reply));
    // Clears the stored draft, so reopening the post shows an empty box.
    ShowPostsReplyDrafts::store(postId(), "");
    if (containView_)
        containView_->textView()->setText("");
    toastSent(receipt->beans);
    endSending();
}

void ShowPostsDetailViewController::failReply(const std::string& text, int postId, const kit::Error& error,
                                              const ShowPostsReplySend::Attempt& attempt)
{
    // Only a time-out counts as TimedOut; every other error counts as Other.
    const auto failure = AsynURLConnection::isTimeout(error) ? ShowPostsReplySend::Failure::TimedOut
                                                                              : ShowPostsReplySend::Failure::Other;
    switch (replySend_.failed(attempt, failure)) {
    // A failure that replySend_ ignores ends nothing; sending continues under another attempt.
    case ShowPostsReplySend::AfterFailure::Ignore:
        return;
    case ShowPostsReplySend::AfterFailure::SendAgain:
        // The timed-out attempt may still be stored: the resend repeats it
        // byte for byte (never a changed text or another post), so that the
        // service takes it for the same reply and stores it once.
        sendReply(text, postId, replySend_.again(attempt));
        return;
    case ShowPostsReplySend::AfterFailure::GiveUp:
        // The text stays in the box for another try.
        endSending();
        return;
    }
}

void ShowPostsDetailViewController::endSending()
{
    replyLoading_.letGo();
    if (containView_)
        containView_->showTextState(isSending());
}

void ShowPostsDetailViewController::toastSent(int beans) const
{
    // One bean or more adds a "+N" badge: 3 beans read "+3".
    if (beans >= 1) {
        StatusBar::showTipMessageWithStatus(kSentWithBeansText, namedImage(kSentWithBeansIcon),
                                            std::string("+").append(std::to_string(beans)), namedImage(kBeanIcon));
        return;
    }
    StatusBar::showTipMessageWithStatus(kSentText, namedImage(kSentIcon));
}

// --- Leaving -----------------------------------------------------------------

void ShowPostsDetailViewController::onClickBackBtn(kit::Control& sender)
{
    // Only the control tagged as the back button leaves.
    if (sender.tag() != kBackButtonTag)
        return;
    // A post without a reply box leaves the drafts of the others alone.
    if (containView_)
        ShowPostsReplyDrafts::store(postId(), containView_->textView()->text());
    if (const auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
