#include "MyAccount/UserLogTable.h"

#include "Base/AsynURLConnection.h"
#include "Base/NetPrompt.h"
#include "Foundation/Dispatch.h"
#include "LB_Utilities/ScreenMetrics.h"
#include "UI/IndexPath.h"
#include "UI/Screen.h"

UserLogTable::UserLogTable(Token token, const kit::Rect& frame, MyCenterUI::LogKind kind,
                           std::string reuseIdentifier)
    : kit::TableView(token, frame)
    , kind_(kind)
    , reuseIdentifier_(std::move(reuseIdentifier))
{
}

UserLogTable::~UserLogTable()
{
    // The alert this list showed would send its button to a list that is
    // gone; it goes with the list, and the shared alert is free again.
    if (shownAlert_.expired())
        return;
    kit::dispatch::main([alert = shownAlert_] {
        const auto shown = alert.lock();
        if (!shown)
            return;
        shown->setDelegate({});
        if (NetPrompt::isInit() && NetPrompt::showNetAlert() == shown)
            NetPrompt::resetNetAlertNil();
        shown->dismissWithClickedButtonIndex(0, false);
    });
}

void UserLogTable::setUp(const std::shared_ptr<UserLogTable>& table)
{
    table->setDataSource(table);
    table->setDelegate(table);
    table->setBackgroundColor(kit::Color::clear());
    table->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    table->footer_ = TablePullToLoadingView::create();
    table->footer_->setHidden(true);
    table->setTableFooterView(table->footer_);
}

std::shared_ptr<UserLogTable> UserLogTable::self()
{
    return std::static_pointer_cast<UserLogTable>(shared_from_this());
}

void UserLogTable::initObjects()
{
    list_.restart();
    isFirst_ = true;
    requestToGetUserLog();
}

void UserLogTable::requestToGetUserLog()
{
    if (isFirst_) {
        requests_.startWaiting();
        isFirst_ = false;
    }
    send(list_.requestPage());
}

void UserLogTable::send(const UserLogList::Ticket& ticket)
{
    const auto table = self();
    MyCenterUI::getUserLog(ticket.page, kind_)
        .sendReadInBackground(
            &MyCenterUI::readGetUserLog,
            requests_.guard([table, ticket](const std::optional<MyCenterUI::LogPage>& reply) {
                table->takePage(ticket, reply);
            }),
            requests_.guard([table, ticket](const kit::Error& error) { table->handleFailure(ticket, error); }));
}

void UserLogTable::takePage(const UserLogList::Ticket& ticket, const std::optional<MyCenterUI::LogPage>& page)
{
    if (!page) {
        list_.failed(ticket);
    } else if (const auto changes = list_.applyPage(ticket, *page)) {
        apply(*changes);
        showOrHidePlaceholder();
    }
    if (!list_.isRequesting())
        stopLoading();
}

void UserLogTable::showOrHidePlaceholder()
{
    if (list_.showsPlaceholder()) {
        showTip();
        return;
    }
    if (placeholder_) {
        placeholder_->removeFromSuperview();
        placeholder_.reset();
    }
}

void UserLogTable::handleFailure(const UserLogList::Ticket& ticket, const kit::Error& error)
{
    // A transport error is followed by the request's own time-out, which
    // decides.
    if (!AsynURLConnection::isTimeout(error))
        return;
    switch (list_.timedOut(ticket)) {
    case UserLogList::AfterTimeout::Ignore:
        return;
    case UserLogList::AfterTimeout::SendAgain:
        send(list_.again(ticket));
        return;
    case UserLogList::AfterTimeout::GiveUp:
        stopLoading();
        showNetworkAlert();
        return;
    }
}

void UserLogTable::showNetworkAlert()
{
    if (NetPrompt::showUnlessShowing(self(), NetPrompt::kScreenRequestTag))
        shownAlert_ = NetPrompt::showNetAlert();
}

void UserLogTable::alertViewClickedButtonAtIndex(kit::AlertView& alert, int)
{
    if (alert.tag() != NetPrompt::kScreenRequestTag)
        return;
    shownAlert_.reset();
    NetPrompt::resetNetAlertNil();
    requests_.startWaiting();
    requestToGetUserLog();
}

void UserLogTable::stopLoading()
{
    footer_->setHidden(true);
    requests_.stopWaiting();
}

void UserLogTable::endRequests()
{
    requests_.end();
    list_.restart();
    footer_->setHidden(true);
}

void UserLogTable::showTip()
{
    if (placeholder_)
        return;
    placeholder_ = ViewTip::create({0, 0, ScreenMetrics::screenWidth(), ScreenMetrics::screenHeight()});
    placeholder_->setViewTipByImage(kit::Image::named(kPlaceholderImage, kit::Screen::main().scale()));
    placeholder_->setViewTipByContent(kPlaceholderText);
    placeholder_->setUserInteractionEnabled(false);
    addSubview(placeholder_);
}

void UserLogTable::scrollViewDidEndDecelerating(kit::ScrollView&)
{
    const double offset = contentOffset().y;
    if (offset < 0)
        return;
    const double visibleBottom = offset + bounds().height() - contentInset().bottom;
    const bool atEnd = visibleBottom > contentSize().height - 1;
    if (list_.hasNextPage() && atEnd) {
        footer_->setHidden(false);
        requestToGetUserLog();
    } else {
        footer_->setHidden(true);
    }
}

int UserLogTable::tableViewNumberOfRowsInSection(kit::TableView&, int)
{
    return list_.rowCount();
}

std::shared_ptr<IncomeCell> UserLogTable::cellFor(int row)
{
    auto cell = std::dynamic_pointer_cast<IncomeCell>(dequeueReusableCellWithIdentifier(reuseIdentifier_));
    if (!cell)
        cell = IncomeCell::create(reuseIdentifier_);
    cell->setUserlog(UserLog::initWithDictionary(list_.entryAtRow(row)));
    cell->initIncomeCell();
    return cell;
}

std::shared_ptr<kit::TableViewCell> UserLogTable::tableViewCellForRowAtIndexPath(kit::TableView&,
                                                                                 const kit::IndexPath& indexPath)
{
    return cellFor(indexPath.row());
}

double UserLogTable::tableViewHeightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    return IncomeCell::heightFor(UserLog::initWithDictionary(list_.entryAtRow(indexPath.row())));
}
