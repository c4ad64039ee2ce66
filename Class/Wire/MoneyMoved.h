#pragma once

#include "Foundation/NotificationCenter.h"
#include "Wire/ServiceReply.h"

#include <cstdint>
#include <optional>
#include <string_view>

// The one word the wire gives when a reply of the web service says that the
// user's money moved, so that whatever shows it is read again: the account
// tab's head row, the prize tab's balance and the prizes' stock, the records.
// Every reply of a request sent through ServiceRequest is parsed once, on a
// background queue; what it tells of money is read there from that parse
// (readReply) and posted on the main thread just before the block of the
// screen that sent it runs:
//
// - A reply that carries the balance (the prize list's and the profile's
//   "Bean", the exchange forms' "Residue") tells it.
// - A paid order says that the beans moved and the orders changed: the
//   balance, the prizes' stock and the records are read again. The order's
//   payment, which reads its reply, posts it once per order (post()); its
//   own "Bean" is not taken: the service answers every send of an order's
//   token with the first outcome, so a resent order's reply tells the
//   balance of that time.
// - A write that earned or spent beans without telling the balance (a
//   nickname, an avatar, a game, a comment, a share, a sign-in) says only
//   that the beans moved.
// - A delivery reaches the client only as the operator's push "fh",
//   whatever state the application is in when it arrives (noticePush): it
//   says that the orders changed, so the records shown read them again.
//
// Every change goes first to the one owner of the balance (BeanBalance),
// which stores a balance told and asks the service once when beans moved
// without one; then kNotification goes out, and whatever shows the balance
// shows the stored one. Replies can arrive in another order than their
// requests went out (a request timed out and sent again, a late reply of a
// request given up), and their reads on the background queue can end in
// another order again: a change carries the number of the request that told
// it, so that the owner keeps the one told by the latest request.
//
// The notification kNotification carries the change in its user information
// (read back with changeOf). post() and noticePush(): main thread only;
// readReply() from any thread.
class MoneyMoved {
public:
    static constexpr const char* kNotification = "MoneyMoved";

    struct Change {
        // The balance the reply told; nothing when it told none.
        std::optional<long long> balance;
        // Beans moved by a write whose reply did not tell the balance.
        bool beansMoved = false;
        // An order was placed or changed.
        bool ordersChanged = false;
        // The number ServiceRequest gave the request that told it (a later
        // request has a higher one); 0 for a push.
        std::uint64_t requestNumber = 0;

        bool operator==(const Change&) const = default;
    };

    // What a reply of `module`'s `method` says moved; nothing when nothing did.
    static std::optional<Change> readReply(std::string_view module, std::string_view method, const ServiceReply& reply);
    // Reads a push's payload and posts the change it tells, if any.
    static void noticePush(const kit::Value& payload);
    static void post(const Change& change);
    static Change changeOf(const kit::Notification& notification);
};
