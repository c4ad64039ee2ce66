#pragma once

#include "LB_Utilities/PagedList.h"
#include "Wire/QuenmoorUI.h"
#include "Wire/ServiceReply.h"

#include <memory>
#include <optional>
#include <vector>

class GameGroup;

// The task hall's pages of app tasks (QuenmoorUI/GetApps1), taken by the
// paged list's rule: a page is asked for after the last one taken, a reply
// whose "CurPage" is not the page asked for is dropped, and so is a second
// reply for a page taken already (a request sent again after a time-out); a
// task shows once, by its app id, however the service's list moved between
// two pages. A page's tasks are built off the main thread by readPage(), so
// that only filing them is left to the main thread. It has no view: a page
// taken answers its new tasks and its number, which the hall's sections file.
//
// The hall's other request, SpecalMission, counts its time-outs in the same
// row as the pages' (otherRequestTimedOut), and its reply starts the count
// again (otherRequestAnswered).
class TaskHallPages {
public:
    using Groups = std::vector<std::shared_ptr<GameGroup>>;
    using Pages = PagedList<std::shared_ptr<GameGroup>>;
    using Ticket = Pages::Ticket;
    using AfterTimeout = Pages::AfterTimeout;

    // A GetApps1 reply read, its tasks built.
    struct Page {
        QuenmoorUI::AppsPage reply;
        Groups groups;
    };
    // A page taken: its tasks not shown yet, in the reply's order.
    struct Taken {
        Groups groups;
        int page = Pages::kFirstPage;
    };

    TaskHallPages();

    // Reads a reply and builds its tasks; nothing when it is no page.
    static std::optional<Page> readPage(const ServiceReply& reply);
    // The tasks of a page's "Apps", each with its steps.
    static Groups reinitAppAryObjects(const kit::Value& apps);

    // Starts again from page 1; the tasks shown stay until it comes.
    void restart() { pages_.restart(); }
    Ticket requestPage() { return pages_.requestPage(); }
    Ticket again(const Ticket& ticket) { return pages_.again(ticket); }
    AfterTimeout timedOut(const Ticket& ticket) { return pages_.timedOut(ticket); }
    bool failed(const Ticket& ticket) { return pages_.failed(ticket); }
    AfterTimeout otherRequestTimedOut() { return pages_.otherRequestTimedOut(); }
    void otherRequestAnswered() { pages_.otherRequestAnswered(); }

    std::optional<Taken> applyPage(const Ticket& ticket, const Page& page);

    bool isRequesting() const { return pages_.isRequesting(); }
    // Whether a later page is left to ask for.
    bool hasNextPage() const { return pages_.hasNextPage(); }
    // The page asked for next.
    int nextPage() const { return pages_.nextPage(); }
    // "AppOpen" of the last page replied: how task applications are offered.
    int appOpenState() const { return appOpenState_; }

private:
    Pages pages_;
    int appOpenState_ = 0;
};
