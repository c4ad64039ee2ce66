#pragma once

#include "LB_Utilities/TimeoutRetry.h"
#include "UI/RowChanges.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <utility>
#include <vector>

// The items of a list that the service sends page by page, and the one rule
// by which every paged list of the application asks for pages and takes
// their replies. It has no view: each change answers the row changes to
// make, with item i as row i of section 0 (a screen with rows of its own
// above the items shifts them, kit::RowChanges::shiftedBy).
//
// Asking. requestPage() gives a Ticket for the page after the last one taken
// (page 1 after restart()); the screen sends it and hands the reply back with
// its ticket to apply(). A ticket also carries the key of the last item held
// (`after`), for a service that pages by a cursor ("older than this one").
// Asking again before the reply gives a ticket for the same page: a page is
// taken once.
//
// Taking. apply(ticket, page) answers the row changes, or nothing when the
// reply is stale (its ticket belongs to an earlier restart), a duplicate (its
// page was taken already: a late reply after a resend, a second flick to the
// end) or out of order (not the page expected next, or a "CurPage" that is
// not the page asked for). Page 1 replaces the items; a later page adds, at
// the end, the items whose key is not held yet, so an item never shows twice
// when the list moved down underneath between two pages. An item without a
// key (keyOf gives nothing) cannot be told from another and is always kept.
// The keys held are kept in a set beside the items, so a page costs its own
// items, not the items held; an item's key must not change while it is held.
// requestRefresh() asks page 1 again without losing the pages loaded: its
// new items go on top, the ones held are updated in place, and paging goes
// on where it was.
//
// Time-outs follow the one rule of TimeoutRetry: timedOut(ticket) answers
// SendAgain (then send again(ticket)), GiveUp, or Ignore for a ticket that is
// no longer the request under way. Any reply starts the count again. A
// screen's other request about the list's items (a delete) counts its
// time-outs in the same row, by otherRequestTimedOut(), and where its reply
// starts the count again, says so by otherRequestAnswered().
//
// isRequesting() is true from a request until its page is taken, it fails,
// it is given up, or the list restarts.
//
// Usage, in a screen's model or controller:
//
//     PagedList<kit::Value> list([](const kit::Value& entry) -> std::optional<long long> {
//         return entry["Id"].intValue();
//     });
//     const auto ticket = list.requestPage();            // send ticket.page (and ticket.after)
//     // reply:     if (auto changes = list.apply(ticket, {.items = ..., .maxPage = ...})) table->apply(*changes);
//     // time-out:  if (list.timedOut(ticket) == AfterTimeout::SendAgain) send(list.again(ticket));
//     // failure:   if (list.failed(ticket)) stop the spinner;
//
// Main thread only.
template <typename Item, typename Key = long long>
class PagedList {
public:
    using KeyOf = std::function<std::optional<Key>(const Item&)>;
    static constexpr int kFirstPage = 1;

    enum class Kind {
        Next,    // the page after the last one taken
        Refresh, // page 1 again, merged on top of what is held
    };
    struct Ticket {
        int serial = 0;
        int generation = 0;
        int page = kFirstPage;
        Kind kind = Kind::Next;
        // The key of the last item held when the page was asked for; nothing
        // for page 1 and for a list whose last item has no key.
        std::optional<Key> after = std::nullopt;
    };
    struct Page {
        std::vector<Item> items = {};
        int maxPage = 0;
        // The page the reply says it is; checked against the ticket when given.
        std::optional<int> currentPage = std::nullopt;
    };
    enum class AfterTimeout { Ignore, SendAgain, GiveUp };

    explicit PagedList(KeyOf keyOf) : keyOf_(std::move(keyOf)) {}

    // Starts again from page 1: every ticket given so far is stale. The
    // items stay until page 1 is taken, which replaces them.
    void restart()
    {
        ++generation_;
        nextPage_ = kFirstPage;
        maxPage_ = 0;
        underWay_.reset();
        timeouts_.reset();
    }
    // Starts again from page 1 with no items.
    kit::RowChanges clear()
    {
        restart();
        items_.clear();
        held_.clear();
        return kit::RowChanges::reload();
    }

    Ticket requestPage() { return send(Ticket{.page = nextPage_, .kind = Kind::Next, .after = lastKey()}); }
    // Page 1 again, keeping the pages loaded (before any page was taken this
    // is the same as requestPage()).
    Ticket requestRefresh()
    {
        if (nextPage_ == kFirstPage)
            return requestPage();
        return send(Ticket{.page = kFirstPage, .kind = Kind::Refresh, .after = std::nullopt});
    }
    // The same request sent again (after a time-out).
    Ticket again(const Ticket& ticket)
    {
        return send(Ticket{.page = ticket.page, .kind = ticket.kind, .after = ticket.after});
    }

    std::optional<kit::RowChanges> apply(const Ticket& ticket, Page page)
    {
        timeouts_.reset();
        if (ticket.generation != generation_)
            return std::nullopt;
        if (underWay_ && underWay_->serial == ticket.serial)
            underWay_.reset();
        if (page.currentPage && *page.currentPage != ticket.page)
            return std::nullopt;
        if (ticket.kind == Kind::Refresh) {
            if (ticket.serial <= lastRefresh_)
                return std::nullopt;
            lastRefresh_ = ticket.serial;
            maxPage_ = page.maxPage;
            return refresh(std::move(page.items));
        }
        if (ticket.page != nextPage_)
            return std::nullopt;
        // A resend of this page still under way has nothing left to bring.
        if (underWay_ && underWay_->kind == Kind::Next && underWay_->page == ticket.page)
            underWay_.reset();
        maxPage_ = page.maxPage;
        ++nextPage_;
        if (ticket.page == kFirstPage)
            return replace(std::move(page.items));
        return append(std::move(page.items));
    }

    AfterTimeout timedOut(const Ticket& ticket)
    {
        if (!isUnderWay(ticket))
            return AfterTimeout::Ignore;
        if (timeouts_.shouldRetryAfterTimeout())
            return AfterTimeout::SendAgain;
        underWay_.reset();
        return AfterTimeout::GiveUp;
    }
    // A request of the screen other than a page timed out: SendAgain or
    // GiveUp, counted together with the pages' time-outs.
    AfterTimeout otherRequestTimedOut()
    {
        return timeouts_.shouldRetryAfterTimeout() ? AfterTimeout::SendAgain : AfterTimeout::GiveUp;
    }
    // That other request was answered: the next time-out is the first of a
    // new row, as after a page's reply.
    void otherRequestAnswered() { timeouts_.reset(); }
    // The request ended without a page (refused, failed, unreadable): true
    // when it was the request under way, which ends now.
    bool failed(const Ticket& ticket)
    {
        if (!isUnderWay(ticket))
            return false;
        timeouts_.reset();
        underWay_.reset();
        return true;
    }

    bool isRequesting() const { return underWay_.has_value(); }
    // Whether the end of the list may ask for another page: it holds items
    // and the last page taken was not the last one.
    bool hasNextPage() const { return !items_.empty() && nextPage_ <= maxPage_; }
    // The page requestPage() asks for.
    int nextPage() const { return nextPage_; }
    // "MaxPage" of the last page taken.
    int maxPage() const { return maxPage_; }
    // Whether a page has been taken since the last restart.
    bool hasTakenPage() const { return nextPage_ > kFirstPage; }

    const std::vector<Item>& items() const { return items_; }
    int size() const { return static_cast<int>(items_.size()); }
    bool isEmpty() const { return items_.empty(); }
    // The item at `index`; nullptr outside the list.
    const Item* at(int index) const { return inRange(index) ? &items_[std::size_t(index)] : nullptr; }
    Item* at(int index) { return inRange(index) ? &items_[std::size_t(index)] : nullptr; }
    std::optional<int> indexOf(Key key) const
    {
        if (!held_.contains(key))
            return std::nullopt;
        for (std::size_t index = 0; index < items_.size(); ++index) {
            if (keyOf_(items_[index]) == key)
                return static_cast<int>(index);
        }
        return std::nullopt;
    }

    // An item the user has just made (a question, a reply) goes on top. An
    // item of the same key already held moves there.
    kit::RowChanges insertFront(Item item)
    {
        kit::RowChanges changes;
        if (const auto key = keyOf_(item)) {
            if (const auto held = indexOf(*key))
                changes = remove(*key).value_or(kit::RowChanges{});
        }
        takeKey(held_, item);
        items_.insert(items_.begin(), std::move(item));
        changes.insertions.push_back(row(0));
        return changes;
    }
    // Takes the item of `key` out; nothing when it is not held.
    std::optional<kit::RowChanges> remove(Key key)
    {
        const auto index = indexOf(key);
        if (!index)
            return std::nullopt;
        items_.erase(items_.begin() + *index);
        held_.erase(key);
        return kit::RowChanges{.deletions = {row(*index)}};
    }

private:
    static kit::IndexPath row(int index) { return kit::IndexPath::indexPathForRowInSection(index, 0); }
    bool inRange(int index) const { return index >= 0 && index < size(); }

    Ticket send(Ticket ticket)
    {
        ticket.serial = ++lastSerial_;
        ticket.generation = generation_;
        underWay_ = ticket;
        return ticket;
    }
    bool isUnderWay(const Ticket& ticket) const
    {
        return underWay_ && underWay_->serial == ticket.serial && ticket.generation == generation_;
    }
    std::optional<Key> lastKey() const
    {
        if (nextPage_ == kFirstPage || items_.empty())
            return std::nullopt;
        return keyOf_(items_.back());
    }

    kit::RowChanges replace(std::vector<Item> items)
    {
        items_.clear();
        held_.clear();
        for (Item& item : items) {
            if (takeKey(held_, item))
                items_.push_back(std::move(item));
        }
        return kit::RowChanges::reload();
    }
    kit::RowChanges append(std::vector<Item> items)
    {
        kit::RowChanges changes;
        for (Item& item : items) {
            if (!takeKey(held_, item))
                continue;
            changes.insertions.push_back(row(size()));
            items_.push_back(std::move(item));
        }
        return changes;
    }
    kit::RowChanges refresh(std::vector<Item> items)
    {
        std::set<Key> seen;
        std::vector<Item> fresh;
        kit::RowChanges changes;
        for (Item& item : items) {
            if (!takeKey(seen, item))
                continue;
            const auto key = keyOf_(item);
            const auto held = key ? indexOf(*key) : std::nullopt;
            if (held) {
                items_[std::size_t(*held)] = std::move(item);
                changes.reloads.push_back(row(*held));
            } else {
                takeKey(held_, item);
                fresh.push_back(std::move(item));
            }
        }
        for (std::size_t index = 0; index < fresh.size(); ++index)
            changes.insertions.push_back(row(static_cast<int>(index)));
        items_.insert(items_.begin(), std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
        return changes;
    }

    // Notes the item's key; false when it was noted already.
    bool takeKey(std::set<Key>& held, const Item& item) const
    {
        const auto key = keyOf_(item);
        return !key || held.insert(*key).second;
    }

    KeyOf keyOf_;
    std::vector<Item> items_;
    // The keys of the items held.
    std::set<Key> held_;
    int generation_ = 0;
    int lastSerial_ = 0;
    // The serial of the last refresh taken: an earlier one brings nothing new.
    int lastRefresh_ = 0;
    int nextPage_ = kFirstPage;
    int maxPage_ = 0;
    std::optional<Ticket> underWay_;
    TimeoutRetry timeouts_;
};
