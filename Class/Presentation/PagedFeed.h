#pragma once

#include "Base/AsynURLConnection.h"
#include "Foundation/Dispatch.h"
#include "Foundation/Error.h"
#include "Presentation/NetPrompt.h"
#include "Presentation/ScreenRequests.h"
#include "UI/AlertView.h"
#include "Wire/ServiceReply.h"
#include "Wire/ServiceRequest.h"

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// The one driver of every paged list: the page requests of one list of a
// screen, from the send to their end, by the one rule every list follows; the
// screen's controller (or the feed beside it) owns it and keeps only what its
// own list adds (what a page request shows, its footers, placeholders, where
// a tap leads). The list model is held here (a PagedList, or a model
// around one, with its Ticket, applyPage(), failed(), timedOut() and
// again()); the feed reaches it through list().
//
// A ticket's request goes through the screen's ScreenRequests: once the
// screen has left, a reply or failure changes nothing, and a page asked for
// meanwhile waits; resume() sends again, when the screen is back, the page
// request the leave cut off. A reply is read off the main thread by the
// owner's reader; a page the list takes tells the owner the rows to change,
// and any end of the request under way (a page, a refusal, an unreadable
// reply, a give-up) tells it the request ended. A reply the list drops as
// stale, duplicate or out of order changes nothing, unless it ended the
// request under way.
//
// Time-outs (the client's code 300, which also follows every transport
// error) follow the list's retry rule: sent again, or given up. What a
// transport error does before its time-out is the owner's choice. A list
// that gives up for want of the network shows the shared network alert, or
// gives up without a word, by the owner's choice; either way it waits for
// the alert's "点击刷新" (NetPrompt), which asks again through the owner,
// so that one tap after an outage brings back every list that gave up in
// it. A page request sent meanwhile (a pull, a reload) ends the wait. The
// alert a driver showed goes with it: when the driver goes while its alert
// is up, the alert is taken away and the shared alert is free again, so that
// its button never reaches a list that is gone.
//
// The feed owns this object and hears from it through the blocks it gave,
// which should hold the feed weakly; a request's blocks keep this object
// until the reply. Main thread only.
template <class List, class Page>
class PagedFeed : public kit::AlertViewDelegate, public std::enable_shared_from_this<PagedFeed<List, Page>> {
public:
    using Ticket = typename List::Ticket;
    using AfterTimeout = typename List::AfterTimeout;
    using Changes =
        typename std::invoke_result_t<decltype(&List::applyPage), List&, const Ticket&, const Page&>::value_type;

    // How the request under way ended.
    enum class Ending {
        Taken,       // its page came and was taken
        WithoutPage, // refused, unreadable, or dropped without a page
        GaveUp,      // for want of the network: it waits for the alert's button
    };
    // What a transport error does before its time-out.
    enum class OnTransportError {
        // Nothing: the time-out that follows decides.
        AwaitTimeOut,
        // The owner hears the end (Ending::WithoutPage), while the request
        // stays under way and its time-out still decides.
        EndShowing,
        // The request gives up at once; its time-out changes nothing.
        GiveUp,
    };
    // Whether a give-up shows the network alert or waits for it silently.
    enum class OnGiveUp { ShowAlert, WaitForAlert };

    // Reads a reply into a page, off the main thread; nothing when the reply
    // is no page (refused, unreadable). It reads the reply alone, or the
    // reply with the ticket it answers, for a list whose pages read by what
    // was asked (a first page that holds more than the pages after it).
    class Reader {
    public:
        template <class Read>
            requires std::is_invocable_r_v<std::optional<Page>, const Read&, const ServiceReply&, const Ticket&>
        Reader(Read read) : read_(std::move(read))
        {
        }
        template <class Read>
            requires std::is_invocable_r_v<std::optional<Page>, const Read&, const ServiceReply&> &&
                     (!std::is_invocable_v<const Read&, const ServiceReply&, const Ticket&>)
        Reader(Read read)
            : read_([read = std::move(read)](const ServiceReply& reply, const Ticket&) { return read(reply); })
        {
        }

        std::optional<Page> operator()(const ServiceReply& reply, const Ticket& ticket) const
        {
            return read_(reply, ticket);
        }

    private:
        std::function<std::optional<Page>(const ServiceReply&, const Ticket&)> read_;
    };

    struct Owner {
        // The wire request of a ticket.
        std::function<ServiceRequest(const Ticket&)> request;
        Reader read;
        // A page request goes out (asked for, sent again or resumed).
        std::function<void()> sending = [] {};
        // The rows to change after a page was taken.
        std::function<void(const Changes&)> changedRows = [](const Changes&) {};
        // The request under way ended.
        std::function<void(Ending)> ended = [](Ending) {};
        // The alert's button after a give-up: the owner asks again.
        std::function<void()> askAgain = [] {};
        OnTransportError onTransportError = OnTransportError::AwaitTimeOut;
        OnGiveUp onGiveUp = OnGiveUp::WaitForAlert;
        // The tag the network alert's button carries back for this list.
        int alertTag = NetPrompt::kScreenRequestTag;
    };

    // An owner's block that calls `method` of `target` while it lives, for the
    // owner to hand over without keeping itself alive.
    template <class Target, class... Arguments>
    static std::function<void(Arguments...)> calling(std::weak_ptr<Target> target,
                                                     void (Target::*method)(Arguments...))
    {
        return [target = std::move(target), method](Arguments... arguments) {
            if (const auto owner = target.lock())
                ((*owner).*method)(std::forward<Arguments>(arguments)...);
        };
    }

    static std::shared_ptr<PagedFeed> create(std::shared_ptr<ScreenRequests> requests, Owner owner)
    {
        return std::make_shared<PagedFeed>(std::move(requests), std::move(owner));
    }
    PagedFeed(std::shared_ptr<ScreenRequests> requests, Owner owner)
        : requests_(std::move(requests)), owner_(std::move(owner))
    {
    }
    ~PagedFeed() override
    {
        if (shownAlert_.expired())
            return;
        kit::dispatch::main([alert = shownAlert_] {
            const auto shown = alert.lock();
            if (!shown)
                return;
            shown->setDelegate({});
            if (NetPrompt::isInit() && NetPrompt::showNetAlert() == shown)
                NetPrompt::resetNetAlertNil();
            shown->dismissWithClickedButtonIndex(0, false);
        });
    }

    List& list() { return list_; }
    const List& list() const { return list_; }
    // The list, for a view that draws it and holds it weakly: it lives as
    // long as this driver.
    std::shared_ptr<const List> sharedList() const { return {this->shared_from_this(), &list_}; }
    ScreenRequests& requests() const { return *requests_; }

    // Shows the shared loading animation for this list until the request
    // under way ends (nothing once the screen has left).
    void showLoading() { loading_ = requests_->claimLoading(); }

    // Sends the request of `ticket` (while the screen is away, it waits for
    // resume()).
    void send(const Ticket& ticket)
    {
        lastSent_ = ticket;
        waitsForAlert_ = false;
        owner_.sending();
        if (!requests_->isOpen())
            return;
        const auto feed = this->shared_from_this();
        owner_.request(ticket).sendReadInBackground(
            [read = owner_.read, ticket](const ServiceReply& reply) { return read(reply, ticket); },
            requests_->guard([feed, ticket](const std::optional<Page>& page) { feed->take(ticket, page); }),
            requests_->guard([feed, ticket](const kit::Error& error) { feed->fail(ticket, error); }));
    }
    // The screen is back: the page request its leave cut off goes again.
    void resume()
    {
        if (list_.isRequesting() && lastSent_)
            send(list_.again(*lastSent_));
    }

    // AlertViewDelegate: the network alert's button.
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int) override
    {
        if (alert.tag() != owner_.alertTag)
            return;
        shownAlert_.reset();
        NetPrompt::resetNetAlertNil();
        if (std::exchange(waitsForAlert_, false))
            owner_.askAgain();
    }

private:
    void take(const Ticket& ticket, const std::optional<Page>& page)
    {
        if (!page) {
            if (list_.failed(ticket))
                end(Ending::WithoutPage);
            return;
        }
        const auto changes = list_.applyPage(ticket, *page);
        if (changes)
            owner_.changedRows(*changes);
        if (changes || !list_.isRequesting())
            end(changes ? Ending::Taken : Ending::WithoutPage);
    }

    void end(Ending ending)
    {
        loading_.letGo();
        owner_.ended(ending);
    }

    void fail(const Ticket& ticket, const kit::Error& error)
    {
        if (!AsynURLConnection::isTimeout(error)) {
            failInTransport(ticket);
            return;
        }
        switch (list_.timedOut(ticket)) {
        case AfterTimeout::Ignore:
            return;
        case AfterTimeout::SendAgain:
            send(list_.again(ticket));
            return;
        case AfterTimeout::GiveUp:
            giveUp();
            return;
        }
    }

    void failInTransport(const Ticket& ticket)
    {
        switch (owner_.onTransportError) {
        case OnTransportError::AwaitTimeOut:
            return;
        case OnTransportError::EndShowing:
            end(Ending::WithoutPage);
            return;
        case OnTransportError::GiveUp:
            if (list_.failed(ticket))
                giveUp();
            return;
        }
    }

    void giveUp()
    {
        waitsForAlert_ = true;
        end(Ending::GaveUp);
        const std::weak_ptr<kit::AlertViewDelegate> self = this->weak_from_this();
        if (owner_.onGiveUp == OnGiveUp::WaitForAlert) {
            NetPrompt::waitForButton(self, owner_.alertTag);
            return;
        }
        if (NetPrompt::showUnlessShowing(self, owner_.alertTag))
            shownAlert_ = NetPrompt::showNetAlert();
    }

    std::shared_ptr<ScreenRequests> requests_;
    Owner owner_;
    List list_;
    LoadingClaim loading_;
    // The page request sent last, to send again when the screen is back.
    std::optional<Ticket> lastSent_;
    // The last page request gave up and waits for the alert's button.
    bool waitsForAlert_ = false;
    // The network alert this list showed, while it shows.
    std::weak_ptr<kit::AlertView> shownAlert_;
};
