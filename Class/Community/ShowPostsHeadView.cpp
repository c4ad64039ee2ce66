/*
 * Builds the board's header and drives it from the table's scroll events through
 * ShowPostsPullMachine. Each event first reloads the two first-pull flags from the settings store,
 * then asks the machine for the next state and inset, and setState lays out the hint, arrow,
 * spinner and join button for that state. A pull released past the threshold tells the delegate,
 * starts the spinner and animates the inset open. When the board reports the switch done, the hint
 * and spinner fade and the inset closes, and only then is the delegate told to request data.
 */
#include "Community/ShowPostsHeadView.h"

#include "Base/MyUserDefault.h"
#include "Graphics/Font.h"
#include "Graphics/Image.h"
#include "Presentation/ColorChangeTo.h"
#include "Presentation/MarvikButton.h"
#include "Presentation/MarvikLabel.h"
#include "Presentation/ScreenMetrics.h"
#include "UI/Animation.h"
#include "UI/Screen.h"
#include "UI/Transform.h"

#include <string>
#include <vector>

namespace {

constexpr double kHintFontSize = 11;
constexpr double kButtonFontSize = 16;
constexpr const char* kArrowImage = "down_arrow";
constexpr const char* kSpinnerImageFormat = "arrow_loding";
// A half turn in the plane of the screen.
constexpr kit::Transform kFlipped = kit::Transform::scale(-1, -1);

std::shared_ptr<const kit::Image> namedImage(const std::string& name)
{
    return kit::Image::named(name, kit::Screen::main().scale());
}

std::vector<std::shared_ptr<const kit::Image>> spinnerImages()
{
    std::vector<std::shared_ptr<const kit::Image>> images;
    // The frames are named by the format plus 1 to kSpinnerFrames, for example the format followed
    // by "3". A name that finds no image is skipped, so the animation may hold fewer frames than
    // kSpinnerFrames.
    for (int frame = 1; frame <= ShowPostsHeadView::kSpinnerFrames; ++frame) {
        if (auto image = namedImage(kSpinnerImageFormat + std::to_string(frame)))
            images.push_back(std::move(image));
    }
    return images;
}

// BeginFromCurrentState starts the fade from wherever an earlier animation left the views.
// AllowUserInteraction keeps the table usable while the animation runs.
constexpr auto kSwitchAnimationOptions =
    kit::AnimationOptions::AllowUserInteraction | kit::AnimationOptions::BeginFromCurrentState;

}

std::shared_ptr<ShowPostsHeadView> ShowPostsHeadView::create(const kit::Rect& frame)
{
    auto header = std::make_shared<ShowPostsHeadView>(Token{}, frame);
    header->build();
    return header;
}

ShowPostsHeadView::ShowPostsHeadView(Token token, const kit::Rect& frame) : kit::View(token, frame) {}

void ShowPostsHeadView::build()
{
    setBackgroundColor(kit::Color::clear());
    setAutoresizingMask(kit::Autoresizing::FlexibleWidth);
    setClipsToBounds(false);

    showTextLab_ = MarvikLabel::create({}, "", kit::Font::boldSystemFont(kHintFontSize), kGreen,
                                       kit::TextAlignment::Center, 1);
    addSubview(showTextLab_);

    const double width = ScreenMetrics::screenWidth() - 2 * kMarginPoints;
    // The button starts at the machine's top for before the first pull. showNormal moves it only
    // when the machine gives a resting top.
    joinShowPostsBtn_ = MarvikButton::create(
        {kMarginPoints, ShowPostsPullMachine::kButtonTopBeforeFirstPull, width, kButtonHeightPoints}, kNoChanceTitle,
        kGreen, kit::Font::systemFont(kButtonFontSize), nullptr, ColorChangeTo::createImageWithColor(kDisabledGrey));
    addSubview(joinShowPostsBtn_);

    arrowImage_ = kit::ImageView::create(namedImage(kArrowImage));
    arrowImage_->setContentMode(kit::ContentMode::AspectFit);
    addSubview(arrowImage_);

    // The spinner starts with frame 1 and an empty frame. showLoading places it over the arrow
    // before it is shown.
    activityView_ = kit::ImageView::create(namedImage(kSpinnerImageFormat + std::string("1")));
    activityView_->setFrame({});
    activityView_->setAnimationImages(spinnerImages());
    activityView_->setAnimationDuration(kSpinnerCycleSeconds);
    activityView_->setHidden(true);
    addSubview(activityView_);

    // Entering Normal sizes and places the hint and the arrow, so the header is laid out before
    // any scroll.
    setState(State::Normal);
}

void ShowPostsHeadView::readFlags()
{
    const auto& settings = MyUserDefault::standardUserDefaults();
    machine_.setFlags({.leftSquare = settings.getIsHavePullShowPosts().boolValue(),
                       .leftOwnList = settings.getIsHavePullMyPosts().boolValue()});
}

bool ShowPostsHeadView::delegateIsBusy()
{
    const auto board = delegate();
    // With no delegate, the header counts the board as not busy.
    return board && board->showPostsRefreshTableHeaderDataSourceIsLoading(*this);
}

void ShowPostsHeadView::setState(State state)
{
    // The machine's state is set only after the show step, so showNormal sees the state it comes
    // from and can tell a return from Pulling.
    readFlags();
    const State previous = machine_.state();
    switch (state) {
    case State::Pulling:
        showPulling();
        break;
    case State::Normal:
        showNormal(previous);
        break;
    case State::Loading:
        showLoading();
        break;
    }
    machine_.setState(state);
}

void ShowPostsHeadView::showPulling()
{
    showTextLab_->setText(kReleaseText);
    kit::Animation::animate(kFlipSeconds, 0, kit::AnimationOptions::None,
                            [arrow = arrowImage_] { arrow->setTransform(kFlipped); }, nullptr);
    placeArrow(machine_.arrowTopWhilePulling());
}

void ShowPostsHeadView::showNormal(State previous)
{
    if (previous == State::Pulling) {
        kit::Animation::animate(kFlipSeconds, 0, kit::AnimationOptions::None,
                                [arrow = arrowImage_] { arrow->setTransform(kit::Transform::identity()); }, nullptr);
    }
    // The hint names the other list: while the own list shows, it offers the way back to the
    // square.
    showTextLab_->setText(machine_.postType() == ListKind::Own ? kBackToSquareText : kToOwnListText);
    showTextLab_->sizeToFit();
    // buttonTopAtRest gives a top only when the button must move; with none, the button stays
    // where it is.
    if (const auto buttonTop = machine_.buttonTopAtRest()) {
        kit::Animation::animate(kButtonMoveSeconds, 0, kit::AnimationOptions::None,
                                [button = joinShowPostsBtn_, top = *buttonTop] {
                                    kit::Rect frame = button->frame();
                                    frame.origin.y = top;
                                    button->setFrame(frame);
                                },
                                nullptr);
    }
    const double top = machine_.hintTop();
    const kit::Size hint = showTextLab_->frame().size;
    // The hint is centred on the screen. For example, a screen 320 wide and a hint 100 wide give x
    // = 160 − 50 = 110.
    showTextLab_->setFrame({ScreenMetrics::screenWidth() * 0.5 - hint.width * 0.5, top, hint.width, hint.height});
    // The arrow sits kArrowRaisePoints above the hint's top.
    placeArrow(top - ShowPostsPullMachine::kArrowRaisePoints);
    activityView_->stopAnimating();
    activityView_->setHidden(true);
    arrowImage_->setHidden(false);
    arrowImage_->setTransform(kit::Transform::identity());
}

void ShowPostsHeadView::showLoading()
{
    activityView_->setAlpha(1.0);
    showTextLab_->setText(kLoadingText);
    // The spinner takes the arrow's frame, raised by a further kArrowRaisePoints.
    kit::Rect spinner = arrowImage_->frame();
    spinner.origin.y -= ShowPostsPullMachine::kArrowRaisePoints;
    activityView_->setFrame(spinner);
    activityView_->startAnimating();
    // The arrow is swapped for the spinner at once, even when setState runs inside an animation
    // block.
    kit::Animation::performWithoutAnimation([this] {
        activityView_->setHidden(false);
        arrowImage_->setHidden(true);
    });
}

void ShowPostsHeadView::placeArrow(double top)
{
    const kit::Size size = arrowImage_->frame().size;
    const kit::Transform transform = arrowImage_->transform();
    // The frame is set with the transform cleared, because a frame under a non-identity transform
    // does not map to the view's size. The old transform is restored afterwards, so placing the
    // arrow keeps a flip. Example: a hint at minX 110, an arrow 15 wide and the 7-point gap give x
    // = 88.
    arrowImage_->setTransform(kit::Transform::identity());
    arrowImage_->setFrame({showTextLab_->frame().minX() - size.width - kArrowGapPoints, top, size.width, size.height});
    arrowImage_->setTransform(transform);
}

void ShowPostsHeadView::showPostsRefreshScrollViewDidScroll(kit::ScrollView& scrollView)
{
    readFlags();
    const bool dragging = scrollView.isDragging();
    // The delegate is asked whether it is busy only while the user drags and the header is not
    // loading; otherwise busy is false.
    const bool busy = machine_.state() != State::Loading && dragging && delegateIsBusy();
    const State before = machine_.state();
    const auto outcome = machine_.didScroll(scrollView.contentOffset().y,
                                            dragging ? ShowPostsPullMachine::Drag::Dragging
                                                     : ShowPostsPullMachine::Drag::NotDragging,
                                            busy);
    // didScroll may already have moved the machine's state, so the state is put back first and
    // setState sees the state the header comes from.
    if (outcome.state) {
        machine_.setState(before);
        setState(*outcome.state);
    }
    // The inset is changed only when the machine gives one that differs from the current inset.
    if (outcome.insetTop && scrollView.contentInset().top != *outcome.insetTop)
        scrollView.setContentInset({*outcome.insetTop, 0, 0, 0});
}

void ShowPostsHeadView::showPostsRefreshScrollViewDidEndDragging(kit::ScrollView& scrollView)
{
    readFlags();
    if (!machine_.shouldTriggerSwitch(scrollView.contentOffset().y, delegateIsBusy()))
        return;
    // The delegate hears the trigger before the header enters Loading and the inset animates open
    // to the machine's switch value.
    if (const auto board = delegate())
        board->showPostsRefreshTableHeaderDidTriggerRefresh(*this);
    setState(State::Loading);
    const double top = machine_.insetTopAtSwitch();
    kit::Animation::animate(kInsetSeconds, 0, kit::AnimationOptions::None,
                            [&scrollView, top] { scrollView.setContentInset({top, 0, 0, 0}); }, nullptr);
}

void ShowPostsHeadView::showPostsRefreshScrollViewDataSourceDidFinishedLoading(kit::ScrollView& scrollView)
{
    // The header is captured strongly, so it lives through both animations. The table is captured
    // weakly, so a table gone by the second animation gets no inset.
    const auto header = std::static_pointer_cast<ShowPostsHeadView>(shared_from_this());
    const std::weak_ptr<kit::View> table = scrollView.shared_from_this();
    kit::Animation::animate(
        kFadeOutSeconds, 0, kSwitchAnimationOptions,
        [header] {
            // Alpha drops by 1 rather than being set to 0. The label's alpha comes back up by 1
            // once the inset has closed; the spinner's alpha is reset to 1 by showLoading instead.
            header->showTextLab_->setAlpha(header->showTextLab_->alpha() - 1);
            header->activityView_->setAlpha(header->activityView_->alpha() - 1);
        },
        [header, table](bool) {
            kit::Animation::animate(
                kInsetBackSeconds, 0, kSwitchAnimationOptions,
                [table] {
                    if (const auto view = std::dynamic_pointer_cast<kit::ScrollView>(table.lock()))
                        view->setContentInset({});
                },
                [header](bool) {
                    header->showTextLab_->setAlpha(header->showTextLab_->alpha() + 1);
                    // The delegate is told to request data only after the inset has gone back.
                    if (const auto board = header->delegate())
                        board->showPostsBeginToRequestData();
                });
        });
}
