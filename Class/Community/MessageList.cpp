/*
 * Turns the PagedList of message entries into table rows. Every change the PagedList reports for
 * its item indexes is shifted down by kFirstMessageRow, so item 0 is row 1 and row 0 stays the ask
 * row. Rows whose date line may change after an insert or a delete are added as reloads.
 */
#include "Community/MessageList.h"

namespace {

// An entry whose "Id" is 0 or negative gets no key.
std::optional<long long> keyOfMessage(const kit::Value& entry)
{
    const int id = entry["Id"].intValue();
    if (id <= 0)
        return std::nullopt;
    return id;
}

kit::IndexPath rowPath(int row)
{
    return kit::IndexPath::indexPathForRowInSection(row, 0);
}

}

MessageList::MessageList()
    : pages_(keyOfMessage)
{
}

std::optional<kit::RowChanges> MessageList::applyPage(const Ticket& ticket, const MyCenterUI::MessagesPage& reply)
{
    // When the reply has no message array, an empty page is applied.
    std::vector<kit::Value> messages;
    if (reply.messages) {
        for (std::size_t index = 0; index < reply.messages->size(); ++index)
            messages.push_back((*reply.messages)[index]);
    }
    const auto changes = pages_.apply(
        ticket, {.items = std::move(messages), .maxPage = reply.maxPage, .currentPage = reply.currentPage});
    if (!changes)
        return std::nullopt;
    return changes->shiftedBy(kFirstMessageRow);
}

// When the list was empty, or the entry's id is already listed, the whole table reloads instead of
// applying row changes.
kit::RowChanges MessageList::insertQuestion(const kit::Value& entry)
{
    const bool wasEmpty = pages_.isEmpty();
    const auto key = keyOfMessage(entry);
    const bool wasListed = key && pages_.indexOf(*key);
    kit::RowChanges changes = pages_.insertFront(entry).shiftedBy(kFirstMessageRow);
    if (wasEmpty || wasListed)
        return kit::RowChanges::reload();
    // The message that was first may lose its date line under the question.
    changes.reloads.push_back(rowPath(kFirstMessageRow));
    return changes;
}

// The index is looked up before the remove, because the entry is gone afterwards.
std::optional<kit::RowChanges> MessageList::removeMessage(int messageId)
{
    const auto index = pages_.indexOf(messageId);
    auto changes = pages_.remove(messageId);
    if (!changes)
        return std::nullopt;
    changes = changes->shiftedBy(kFirstMessageRow);
    // The message that followed may need the date line the deleted one showed.
    if (*index < pages_.size())
        changes->reloads.push_back(rowPath(*index + kFirstMessageRow + 1));
    return changes;
}

SysMessage MessageList::messageAtRow(int row) const
{
    // When pages_.at finds no entry, the row gets a default SysMessage.
    const kit::Value* entry = pages_.at(row - kFirstMessageRow);
    return entry ? SysMessage::initSysMessageByDic(*entry) : SysMessage();
}

bool MessageList::isOneDay(int row) const
{
    // The first message row and any row past the end answer false, so the first message always
    // shows its date. Row 3 is compared with row 2.
    if (row < kFirstMessageRow + 1 || row >= rowCount())
        return false;
    return messageAtRow(row).isSameDay(messageAtRow(row - 1));
}
