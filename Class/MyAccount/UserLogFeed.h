#pragma once

#include "MyAccount/UserLogList.h"
#include "MyAccount/UserLogTable.h"
#include "Presentation/PagedFeed.h"
#include "Presentation/ScreenRequests.h"
#include "Wire/MyCenterUI.h"

#include <memory>

// The pages of one list of the income and expense log (all, income or
// spending), asked of MyCenterUI/GetUserLog through the screen's PagedFeed
// and kept in a UserLogList; the list's table draws that list and reports a
// flick that came to rest at its end.
//
// The first request of a load shows the shared loading animation, a further
// page the table's footer; both show until the request ends, whatever way.
// A transport error changes nothing, the time-out that follows it decides.
// An empty log shows the placeholder once. Resting at the end of the list
// after a flick asks for the next page while pages remain. Time-outs follow
// the paged list's rule: two resends, then the shared network alert (unless
// another screen's shows), whose button asks again with the loading
// animation; the alert goes with the list when the screen goes.
//
// The income and expense screen owns its three feeds and the requests they
// share; its pop ends them (endRequests): a later reply changes nothing,
// shows no alert, and the loading animation the list started stops. The feed
// gives its table the list to draw and tells it what to change through a
// back reference. Main thread only.
class UserLogFeed : public std::enable_shared_from_this<UserLogFeed> {
public:
    static std::shared_ptr<UserLogFeed> create(MyCenterUI::LogKind kind, std::shared_ptr<ScreenRequests> requests,
                                               std::weak_ptr<UserLogTable> table);
    UserLogFeed(MyCenterUI::LogKind kind, std::weak_ptr<UserLogTable> table);

    MyCenterUI::LogKind kind() const { return kind_; }
    const UserLogList& list() const { return pages_->list(); }
    bool isRequesting() const { return list().isRequesting(); }

    // Starts a load from the first page, with the loading animation.
    void initObjects();
    // Sends GetUserLog for the page the list asks for next.
    void requestToGetUserLog();
    // A flick came to rest at the end of the list: asks for the next page
    // while one remains.
    UserLogTable::NextPage restedAtEnd();
    // The screen left: replies under way change nothing from now on.
    void endRequests();

private:
    using Pages = PagedFeed<UserLogList, MyCenterUI::LogPage>;

    Pages::Owner pagesOwner();
    void showChangedRows(const kit::RowChanges& changes);
    void pageRequestEnded(Pages::Ending ending);
    void askAgainAfterAlert();
    void hideFooter();

    MyCenterUI::LogKind kind_;
    std::weak_ptr<UserLogTable> table_;
    std::shared_ptr<Pages> pages_;
    bool isFirst_ = false;
};
