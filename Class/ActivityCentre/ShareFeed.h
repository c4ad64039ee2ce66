#pragma once

#include "ActivityCentre/ShareFeedDelegate.h"
#include "ActivityCentre/ShareList.h"
#include "ActivityCentre/ShareTableView.h"
#include "Presentation/PagedFeed.h"
#include "Presentation/ScreenRequests.h"
#include "Services/ShareContent.h"
#include "Services/SocialSharing.h"
#include "UI/ViewController.h"
#include "Wire/ActionRequest.h"
#include "Wire/ActivityUI.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// Loads the share-to-earn entries from ActivityUI/GetShareReward and decides
// what the list that draws them does: which page to ask for, what a reply,
// a refusal or a time-out changes, what a praise or a share asks of the
// service and what its answer shows. The pages go through ShareList and
// their requests through PagedFeed, so a reply counts only for the request
// under way. A page request shows the shared loading animation while no
// entry is in; time-outs follow TimeoutRetry, and a page given up shows the
// network alert, whose button asks again with the animation. A
// transport error ends what shows at once; its time-out still decides.
//
// Share opens the sharing client's sheet with the entry's platforms
// (ShareSheetBuilder); a share the client reports as done asks the service
// for its reward, tells the screen what it earned and marks the platform on
// the device (ShareMarks). Praise shows at once and asks the service, with
// the loading animation until that praise's own answer, whatever the list's
// pages or the screen's other lists do meanwhile; the service may answer
// with the beans it paid. A second praise is told to the screen
// instead, which offers the share sheet of the row praised last
// (praisedRow()). The service decides every reward; each write is sent again
// as it was (ActionRequest) until the service answers: after a reply that
// could not be read the screen is told so, and the same share or praise goes
// again under the same token. Such a praise is taken back off its row (its
// button shows the count and image of before the tap), so that the user can
// tap it again; a praise refused or accepted stays shown. Beyond the paged
// driver's network alert the feed shows no alert or toast itself: what the
// user is to see of a share or praise goes to the screen (Told), in the
// order it happened.
//
// The feed is made with the list it drives and the screen the list is on,
// over which the share sheet shows, and asks for page 1 at once. It gives
// the list what it draws and hears the list's rests and praise taps; a
// share tap reaches it through the screen (openShareSheet()).
//
// Every request goes through the screen's ScreenRequests: once the screen
// has left, a reply or time-out changes nothing and shows nothing, and a
// page asked for meanwhile waits; resume() sends again, when the screen is
// back, the page request the leave cut off. The screen's controller owns
// the feed; the feed holds the list and the screen weakly, and a request's
// blocks keep the feed until the reply. Main thread only.
class ShareFeed : public std::enable_shared_from_this<ShareFeed> {
public:
    // The sharing client's authorisation view style.
    static constexpr int kAuthViewStyle = 2;

    // What a tap on a row's praise button came to.
    enum class Praise {
        // The entry counts one praise more, shown at once; the service is asked.
        Sent,
        // The screen is told the entry was praised before.
        AlreadyPraised,
        // The entry is neither praised nor open to a praise.
        Nothing,
    };

    // What the feed tells the screen, which shows it to the user. A block
    // left empty is not told.
    struct Told {
        // A share was rewarded with `gold` beans; 0 when it earned none.
        std::function<void(int gold)> shareRewarded;
        // A praise was tapped on an entry praised before.
        std::function<void()> alreadyPraised;
        // The service paid `gold` beans for a praise.
        std::function<void(int gold)> praiseRewarded;
        // The answer to a share's reward or a praise could not be read.
        std::function<void()> answerUnknown;
    };

    static std::shared_ptr<ShareFeed> create(const std::shared_ptr<ShareTableView>& table,
                                             std::shared_ptr<ScreenRequests> requests,
                                             std::weak_ptr<kit::ViewController> screen, Told told);
    ShareFeed(std::weak_ptr<ShareTableView> table, std::shared_ptr<ScreenRequests> requests,
              std::weak_ptr<kit::ViewController> screen, Told told);

    // Starts again from page 1 and asks for it; the rows stay until it comes.
    void loadFromFirstPage();
    // Asks for the next page.
    void requestPage();
    // The screen is back: the page request its leave cut off goes again.
    void resume();
    // A list without entries and without a page request under way loads
    // again when its page is chosen.
    bool needsLoadWhenChosen() const { return list().isEmpty() && !list().isRequesting(); }

    // Opens the share sheet of the entry of `row`; nothing past the end.
    void openShareSheet(int row);
    // The praise button of `row` was tapped; `buttonShowsPraised` is what it
    // showed. A praise sent shows on the button at once.
    Praise praise(int row, bool buttonShowsPraised);

    const ShareList& list() const { return pages_->list(); }
    // The row whose praise button was tapped last.
    int praisedRow() const { return praisedRow_; }

private:
    using Pages = PagedFeed<ShareList, ActivityUI::SharePage>;

    Pages::Owner pagesOwner();
    void startedRequest();
    void endedRequest();
    void share(const kit::ShareContent& content, kit::SharePlatform platform, const std::string& markKey,
               const kit::Value& entryId, int taskId);
    void sendShareState(const std::string& markKey, const kit::Value& entryId, int taskId);
    void takeReward(const std::string& markKey, const ActionAnswer<int>& answer);
    void sendPraise(const kit::Value& entryId, const kit::Value& countBefore);
    void takePraise(const kit::Value& entryId, const kit::Value& countBefore, const ActivityUI::PraiseAnswer& answer);
    void takeBackPraise(const kit::Value& entryId, const kit::Value& countBefore);
    void tellUnknown() const;

    std::weak_ptr<ShareTableView> table_;
    std::weak_ptr<kit::ViewController> screen_;
    std::shared_ptr<ScreenRequests> requests_;
    std::shared_ptr<Pages> pages_;
    Told told_;
    int praisedRow_ = 0;
    // A share's reward and a praise, each sent again as it was until the
    // service answers.
    ActionRequest shareReward_;
    ActionRequest praise_;
};
