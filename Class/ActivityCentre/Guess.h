#pragma once

#include "Foundation/Value.h"

#include <memory>
#include <string>

// What the number guess screen knows of the period on show, from the info
// reply: the balance above which a bet is allowed, the beans a bet costs,
// the pool, the players, the seconds until betting closes and the user's
// digit (-1 before a bet), and the last period as the reply gave it. The
// last period's figures are read by the service's integer rules, so a
// missing or mistyped one reads 0 (and a missing "LBets" reads no bet); its
// texts keep what the service wrote ("LResult" may be "-" before any draw).
class Guess {
public:
    static constexpr int kNoBet = -1;
    static constexpr const char* kNoValueText = "-";

    static std::shared_ptr<Guess> initWithLastMessage(kit::Value lastMessage, int goldLimit, int goldNum,
                                                      int goldAllNum, int personNum, int time, int betsNum);

    const kit::Value& guess_lastMessageDic() const { return lastMessage_; }
    int guess_goldLimit() const { return goldLimit_; }
    int guess_goldNum() const { return goldNum_; }
    int guess_goldAllNum() const { return goldAllNum_; }
    int guess_personNum() const { return personNum_; }
    int guess_time() const { return time_; }
    int guess_betsNum() const { return betsNum_; }
    void setGuess_betsNum(int digit) { betsNum_ = digit; }

    // The last period: the winning digit as the service wrote it, and as an
    // integer; the user's digit there (-1 for none); whether it won.
    std::string lastResultText() const;
    int lastResult() const;
    int lastBets() const;
    bool lastPeriodWon() const;
    // The message of the last period's details: the winning digit, the
    // user's digit ("-" for none), the beans paid out and by how many
    // winners, the user's win ("-" for none).
    std::string lastPeriodDetails() const;

private:
    kit::Value lastMessage_;
    int goldLimit_ = 0;
    int goldNum_ = 0;
    int goldAllNum_ = 0;
    int personNum_ = 0;
    int time_ = 0;
    int betsNum_ = kNoBet;
};
