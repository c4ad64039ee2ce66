/*
 * Builds the tab view and keeps its title row, indicator and pages in step. A tap goes through
 * buttonAction(), which scrolls and calls the block at once, and a swipe ends in
 * scrollViewDidEndDecelerating(), which calls it then. oldBtnTag_ holds the selected title's tag
 * and is how a tap on it is told apart. Highlights are set a run-loop turn later through weak
 * pointers.
 */
#include "Presentation/MarvikScrollView.h"

#include "Foundation/RunLoop.h"
#include "Graphics/Font.h"
#include "Presentation/ScreenMetrics.h"

#include <algorithm>

namespace {

constexpr double kLineWidth = 0.5;

}

std::shared_ptr<MarvikScrollView> MarvikScrollView::create(const kit::Rect& frame)
{
    return std::make_shared<MarvikScrollView>(Token{}, frame);
}

std::shared_ptr<MarvikScrollView> MarvikScrollView::create(const kit::Rect& frame,
                                                           const std::vector<std::string>& btnAry, BtnAction btnAction,
                                                           const kit::Color& slidColor,
                                                           const std::vector<std::shared_ptr<kit::View>>& viewAry)
{
    auto view = create(frame);
    const double width = ScreenMetrics::screenWidth();
    const int titles = static_cast<int>(btnAry.size());
    // With no titles the width is 0, avoiding a division by zero; 3 titles on a 375-point screen
    // give 125 each.
    view->btnWidth_ = titles > 0 ? width / titles : 0;

    for (int i = 0; i < titles; ++i) {
        auto button = view->loadButtonWithFrame({view->btnWidth_ * i, 0, view->btnWidth_, kButtonRowHeight},
                                                btnAry[static_cast<std::size_t>(i)], i + 1, slidColor);
        button->addTarget(view, "buttonAction:", &MarvikScrollView::buttonAction, kit::ControlEvents::TouchUpInside);
        if (i == 0) {
            button->setHighlighted(true);
            // Tags start at 1, so oldBtnTag_ begins as 1, the first title's tag.
            view->oldBtnTag_ = button->tag();
        }
        view->titleButtons_.push_back(button);
        view->addSubview(button);
    }
    view->setBackgroundColor(kit::Color::clear());

    const double pageHeight = std::max(0.0, frame.size.height - kButtonRowHeight);
    auto scrollView = kit::ScrollView::create({0, kButtonRowHeight, width, pageHeight});
    // The half-point line lies inside the bottom of the title row and is added after the buttons,
    // so it draws over them.
    auto line = kit::View::create({0, kButtonRowHeight - kLineWidth, width, kLineWidth});
    line->setBackgroundColor(kLineColor);
    line->setUserInteractionEnabled(false);
    view->addSubview(line);
    scrollView->setBackgroundColor(kit::Color::clear());
    scrollView->setPagingEnabled(true);
    scrollView->setBounces(false);
    // Content is one screen width per title, so 3 titles on 375 points make it 1125 wide.
    scrollView->setContentSize({width * titles, pageHeight});
    scrollView->setShowsHorizontalScrollIndicator(false);
    scrollView->setShowsVerticalScrollIndicator(false);
    scrollView->setScrollsToTop(false);
    scrollView->setDelegate(std::static_pointer_cast<kit::ScrollViewDelegate>(view));
    scrollView->setContentOffset({0, 0});
    view->scrollView_ = scrollView;

    auto indicator = kit::View::create({0, kButtonRowHeight - kIndicatorHeight, view->btnWidth_, kIndicatorHeight});
    indicator->setBackgroundColor(slidColor);
    view->slidView_ = indicator;
    view->addSubview(indicator);

    const double fittedPageHeight =
        ScreenMetrics::isModernSystem() ? pageHeight : std::max(0.0, pageHeight - kOlderSystemPageShortening);
    for (std::size_t i = 0; i < viewAry.size(); ++i) {
        const auto& page = viewAry[i];
        // A null page is skipped but still takes its index, so later pages keep their places.
        if (!page) {
            continue;
        }
        // Only zero-width pages are placed; one with a width keeps its frame even where it
        // overlaps another page.
        if (page->frame().size.width == 0) {
            page->setFrame({width * static_cast<double>(i), 0, width, fittedPageHeight});
        }
        scrollView->addSubview(page);
    }
    view->addSubview(scrollView);

    view->currentPage_ = 0;
    view->btnAction_ = std::move(btnAction);
    return view;
}

MarvikScrollView::MarvikScrollView(Token token, const kit::Rect& frame) : kit::View(token, frame) {}

std::shared_ptr<kit::Button> MarvikScrollView::loadButtonWithFrame(const kit::Rect& frame, const std::string& title,
                                                                   int tag, const kit::Color& btnHighlightedColor)
{
    auto button = kit::Button::create(frame);
    button->setBackgroundColor(kTitleBackground);
    button->setTitle(title, kit::ControlState::Normal);
    button->setTitleColor(kTitleColor, kit::ControlState::Normal);
    button->setTitleColor(btnHighlightedColor, kit::ControlState::Highlighted);
    button->titleLabel()->setFont(kit::Font::systemFont(kTitleFontSize));
    button->setTag(tag);
    return button;
}

void MarvikScrollView::buttonAction(kit::Control& sender)
{
    const auto button = std::static_pointer_cast<kit::Button>(sender.shared_from_this());
    if (button->tag() != oldBtnTag_) {
        // Every other title loses its highlight, not only the settled one: a
        // second tap during the scroll animation leaves one title selected.
        unhighlightTitlesBut(button.get());
        // Tag t scrolls to page t - 1, so tag 3 on a 375-point screen goes to x = 750. oldBtnTag_
        // is not set here but follows when the animated scroll ends.
        if (scrollView_) {
            scrollView_->setContentOffset({(button->tag() - 1) * ScreenMetrics::screenWidth(), 0}, kit::Animated::Yes);
        }
        if (btnAction_) {
            btnAction_(button);
        }
    }
    // Runs on every tap, including one on the selected title, to restore the highlight the touch
    // clears.
    highlightOnNextTurn(button);
}

void MarvikScrollView::highlightButton(const std::shared_ptr<kit::Button>& button)
{
    if (button) {
        button->setHighlighted(true);
    }
}

void MarvikScrollView::scrollViewDidScroll(kit::ScrollView& scrollView)
{
    const auto indicator = slidView_;
    if (!indicator) {
        return;
    }
    // An offset of 187.5 on a 375-point screen with 125-point titles puts it at 0.5 * 125 = 62.5.
    const double x = scrollView.contentOffset().x / ScreenMetrics::screenWidth() * btnWidth_;
    // Each scroll event starts a new 0.3-second animation toward the latest position.
    kit::View::animate(kIndicatorSlideSeconds, [indicator, x] {
        kit::Rect frame = indicator->frame();
        frame.origin.x = x;
        indicator->setFrame(frame);
    });
}

void MarvikScrollView::scrollViewDidEndDecelerating(kit::ScrollView&)
{
    currentPage_ = pageShown();
    // Page p belongs to the button tagged p + 1; with no such button every title is left
    // unhighlighted.
    const auto button = titleButton(currentPage_ + 1);
    unhighlightTitlesBut(button.get());
    if (button) {
        highlightOnNextTurn(button);
        if (btnAction_) {
            btnAction_(button);
        }
    }
    oldBtnTag_ = currentPage_ + 1;
}

void MarvikScrollView::scrollViewDidEndScrollingAnimation(kit::ScrollView&)
{
    // Records the page and tag without calling the block.
    currentPage_ = pageShown();
    oldBtnTag_ = currentPage_ + 1;
}

int MarvikScrollView::pageShown() const
{
    // The offset is truncated, so 1.9 pages reads as page 1, and pages are a screen wide, not the
    // frame's width.
    return scrollView_ ? static_cast<int>(scrollView_->contentOffset().x / ScreenMetrics::screenWidth()) : 0;
}

std::shared_ptr<kit::Button> MarvikScrollView::titleButton(int tag) const
{
    const auto found = std::find_if(titleButtons_.begin(), titleButtons_.end(),
                                    [tag](const auto& button) { return button->tag() == tag; });
    return found == titleButtons_.end() ? nullptr : *found;
}

void MarvikScrollView::unhighlightTitlesBut(const kit::Button* keep)
{
    for (const auto& button : titleButtons_) {
        if (button.get() != keep) {
            button->setHighlighted(false);
        }
    }
}

void MarvikScrollView::highlightOnNextTurn(const std::shared_ptr<kit::Button>& button)
{
    std::weak_ptr<MarvikScrollView> weakSelf = std::static_pointer_cast<MarvikScrollView>(shared_from_this());
    std::weak_ptr<kit::Button> weakButton = button;
    // Both are held weakly, so a view or button gone before the next turn is not kept alive and
    // nothing is highlighted.
    kit::RunLoop::main().perform(
        [weakSelf, weakButton] {
            if (const auto self = weakSelf.lock()) {
                self->highlightButton(weakButton.lock());
            }
        },
        0);
}
