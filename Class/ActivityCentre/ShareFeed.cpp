/*
 * Connects the share-to-earn list to its paged requests and to the service writes for shares and
 * praises. create() builds the paged driver from pagesOwner(), gives the table the shared list and
 * its paging blocks, and asks for page 1. The driver's request start, row changes and end go to
 * the table. Share rewards and praises go through their ActionRequest members, whose token each
 * reply hands back through heard(). What the user should see is passed to the screen through
 * told_. The table's and driver's blocks hold the feed weakly; the write replies hold it strongly
 * until they arrive.
 */
#include "ActivityCentre/ShareFeed.h"

#include "ActivityCentre/ShareMarks.h"
#include "ActivityCentre/ShareSheetBuilder.h"
#include "ActivityCentre/SharkContent.h"
#include "Foundation/Error.h"
#include "Presentation/LoadingClaim.h"
#include "UI/ViewController.h"

#include <vector>

namespace {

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

}

std::shared_ptr<ShareFeed> ShareFeed::create(const std::shared_ptr<ShareTableView>& table,
                                             std::shared_ptr<ScreenRequests> requests,
                                             std::weak_ptr<kit::ViewController> screen, Told told)
{
    auto feed = std::make_shared<ShareFeed>(table, std::move(requests), std::move(screen), std::move(told));
    // The driver is made only after the feed exists, because pagesOwner() needs weak_from_this(),
    // which is still empty inside the constructor.
    feed->pages_ = Pages::create(feed->requests_, feed->pagesOwner());
    table->setList(feed->pages_->sharedList());
    // The table's blocks hold the feed weakly, so the table never keeps alive the feed that drives
    // it.
    const std::weak_ptr<ShareFeed> weak = feed;
    table->setPaging({
        .askNextPage = Pages::calling(weak, &ShareFeed::requestPage),
        .praise =
            [weak](int row, bool buttonShowsPraised) {
                const auto alive = weak.lock();
                // The button turns to praised only when a praise was actually sent; AlreadyPraised
                // and Nothing leave it as it is.
                if (!alive || alive->praise(row, buttonShowsPraised) != Praise::Sent)
                    return;
                if (const auto shown = alive->table_.lock())
                    shown->showPraised(row);
            },
    });
    feed->loadFromFirstPage();
    return feed;
}

ShareFeed::ShareFeed(std::weak_ptr<ShareTableView> table, std::shared_ptr<ScreenRequests> requests,
                     std::weak_ptr<kit::ViewController> screen, Told told)
    : table_(std::move(table)), screen_(std::move(screen)), requests_(std::move(requests)), told_(std::move(told))
{
}

// --- Pages ----------------------------------------------------------------

ShareFeed::Pages::Owner ShareFeed::pagesOwner()
{
    const std::weak_ptr<ShareFeed> weak = weak_from_this();
    return {
        .request = [](const ShareList::Ticket& ticket) { return ActivityUI::getShareReward(ticket.page); },
        .read = &ActivityUI::readShareReward,
        .sending =
            [weak] {
                if (const auto feed = weak.lock())
                    feed->startedRequest();
            },
        .changedRows =
            [weak](const kit::RowChanges& changes) {
                const auto feed = weak.lock();
                // When either the feed or the table is gone, the row changes are dropped.
                if (const auto table = feed ? feed->table_.lock() : nullptr)
                    table->shareFeedChangedRows(changes);
            },
        .ended =
            [weak](Pages::Ending) {
                if (const auto feed = weak.lock())
                    feed->endedRequest();
            },
        .askAgain =
            [weak] {
                if (const auto feed = weak.lock()) {
                    // The alert's button shows the loading animation first, then asks for the page
                    // again.
                    feed->pages_->showLoading();
                    feed->requestPage();
                }
            },
        .onTransportError = Pages::OnTransportError::EndShowing,
        .onGiveUp = Pages::OnGiveUp::ShowAlert,
    };
}

void ShareFeed::loadFromFirstPage()
{
    // restart() keeps the rows on screen; they are replaced only when page 1's reply arrives.
    pages_->list().restart();
    requestPage();
}

void ShareFeed::requestPage()
{
    pages_->send(pages_->list().requestPage());
}

void ShareFeed::resume()
{
    pages_->resume();
}

void ShareFeed::startedRequest()
{
    if (const auto table = table_.lock())
        table->shareFeedStartedRequest();
    // The loading animation shows only while no entry is in the list.
    if (list().isEmpty())
        pages_->showLoading();
}

void ShareFeed::endedRequest()
{
    if (const auto table = table_.lock())
        table->shareFeedEndedRequest();
}

// --- Sharing --------------------------------------------------------------

void ShareFeed::openShareSheet(int row)
{
    // A row past the end opens nothing.
    if (!pages_->list().hasRow(row))
        return;
    const SharkContent entry = SharkContent::initWithShareDictionary(pages_->list().entryAtRow(row));
    const kit::ShareContent content = ShareSheetBuilder::content(entry);
    auto& sharing = kit::SocialSharing::shared();
    sharing.setSingleSignOnEnabled(true);

    std::vector<kit::SocialSharing::SheetItem> items;
    const std::weak_ptr<ShareFeed> weak = weak_from_this();
    for (const auto& item : ShareSheetBuilder::items(entry)) {
        // Each item captures the content, the platform item and the entry id by value, so a later
        // tap does not depend on the list as it is then.
        items.push_back({item.platform, item.title, item.iconName, [weak, content, item, entryId = entry.share_ID()] {
                             if (const auto feed = weak.lock())
                                 feed->share(content, item.platform, item.markKey, entryId, item.taskId);
                         }});
    }
    // Once the screen has gone, lock() yields null and the sheet gets no screen to show over.
    sharing.showShareSheet(std::move(items), content, shareOptions(), nullptr, screen_.lock());
}

void ShareFeed::share(const kit::ShareContent& content, kit::SharePlatform platform, const std::string& markKey,
                      const kit::Value& entryId, int taskId)
{
    const std::weak_ptr<ShareFeed> weak = weak_from_this();
    kit::SocialSharing::shared().share(
        platform, content, shareOptions(),
        [weak, markKey, entryId, taskId](kit::SharePlatform, kit::ShareState state) {
            const auto feed = weak.lock();
            // Only a share the client reports as Success asks for its reward; any other state does
            // nothing.
            if (feed && state == kit::ShareState::Success)
                feed->sendShareState(markKey, entryId, taskId);
        });
}

void ShareFeed::sendShareState(const std::string& markKey, const kit::Value& entryId, int taskId)
{
    // The reply block holds the feed strongly, so the feed lives until that reply arrives.
    const auto feed = shared_from_this();
    // The action, entry id then task id, is what shareReward_ is given along with the block that
    // builds the request.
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
        tellUnknown();
    // With no result, nothing more is told; an unknown answer has already been reported above.
    if (!answer.result)
        return;
    if (told_.shareRewarded)
        told_.shareRewarded(*answer.result);
    // The platform is marked on the device only after a reward result arrives, after the screen
    // has been told.
    ShareMarks::mark(markKey);
}

// --- Praise ---------------------------------------------------------------

ShareFeed::Praise ShareFeed::praise(int row, bool buttonShowsPraised)
{
    if (!pages_->list().hasRow(row))
        return Praise::Nothing;
    const SharkContent entry = SharkContent::initWithShareDictionary(pages_->list().entryAtRow(row));
    // Recorded for every tap on an existing row, even a repeat praise, so the screen can open that
    // row's share sheet.
    praisedRow_ = row;
    // Example: PraiseNum "4" with IsPra 0 becomes "5" at once, and "4" is kept so the praise can
    // be taken back.
    if (entry.share_isPra() == 0 && !buttonShowsPraised) {
        const kit::Value countBefore = pages_->list().entryAtRow(row)["PraiseNum"];
        pages_->list().setPraiseCount(row, kit::Value(entry.share_pariseNum()).intValue() + 1);
        sendPraise(entry.share_ID(), countBefore);
        return Praise::Sent;
    }
    // Either the service's flag or the button's own image counts as already praised.
    if (entry.share_isPra() == 1 || buttonShowsPraised) {
        if (told_.alreadyPraised)
            told_.alreadyPraised();
        return Praise::AlreadyPraised;
    }
    return Praise::Nothing;
}

// Each praise shows the loading animation until its own answer or failure.
void ShareFeed::sendPraise(const kit::Value& entryId, const kit::Value& countBefore)
{
    // The one claim is shared by the reply and error blocks; whichever runs lets it go.
    const auto loading = std::make_shared<LoadingClaim>(requests_->claimLoading());
    const auto feed = shared_from_this();
    const ServiceRequest request =
        praise_.request(entryId, [&entryId] { return ActivityUI::putShareRewardUp(entryId); });
    request.sendReadInBackground(
        &ActivityUI::readPutShareRewardUp,
        requests_->guard(
            [feed, entryId, countBefore, loading, token = praise_.token()](const ActivityUI::PraiseAnswer& praise) {
                feed->praise_.heard(token, praise.outcome);
                feed->takePraise(entryId, countBefore, praise);
                loading->letGo();
            }),
        requests_->guard([loading](const kit::Error&) { loading->letGo(); }));
}

void ShareFeed::takePraise(const kit::Value& entryId, const kit::Value& countBefore,
                           const ActivityUI::PraiseAnswer& answer)
{
    if (const auto& praise = answer.result) {
        // An accepted praise marks the entry praised; the raised count stays.
        pages_->list().markPraised(entryId);
        // The screen is told about beans only for a reply with a body and status 0.
        if (praise->hasBody && praise->status == 0 && told_.praiseRewarded)
            told_.praiseRewarded(praise->gold);
    } else if (answer.isUnknown()) {
        // An unreadable answer restores the earlier count; a refusal, which has no result but is
        // not unknown, leaves the praise shown.
        takeBackPraise(entryId, countBefore);
        tellUnknown();
    }
}

void ShareFeed::tellUnknown() const
{
    if (told_.answerUnknown)
        told_.answerUnknown();
}

void ShareFeed::takeBackPraise(const kit::Value& entryId, const kit::Value& countBefore)
{
    // Yields nothing when the entry is gone or the service has already marked it praised.
    const auto changes = pages_->list().takeBackPraise(entryId, countBefore);
    const auto table = table_.lock();
    if (changes && table)
        table->shareFeedChangedRows(*changes);
}
