#pragma once

// The module "ActivityUI": the activity centre's and the show-off board's
// requests. Every request that pays or stores the user's text (the games'
// "Join" requests, the share rewards, the comments, posts and replies) is
// done once per request token (see RequestTokens).
//
// The mini-games (see ScratchCard, ShakeDraw and GuessGame for their rules):
// - "GetScratchInfo": the prize table "SPrizes" ({"Num": level, "Gold":
//   beans} in level order), the chances "SNum" and the live card's level
//   "SWin" (0 without a chance).
// - "JoinScratch": the claim of the live card, named by the client's token
//   "random"; pays the card once and answers the next card's "SWin" and the
//   chances "SNum".
// - "GetYaoInfo": the free draws left today "FNum", the task draws "MNum"
//   and the range of a win "GoldRange" ("1-50").
// - "JoinYaoyao": one shake draw, named by the client's token "time"; the
//   beans won "Gold" (0 without a draw left) with "FNum" and "MNum".
// - "GetGuessGoldInfo": the open period: "GoldLimit", "BetsGold", the pool
//   "Gold", the players "Num", the seconds until it closes "Time", the
//   user's digit "Bets" (-1 for none), and the last drawn period "LastLty"
//   ({"LResult", "LBets", "LGold", "LNum", "LWinGold"}; "LResult" is "-"
//   before any period was drawn).
// - "JoinGuessGold": a bet on the digit "Bets" (0 to 9); "status" 1 when it
//   is taken (also for the same bet sent again), 0 when refused.
//
// Comments and show-off posts:
// - "PostCommit": a comment on activity "AId" as an upload ("Content",
//   "Token_time", up to three JPEG photos; see CommunityUpload); answers
//   {"id", "Msg":{"message": the beans the comment earned}} with "message"
//   "ok".
// - "PostShowOrder": a show-off post as an upload ("Content", "Token_time",
//   photos, at least one); it waits for review, and needs a show chance
//   (CommunityPosts), else NoShowChance. Answers {"id"}.
//
// The show-off board and the daily activities (see ShowOffBoard,
// PostReplies and DailyActivities for their rules):
// - "GetShowOrderList": page "PageNum" of the square ("Uid" "0") or of a
//   user's posts ("Uid" the user's id), with the reader's show chances
//   "ShowNum" and the rewards "Gold1" and "Gold2".
// - "GetShowOrderDetail": post "Shid" ("Shines", first page only) with page
//   "PageNum" of its replies ("Comment"); UnknownPost for a post the reader
//   may not see.
// - "PostOrderReplay": the reply "Content" to post "At" on the square;
//   answers {"time", "message":{"message": the beans it earned}} with
//   "message" "ok", the same for the same reply sent again. It takes one of
//   the user's texts of the minute, as the uploads above do
//   (CommunityUpload; TooManyComments beyond).
// - "GetActList": page "PageNum" of the activities ("Atys").
// - "GetActDetail": activity "AtyId" ("Aty", first page only) with page
//   "PageNum" of its comments ("Comment"); UnknownActivity for no such
//   activity, which "PostCommit" refuses as well.
// Share-to-earn (see ShareRewards for its rules):
// - "GetShareReward": page "PageNum" of the entries: "CurPage", "MaxPage"
//   and "Shares", each {"ShareId", "Content", "Content2" (the lead-in),
//   "Url" (the link), "Pic" ([{"Url", "Width", "Height"}], empty without a
//   picture), "PraiseNum" (text), "Time", "IsPra", "ShareList" ([{"ShareId"
//   (the task), "Glod" (its beans), "IsShare"}] in platform order)}.
// - "GetShareRewardGold": the reward of a share of entry "Shid" through its
//   task "ShareId", signed "Sign"; "Gold" is what this request paid (0 when
//   the share was paid before).
// - "PutShareRewardUp": a praise of entry "Shid", signed "Sign"; "Status" 0
//   with the beans "Gold" when it paid, 1 when the user had praised before.
//
// Every request needs a session; the outcomes are drawn by the service.

#include "modules/Handlers.h"

namespace service {

class ActivityUI {
public:
    static void registerIn(Handlers& handlers);
};

}
