#include "ActivityCentre/ShareFeed.h"

#include "ActivityCentre/ShareMarks.h"
#include "ActivityCentre/ShareSheetBuilder.h"
#include "ActivityCentre/SharkContent.h"
#include "Base/AsynURLConnection.h"
#include "Base/NetPrompt.h"
#include "Foundation/Error.h"
#include "Graphics/Image.h"
#include "LB_Utilities/StatusBar.h"
#include "UI/Screen.h"
#include "UI/ViewController.h"

#include <cstdio>
#include <vector>

namespace {

std::shared_ptr<const kit::Image> namedImage(const char* name)
{
    return kit::Image::named(name, kit::Screen::main().scale());
}

// What the sharing client is told about signing in and its own look.
kit::Value authOptions()
{
    kit::Value options = kit::Value::dictionary();
    options.set("autoAuth", true);
    options.set("allowCallback", true);
    options.set("authViewStyle", ShareFeed::kAuthViewStyle);
    options.set("powerByHidden", true);
    return options;
}

kit::Value shareOptions()
{
    kit::Value options = kit::Value::dictionary();
    options.set("statusBarTips", true);
    options.set("authOptions", authOptions());
    return options;
}

std::string praiseRewardMessage(int gold)
{
    char message[256];
    std::snprintf(message, sizeof message, ShareFeed::kPraiseRewardMessage, gold);
    return message;
}

}

std::shared_ptr<ShareFeed> ShareFeed::create(std::weak_ptr<ShareFeedDelegate> delegate,
                                             std::shared_ptr<ScreenRequests> requests)
{
    return std::make_shared<ShareFeed>(std::move(delegate), std::move(requests));
}

ShareFeed::ShareFeed(std::weak_ptr<ShareFeedDelegate> delegate, std::shared_ptr<ScreenRequests> requests)
    : delegate_(std::move(delegate)), requests_(std::move(requests))
{
}

// --- Pages ----------------------------------------------------------------

void ShareFeed::loadFromFirstPage()
{
    list_.restart();
    requestPage();
}

void ShareFeed::requestPage()
{
    send(list_.requestPage());
}

void ShareFeed::resume()
{
    if (list_.isRequesting() && lastSent_)
        send(list_.again(*lastSent_));
}

void ShareFeed::send(const ShareList::Ticket& ticket)
{
    lastSent_ = ticket;
    if (const auto delegate = delegate_.lock())
        delegate->shareFeedStartedRequest();
    if (!requests_->isOpen())
        return;
    if (list_.isEmpty())
        requests_->startWaiting();
    const auto feed = shared_from_this();
    ActivityUI::getShareReward(ticket.page)
        .sendReadInBackground(
            &ActivityUI::readShareReward,
            requests_->guard([feed, ticket](const std::optional<ActivityUI::SharePage>& page) {
                feed->takePage(ticket, page);
            }),
            requests_->guard([feed, ticket](const kit::Error& error) { feed->pageFailed(ticket, error); }));
}

void ShareFeed::takePage(const ShareList::Ticket& ticket, const std::optional<ActivityUI::SharePage>& page)
{
    if (!page) {
        if (list_.failed(ticket))
            endRequest();
        return;
    }
    const auto changes = list_.applyPage(ticket, *page);
    if (!changes)
        return;
    if (const auto delegate = delegate_.lock())
        delegate->shareFeedChangedRows(*changes);
    endRequest();
}

void ShareFeed::pageFailed(const ShareList::Ticket& ticket, const kit::Error& error)
{
    // A transport error ends what shows; its time-out follows at its time.
    if (!AsynURLConnection::isTimeout(error)) {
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
        NetPrompt::showUnlessShowing(weak_from_this(), NetPrompt::kScreenRequestTag);
        return;
    }
}

void ShareFeed::endRequest()
{
    requests_->stopWaiting();
    if (const auto delegate = delegate_.lock())
        delegate->shareFeedEndedRequest();
}

// --- Sharing --------------------------------------------------------------

void ShareFeed::openShareSheet(int row)
{
    if (!list_.hasRow(row))
        return;
    const SharkContent entry = SharkContent::initWithShareDictionary(list_.entryAtRow(row));
    const kit::ShareContent content = ShareSheetBuilder::content(entry);
    auto& sharing = kit::SocialSharing::shared();
    sharing.setSingleSignOnEnabled(true);

    std::vector<kit::SocialSharing::SheetItem> items;
    const std::weak_ptr<ShareFeed> weak = weak_from_this();
    for (const auto& item : ShareSheetBuilder::items(entry)) {
        items.push_back({item.platform, item.title, item.iconName, [weak, content, item, entryId = entry.share_ID()] {
                             if (const auto feed = weak.lock())
                                 feed->share(content, item.platform, item.markKey, entryId, item.taskId);
                         }});
    }
    const auto delegate = delegate_.lock();
    sharing.showShareSheet(std::move(items), content, shareOptions(), nullptr,
                           delegate ? delegate->shareFeedContainer() : nullptr);
}

void ShareFeed::share(const kit::ShareContent& content, kit::SharePlatform platform, const std::string& markKey,
                      const kit::Value& entryId, int taskId)
{
    const std::weak_ptr<ShareFeed> weak = weak_from_this();
    kit::SocialSharing::shared().share(
        platform, content, shareOptions(),
        [weak, markKey, entryId, taskId](kit::SharePlatform, kit::ShareState state) {
            const auto feed = weak.lock();
            if (feed && state == kit::ShareState::Success)
                feed->sendShareState(markKey, entryId, taskId);
        });
}

void ShareFeed::sendShareState(const std::string& markKey, const kit::Value& entryId, int taskId)
{
    const auto feed = shared_from_this();
    kit::Value action = kit::Value::list();
    action.append(entryId);
    action.append(taskId);
    const ServiceRequest request =
        shareReward_.request(action, [&] { return ActivityUI::getShareRewardGold(entryId, taskId); });
    request.sendReadInBackground(
        &ActivityUI::readShareRewardGold,
        requests_->guard([feed, markKey, token = shareReward_.token()](const ActionAnswer<int>& gold) {
            feed->shareReward_.heard(token, gold.outcome);
            feed->takeReward(markKey, gold);
        }),
        [](const kit::Error&) {});
}

void ShareFeed::takeReward(const std::string& markKey, const ActionAnswer<int>& answer)
{
    // A share whose reward could not be confirmed asks for it again, as the
    // same request, when the user shares to that platform again.
    if (answer.isUnknown())
        ActionRequest::tellUnknown();
    if (!answer.result)
        return;
    if (const int gold = *answer.result; gold != 0) {
        StatusBar::showTipMessageWithStatus(kSharedToast, namedImage(kToastIcon), "+" + std::to_string(gold),
                                            namedImage(kCoinIcon));
    } else {
        StatusBar::showTipMessageWithStatus(kSharedToast, namedImage(kToastIcon));
    }
    ShareMarks::mark(markKey);
}

// --- Praise ---------------------------------------------------------------

ShareFeed::Praise ShareFeed::praise(int row, bool buttonShowsPraised)
{
    if (!list_.hasRow(row))
        return Praise::Nothing;
    const SharkContent entry = SharkContent::initWithShareDictionary(list_.entryAtRow(row));
    praisedRow_ = row;
    if (entry.share_isPra() == 0 && !buttonShowsPraised) {
        list_.setPraiseCount(row, kit::Value(entry.share_pariseNum()).intValue() + 1);
        sendPraise(entry.share_ID());
        return Praise::Sent;
    }
    if (entry.share_isPra() == 1 || buttonShowsPraised) {
        showPraiseAlert(kAlreadyPraisedMessage);
        return Praise::AlreadyPraised;
    }
    return Praise::Nothing;
}

void ShareFeed::sendPraise(const kit::Value& entryId)
{
    requests_->startWaiting();
    const auto feed = shared_from_this();
    const ServiceRequest request =
        praise_.request(entryId, [&entryId] { return ActivityUI::putShareRewardUp(entryId); });
    request.sendReadInBackground(
        &ActivityUI::readPutShareRewardUp,
        requests_->guard(
            [feed, entryId, token = praise_.token()](const ActivityUI::PraiseAnswer& praise) {
                feed->praise_.heard(token, praise.outcome);
                feed->takePraise(entryId, praise);
            }),
        requests_->guard([feed](const kit::Error&) { feed->requests_->stopWaiting(); }));
}

void ShareFeed::takePraise(const kit::Value& entryId, const ActivityUI::PraiseAnswer& answer)
{
    if (const auto& praise = answer.result) {
        list_.markPraised(entryId);
        if (praise->hasBody && praise->status == 0)
            showPraiseAlert(praiseRewardMessage(praise->gold));
    } else if (answer.isUnknown()) {
        ActionRequest::tellUnknown();
    }
    requests_->stopWaiting();
}

void ShareFeed::showPraiseAlert(const std::string& message)
{
    tipAlert_ = kit::AlertView::create(kPraiseAlertTitle, message, weak_from_this(), std::string(kEnoughTitle),
                                       {kShareTitle});
    tipAlert_->show();
}

void ShareFeed::alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex)
{
    if (alert.tag() == NetPrompt::kScreenRequestTag && &alert != tipAlert_.get()) {
        NetPrompt::resetNetAlertNil();
        requests_->startWaiting();
        requestPage();
        return;
    }
    if (&alert == tipAlert_.get() && buttonIndex == kShareButtonIndex)
        alert.dismissWithClickedButtonIndex(buttonIndex, false);
}

void ShareFeed::alertViewDidDismissWithButtonIndex(kit::AlertView& alert, int buttonIndex)
{
    if (&alert == tipAlert_.get() && buttonIndex == kShareButtonIndex)
        openShareSheet(praisedRow_);
}
