#pragma once

// The reply code of each refusal of the rules and the store: the codes the
// client knows for the prize exchange's, the profile's and the community
// uploads' refusals, and the service's own codes for the rest. A refusal
// keeps its code whichever module answers with it.

#include "base/Refusal.h"
#include "http/ErrorCode.h"
#include "http/Reply.h"

namespace service {

class RefusalCodes {
public:
    static ErrorCode codeOf(Refusal refusal);
    static Reply reply(Refusal refusal) { return Reply::failure(codeOf(refusal)); }
};

}
