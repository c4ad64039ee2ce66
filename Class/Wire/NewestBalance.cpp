/*
 * Keeps the balance from the highest-numbered request seen; an equal number replaces it, and a
 * change without a balance is ignored.
 */
#include "Wire/NewestBalance.h"

bool NewestBalance::take(const MoneyMoved::Change& change)
{
    if (!change.balance || (beans_ && change.requestNumber < requestNumber_))
        return false;
    beans_ = change.balance;
    requestNumber_ = change.requestNumber;
    return true;
}
