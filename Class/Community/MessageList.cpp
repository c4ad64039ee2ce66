#include "Community/MessageList.h"

MessageList::PageChange MessageList::applyPage(const MyCenterUI::MessagesPage& reply)
{
    currentPage_ = reply.currentPage;
    maxPage_ = reply.maxPage;
    if (!reply.messages)
        return PageChange::ShowPlaceholder;
    if (currentPage_ == page_) {
        page_ = currentPage_ + 1;
        for (std::size_t index = 0; index < reply.messages->size(); ++index)
            entries_.push_back((*reply.messages)[index]);
    }
    return PageChange::Reload;
}

MessageList::QuestionChange MessageList::insertQuestion(const kit::Value& entry)
{
    const bool wasEmpty = entries_.empty();
    entries_.insert(entries_.begin(), entry);
    return wasEmpty ? QuestionChange::OnlyRow : QuestionChange::FirstRowAndReloadSecond;
}

std::optional<int> MessageList::removeMessage(int messageId)
{
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        if (entries_[index]["Id"].intValue() == messageId) {
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
            return static_cast<int>(index) + 1;
        }
    }
    return std::nullopt;
}

SysMessage MessageList::messageAtRow(int row) const
{
    if (row < 1 || row > static_cast<int>(entries_.size()))
        return SysMessage();
    return SysMessage::initSysMessageByDic(entries_[static_cast<std::size_t>(row - 1)]);
}

bool MessageList::isOneDay(int row) const
{
    if (row < 2 || row > static_cast<int>(entries_.size()))
        return false;
    return messageAtRow(row).isSameDay(messageAtRow(row - 1));
}
