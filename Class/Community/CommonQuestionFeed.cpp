/*
 * Loads the common questions through MyCenterUI and applies each outcome: request() claims the
 * loading animation only on its first call, then send() posts guarded blocks that keep the feed
 * alive until they run. A reply resets the time-out count and, when it carries questions, replaces
 * the entries and calls the arrived block. A time-out is resent while TimeoutRetry allows, then
 * the network alert is shown, and its button claims the animation and sends again.
 */
#include "Community/CommonQuestionFeed.h"

#include "Base/AsynURLConnection.h"
#include "Foundation/Error.h"
#include "Presentation/NetPrompt.h"
#include "Wire/MyCenterUI.h"

std::shared_ptr<CommonQuestionFeed> CommonQuestionFeed::create(ArrivedBlock questionsArrived)
{
    return std::make_shared<CommonQuestionFeed>(std::move(questionsArrived));
}

CommonQuestionFeed::CommonQuestionFeed(ArrivedBlock questionsArrived) : questionsArrived_(std::move(questionsArrived))
{
}

void CommonQuestionFeed::request()
{
    if (isFirst_) {
        loading_ = requests_.claimLoading();
        isFirst_ = false;
    }
    send();
}

void CommonQuestionFeed::send()
{
    // After end() nothing is sent, so no block is left waiting once the screen has gone.
    if (!requests_.isOpen())
        return;
    const auto feed = shared_from_this();
    MyCenterUI::commonQuestion().sendReadInBackground(
        &MyCenterUI::readCommonQuestions,
        requests_.guard([feed](const std::optional<kit::Value>& questions) { feed->takeReply(questions); }),
        requests_.guard([feed](const kit::Error& error) { feed->handleFailure(error); }));
}

void CommonQuestionFeed::takeReply(const std::optional<kit::Value>& questions)
{
    // Any reply, with or without questions, starts the time-out count over.
    timeouts_.reset();
    if (questions) {
        entries_.clear();
        for (std::size_t index = 0; index < questions->size(); ++index)
            entries_.push_back((*questions)[index]);
        if (questionsArrived_)
            questionsArrived_();
    }
    loading_.letGo();
}

void CommonQuestionFeed::handleFailure(const kit::Error& error)
{
    // Any other failure is neither retried nor alerted; only the animation stops.
    if (!AsynURLConnection::isTimeout(error)) {
        loading_.letGo();
        return;
    }
    if (timeouts_.shouldRetryAfterTimeout()) {
        send();
        return;
    }
    loading_.letGo();
    NetPrompt::showUnlessShowing(weak_from_this(), NetPrompt::kScreenRequestTag);
}

void CommonQuestionFeed::alertViewClickedButtonAtIndex(kit::AlertView& alert, int)
{
    if (alert.tag() != NetPrompt::kScreenRequestTag || !requests_.isOpen())
        return;
    NetPrompt::resetNetAlertNil();
    loading_ = requests_.claimLoading();
    send();
}
