#pragma once

#include "Foundation/Error.h"
#include "Foundation/Value.h"
#include "Net/HTTPURLResponse.h"

// What the network thread reports about one transfer, in order: for each
// final response its head, then its body in pieces; at the end exactly one of
// finished or failed. All calls come on the network thread.
namespace kit {

class TransferObserver {
public:
    virtual ~TransferObserver() = default;

    virtual void transferReceivedResponse(HTTPURLResponse response) = 0;
    virtual void transferReceivedData(Bytes data) = 0;
    virtual void transferFinished() = 0;
    virtual void transferFailed(Error error) = 0;
};

}
