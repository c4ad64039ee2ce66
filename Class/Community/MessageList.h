#pragma once

#include "Community/SysMessage.h"
#include "Foundation/Value.h"
#include "Wire/MyCenterUI.h"

#include <optional>
#include <vector>

// What the message centre's first tab shows: row 0 is the ask row, rows 1
// to n the messages in the order the pages brought them, with the question
// just asked put in front. It keeps the paging state (the page to ask for
// next, "CurPage" and "MaxPage" of the last reply) and tells the screen what
// to change; it has no view.
//
// A page is added only when its "CurPage" is the page asked for, so a
// second reply for the same page adds nothing. A delete is keyed by the
// message's id, not its row: rows move when a question is put in front or
// another delete comes back first, and a message no longer in the list is
// simply not found.
class MessageList {
public:
    static constexpr int kAskRow = 0;
    static constexpr int kFirstPage = 1;

    enum class PageChange { ShowPlaceholder, Reload };
    enum class QuestionChange {
        OnlyRow,                 // the list was empty: reload, take the placeholder away
        FirstRowAndReloadSecond, // insert row 1 and reload row 2, whose date line may go
    };

    int page() const { return page_; }
    int currentPage() const { return currentPage_; }
    int maxPage() const { return maxPage_; }
    const std::vector<kit::Value>& entries() const { return entries_; }
    bool isEmpty() const { return entries_.empty(); }
    int rowCount() const { return static_cast<int>(entries_.size()) + 1; }

    PageChange applyPage(const MyCenterUI::MessagesPage& reply);
    // Whether resting at the end of the list asks for another page.
    bool hasNextPage() const { return !entries_.empty() && maxPage_ != currentPage_; }

    QuestionChange insertQuestion(const kit::Value& entry);
    // The table row the message was in, or nothing when it is not listed.
    std::optional<int> removeMessage(int messageId);

    // Rows 1 to n.
    SysMessage messageAtRow(int row) const;
    // Whether the row's message is of the same day as the one above it, so
    // that it shows no date line.
    bool isOneDay(int row) const;

private:
    int page_ = kFirstPage;
    int currentPage_ = 0;
    int maxPage_ = 0;
    std::vector<kit::Value> entries_;
};
