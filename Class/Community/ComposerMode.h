#pragma once

#include <optional>
#include <string>

// The three features the composer serves and what differs between them: the
// mode word the screen's texts are made of, the toasts, the rules of the
// text and the widest photo kept at its size. ComposerMode::of() gives the
// fixed description of each.
enum class ComposerKind : int {
    Question = 0,     // to the operator: MyCenterUI/SubmitQuestion
    Comment = 1,      // on a daily activity: ActivityUI/PostCommit
    ShowOffPost = 2,  // of a prize received: ActivityUI/PostShowOrder
};

struct ComposerMode {
    ComposerKind kind;
    std::string modeWord;        // "提问", "评论", "晒单"
    std::string title;           // the top bar's
    std::string placeholder;     // "请输入" + word + "内容"; also the empty-text toast
    std::string sendTitle;       // "发表" + word
    // A text of at most this many characters is too short.
    int tooShortAtMost;
    std::string tooShortToast;
    std::string successToast;
    std::string refusedToast;
    // The longest text in UTF-16 units; nothing for no limit.
    std::optional<std::size_t> maxLength;
    // Modes with a limit refuse emoji as they are typed; the others remove
    // them after the change.
    bool refusesEmoji;
    // The return key closes the keyboard instead of starting a new line.
    bool returnEndsEditing;
    // Photos wider than this (points) are scaled down to it.
    double widestPhotoPoints;

    static const ComposerMode& of(ComposerKind kind);
};
