/*
 * Builds a Guess from the figures of the info reply and keeps the reply's last-period value whole.
 * Each reading takes what it needs from that value: integers go through ServiceReply's integer
 * rules, texts through each field's description, and lastPeriodDetails joins both into the message
 * of the details alert.
 */
#include "ActivityCentre/Guess.h"

#include "Wire/ServiceReply.h"

#include <utility>

std::shared_ptr<Guess> Guess::initWithLastMessage(kit::Value lastMessage, int goldLimit, int goldNum, int goldAllNum,
                                                  int personNum, int time, int betsNum)
{
    auto guess = std::make_shared<Guess>();
    guess->lastMessage_ = std::move(lastMessage);
    guess->goldLimit_ = goldLimit;
    guess->goldNum_ = goldNum;
    guess->goldAllNum_ = goldAllNum;
    guess->personNum_ = personNum;
    guess->time_ = time;
    guess->betsNum_ = betsNum;
    return guess;
}

std::string Guess::lastResultText() const
{
    return lastMessage_["LResult"].description();
}

int Guess::lastResult() const
{
    return ServiceReply::integer(lastMessage_["LResult"]);
}

int Guess::lastBets() const
{
    return ServiceReply::optionalInteger(lastMessage_["LBets"]).value_or(kNoBet);
}

bool Guess::lastPeriodWon() const
{
    // The kNoBet test keeps a period without a bet from counting as won, even if the result were
    // to read -1.
    return lastBets() != kNoBet && lastBets() == lastResult();
}

std::string Guess::lastPeriodDetails() const
{
    const std::string bets = lastBets() == kNoBet ? kNoValueText : lastMessage_["LBets"].description();
    // A win that reads 0 (missing, mistyped or nothing won) shows "-" rather than "0".
    const std::string won =
        ServiceReply::integer(lastMessage_["LWinGold"]) == 0 ? kNoValueText : lastMessage_["LWinGold"].description();
    return "开奖号码：" + lastResultText() + "\n您的竞猜：" + bets + "\n共发金豆：" + lastMessage_["LGold"].description()
           + "（" + lastMessage_["LNum"].description() + "人平分）\n您获金豆：" + won;
}
