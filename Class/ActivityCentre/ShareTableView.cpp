#include "ActivityCentre/ShareTableView.h"

#include "ActivityCentre/ShareMarks.h"
#include "ActivityCentre/ShareSheetBuilder.h"
#include "ActivityCentre/SharkContent.h"
#include "Application/AsynURLConnection.h"
#include "Application/NetPrompt.h"
#include "LB_Utilities/LoadingView.h"
#include "LB_Utilities/StatusBar.h"
#include "UI/IndexPath.h"
#include "UI/Screen.h"

#include <cstdio>

namespace {

std::shared_ptr<const kit::Image> namedImage(const char* name)
{
    return kit::Image::named(name, kit::Screen::main().scale());
}

kit::IndexPath rowPath(int row)
{
    return kit::IndexPath::indexPathForRowInSection(row, 0);
}

void startLoading()
{
    LoadingView::showLoadingView().actViewStartAnimation();
}

void stopLoading()
{
    LoadingView::showLoadingView().actViewStopAnimation();
}

// What the sharing client is told about signing in and its own look.
kit::Value authOptions()
{
    kit::Value options = kit::Value::dictionary();
    options.set("autoAuth", true);
    options.set("allowCallback", true);
    options.set("authViewStyle", ShareTableView::kAuthViewStyle);
    options.set("powerByHidden", true);
    return options;
}

kit::Value shareOptions(const kit::Value& auth)
{
    kit::Value options = kit::Value::dictionary();
    options.set("statusBarTips", true);
    options.set("authOptions", auth);
    return options;
}

std::string praiseRewardMessage(int gold)
{
    char message[256];
    std::snprintf(message, sizeof message, ShareTableView::kPraiseRewardMessage, gold);
    return message;
}

}

std::shared_ptr<ShareTableView> ShareTableView::create(const kit::Rect& frame)
{
    auto list = std::make_shared<ShareTableView>(Token{}, frame);
    list->build();
    list->loadFirstPage();
    return list;
}

ShareTableView::ShareTableView(Token token, const kit::Rect& frame) : ReloadableListView(token, frame) {}

std::shared_ptr<ShareTableView> ShareTableView::self()
{
    return std::static_pointer_cast<ShareTableView>(shared_from_this());
}

void ShareTableView::build()
{
    setDataSource(self());
    setDelegate(self());
    setDelaysContentTouches(false);
    setSeparatorColor(kit::Color::clear());
    footer_ = TablePullToLoadingView::create();
    footer_->setHidden(true);
    setTableFooterView(footer_);
    setIsRequesting(false);
}

// --- Paging -------------------------------------------------------------

void ShareTableView::initObjects()
{
    loadFirstPage();
}

void ShareTableView::loadFirstPage()
{
    list_.restart();
    sendRequestForShare();
}

void ShareTableView::sendRequestForShare()
{
    send(list_.requestPage());
}

void ShareTableView::send(const ShareList::Ticket& ticket)
{
    setIsRequesting(true);
    if (list_.isEmpty())
        startLoading();
    const auto list = self();
    ActivityUI::getShareReward(ticket.page)
        .sendReadInBackground(
            &ActivityUI::readShareReward,
            [list, ticket](const std::optional<ActivityUI::SharePage>& page) { list->takePage(ticket, page); },
            [list, ticket](const kit::Error& error) { list->pageFailed(ticket, error); });
}

void ShareTableView::takePage(const ShareList::Ticket& ticket, const std::optional<ActivityUI::SharePage>& page)
{
    if (!page) {
        if (list_.failed(ticket))
            endRequest();
        return;
    }
    const auto changes = list_.applyPage(ticket, *page);
    if (!changes)
        return;
    apply(*changes, kit::TableViewRowAnimation::Fade);
    endRequest();
}

void ShareTableView::pageFailed(const ShareList::Ticket& ticket, const kit::Error& error)
{
    // A transport error ends what shows; its time-out follows at its time.
    if (error.code() != AsynURLConnection::kTimeoutErrorCode) {
        endRequest();
        return;
    }
    switch (list_.timedOut(ticket)) {
    case ShareList::AfterTimeout::Ignore:
        return;
    case ShareList::AfterTimeout::SendAgain:
        send(list_.again(ticket));
        return;
    case ShareList::AfterTimeout::GiveUp:
        endRequest();
        NetPrompt::showUnlessShowing(self(), NetPrompt::kScreenRequestTag);
        return;
    }
}

void ShareTableView::endRequest()
{
    stopLoading();
    footer_->setHidden(true);
    setIsRequesting(false);
}

void ShareTableView::scrollViewDidEndDecelerating(kit::ScrollView& scrollView)
{
    const double offset = scrollView.contentOffset().y;
    if (offset < 0)
        return;
    if (!list_.hasNextPage() || !footer_->isHidden()) {
        footer_->setHidden(true);
        return;
    }
    const double visibleBottom = offset + scrollView.bounds().height() - scrollView.contentInset().bottom;
    if (visibleBottom > scrollView.contentSize().height - 1) {
        footer_->setHidden(false);
        sendRequestForShare();
    } else {
        footer_->setHidden(true);
    }
}

// --- Rows ---------------------------------------------------------------

int ShareTableView::tableViewNumberOfRowsInSection(kit::TableView&, int)
{
    return list_.rowCount();
}

std::shared_ptr<ShareCell> ShareTableView::filledCell(int row)
{
    auto cell = ShareCell::initWithStyle();
    cell->setTag(row);
    cell->setShareContent(SharkContent::initWithShareDictionary(list_.entryAtRow(row)));
    cell->showShareCellContent();
    return cell;
}

std::shared_ptr<kit::TableViewCell> ShareTableView::tableViewCellForRowAtIndexPath(kit::TableView&,
                                                                                   const kit::IndexPath& indexPath)
{
    auto cell = filledCell(indexPath.row());
    cell->praiseBtn()->addTarget(self(), "onClickedPraise:", &ShareTableView::onClickedPraise,
                                 kit::ControlEvents::TouchUpInside);
    cell->shareBtn()->addTarget(self(), "onClickedShare:", &ShareTableView::onClickedShare,
                                kit::ControlEvents::TouchUpInside);
    return cell;
}

double ShareTableView::tableViewHeightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    return filledCell(indexPath.row())->getShareCellHeight();
}

std::shared_ptr<ShareCell> ShareTableView::visibleCell(int row)
{
    return std::dynamic_pointer_cast<ShareCell>(cellForRowAtIndexPath(rowPath(row)));
}

// --- Sharing ------------------------------------------------------------

void ShareTableView::onClickedShare(kit::Control& sender)
{
    openShareSheet(sender.tag());
}

void ShareTableView::openShareSheet(int row)
{
    if (!list_.hasRow(row))
        return;
    const SharkContent entry = SharkContent::initWithShareDictionary(list_.entryAtRow(row));
    const kit::ShareContent content = ShareSheetBuilder::content(entry);
    auto& sharing = kit::SocialSharing::shared();
    sharing.setSingleSignOnEnabled(true);
    const kit::Value auth = authOptions();

    std::vector<kit::SocialSharing::SheetItem> items;
    const std::weak_ptr<ShareTableView> weak = self();
    for (const auto& item : ShareSheetBuilder::items(entry)) {
        items.push_back({item.platform, item.title, item.iconName,
                         [weak, content, item, auth, entryId = entry.share_ID()] {
                             if (const auto list = weak.lock())
                                 list->clickHandlerWithShareContent(content, item.platform, auth, item.markKey,
                                                                    entryId, item.taskId);
                         }});
    }
    sharing.showShareSheet(std::move(items), content, shareOptions(auth), nullptr, container());
}

void ShareTableView::clickHandlerWithShareContent(const kit::ShareContent& content, kit::SharePlatform platform,
                                                  const kit::Value& auth, const std::string& markKey,
                                                  const kit::Value& entryId, int taskId)
{
    const std::weak_ptr<ShareTableView> weak = self();
    kit::SocialSharing::shared().share(
        platform, content, shareOptions(auth),
        [weak, markKey, entryId, taskId](kit::SharePlatform, kit::ShareState state) {
            const auto list = weak.lock();
            if (list && state == kit::ShareState::Success)
                list->sendShareState(markKey, entryId, taskId);
        });
}

void ShareTableView::sendShareState(const std::string& markKey, const kit::Value& entryId, int taskId)
{
    const auto list = self();
    kit::Value action = kit::Value::list();
    action.append(entryId);
    action.append(taskId);
    shareReward_.request(action, [&] { return ActivityUI::getShareRewardGold(entryId, taskId); })
        .sendReadInBackground(
            &ActivityUI::readShareRewardGold,
            [list, markKey](const std::optional<int>& gold) {
                list->shareReward_.answered();
                list->takeReward(markKey, gold);
            },
            [](const kit::Error&) {});
}

void ShareTableView::takeReward(const std::string& markKey, const std::optional<int>& gold)
{
    if (!gold)
        return;
    if (*gold != 0) {
        StatusBar::showTipMessageWithStatus(kSharedToast, namedImage(kToastIcon), "+" + std::to_string(*gold),
                                            namedImage(kCoinIcon));
    } else {
        StatusBar::showTipMessageWithStatus(kSharedToast, namedImage(kToastIcon));
    }
    ShareMarks::mark(markKey);
}

std::shared_ptr<kit::ViewController> ShareTableView::container() const
{
    for (auto responder = nextResponder(); responder; responder = responder->nextResponder()) {
        if (auto controller = std::dynamic_pointer_cast<kit::ViewController>(responder))
            return controller;
    }
    return nullptr;
}

// --- Praise -------------------------------------------------------------

void ShareTableView::onClickedPraise(kit::Control& sender)
{
    auto button = std::dynamic_pointer_cast<kit::Button>(sender.shared_from_this());
    const int row = sender.tag();
    if (!button || !list_.hasRow(row))
        return;
    markBtn_ = button;
    const SharkContent entry = SharkContent::initWithShareDictionary(list_.entryAtRow(row));
    const bool showsPraised = ShareCell::showsPraised(*button);
    if (entry.share_isPra() == 0 && !showsPraised) {
        ShareCell::showPraised(*button);
        const int count = kit::Value(entry.share_pariseNum()).intValue() + 1;
        list_.setPraiseCount(row, count);
        button->setTitle(std::to_string(count), kit::ControlState::Normal);
        sendRequestForPraiseWithId(entry.share_ID());
    } else if (entry.share_isPra() == 1 || showsPraised) {
        showPraiseAlert(kAlreadyPraisedMessage);
    }
}

void ShareTableView::sendRequestForPraiseWithId(const kit::Value& entryId)
{
    startLoading();
    const auto list = self();
    const ServiceRequest request =
        praise_.request(entryId, [&entryId] { return ActivityUI::putShareRewardUp(entryId); });
    request.sendReadInBackground(
        &ActivityUI::readPutShareRewardUp,
        [list, entryId](const std::optional<ActivityUI::PraiseReward>& praise) {
            list->praise_.answered();
            list->takePraise(entryId, praise);
        },
        [](const kit::Error&) { stopLoading(); });
}

void ShareTableView::takePraise(const kit::Value& entryId, const std::optional<ActivityUI::PraiseReward>& praise)
{
    if (praise) {
        list_.markPraised(entryId);
        if (praise->hasBody && praise->status == 0)
            showPraiseAlert(praiseRewardMessage(praise->gold));
    }
    stopLoading();
}

void ShareTableView::showPraiseAlert(const std::string& message)
{
    tipAlert_ = kit::AlertView::create(kPraiseAlertTitle, message, self(), std::string(kEnoughTitle), {kShareTitle});
    tipAlert_->show();
}

void ShareTableView::alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex)
{
    if (alert.tag() == NetPrompt::kScreenRequestTag && &alert != tipAlert_.get()) {
        NetPrompt::resetNetAlertNil();
        startLoading();
        sendRequestForShare();
        return;
    }
    if (&alert == tipAlert_.get() && buttonIndex == kShareButtonIndex)
        alert.dismissWithClickedButtonIndex(buttonIndex, false);
}

void ShareTableView::alertViewDidDismissWithButtonIndex(kit::AlertView& alert, int buttonIndex)
{
    if (&alert == tipAlert_.get() && buttonIndex == kShareButtonIndex && markBtn_)
        openShareSheet(markBtn_->tag());
}
