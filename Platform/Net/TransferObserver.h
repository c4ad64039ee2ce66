#pragma once

#include "Foundation/Error.h"
#include "Foundation/Value.h"
#include "Net/HTTPURLResponse.h"

// What the network thread reports about one transfer, in order: for each
// final response its head, then its body in pieces; at the end exactly one of
// finished or failed. All calls come on the network thread.
//
// After each pass of the network thread in which a transfer reported
// something, and at once after its last report, the engine calls flush(): an
// observer that gathers events hands them on there, so that a reply read in
// one pass (head, body and end) travels on as one piece.
namespace kit {

class TransferObserver {
public:
    virtual ~TransferObserver() = default;

    virtual void transferReceivedResponse(HTTPURLResponse response) = 0;
    virtual void transferReceivedData(Bytes data) = 0;
    virtual void transferFinished() = 0;
    virtual void transferFailed(Error error) = 0;
    virtual void flush() {}
};

}
