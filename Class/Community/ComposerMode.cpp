/*
 * Builds each of the three fixed modes once and hands out references to them. Every screen text of
 * a mode is derived from its one mode word.
 */
#include "Community/ComposerMode.h"

namespace {

ComposerMode make(ComposerKind kind, const std::string& word, int tooShortAtMost, std::string tooShortToast,
                  std::string successToast, std::optional<std::size_t> maxLength, double widestPhotoPoints)
{
    // Only the comment and show-off modes carry a length limit, and that limit alone decides
    // whether emoji are refused as they are typed.
    const bool limited = maxLength.has_value();
    return ComposerMode{
        .kind = kind,
        .modeWord = word,
        .title = word + "内容",
        .placeholder = "请输入" + word + "内容",
        .sendTitle = "发表" + word,
        .tooShortAtMost = tooShortAtMost,
        .tooShortToast = std::move(tooShortToast),
        .successToast = std::move(successToast),
        .refusedToast = word + "失败",
        .maxLength = maxLength,
        .refusesEmoji = limited,
        .returnEndsEditing = kind == ComposerKind::Question,
        .widestPhotoPoints = widestPhotoPoints,
    };
}

}

const ComposerMode& ComposerMode::of(ComposerKind kind)
{
    // Function-local statics are built on the first call and live for the whole program, so the
    // returned references never dangle.
    static const ComposerMode question =
        make(ComposerKind::Question, "提问", 1, "再多说一点嘛", "提问成功", std::nullopt, 300);
    static const ComposerMode comment =
        make(ComposerKind::Comment, "评论", 4, "评论内容不能少于5个字", "评论成功", 500, 262);
    static const ComposerMode showOff =
        make(ComposerKind::ShowOffPost, "晒单", 9, "晒单内容不能少于10个字", "晒单提交成功，等待审核", 400, 306);
    switch (kind) {
    case ComposerKind::Comment:
        return comment;
    case ComposerKind::ShowOffPost:
        return showOff;
    case ComposerKind::Question:
        break;
    }
    // Question is also what any value outside the three enumerators gets, since the switch falls
    // through to here.
    return question;
}
