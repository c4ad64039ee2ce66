/*
 * Shows a featured card's detail: a header bar with a back button, the card's long text wrapped to
 * the screen width, and one button whose action depends on the card. viewDidLoad builds the header
 * first because the text is placed below its frame, and the button is placed below the text.
 */
#include "TaskHall/GarnishedDetailController.h"

#include "Graphics/Font.h"
#include "LB_Utilities/IsEmply.h"
#include "Presentation/ColorChangeTo.h"
#include "Presentation/MarvikButton.h"
#include "Presentation/MarvikLabel.h"
#include "Presentation/ScreenMetrics.h"
#include "Presentation/StatusBar.h"
#include "UI/Application.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "UI/View.h"

namespace {

constexpr double kTextFontSize = 14;
constexpr double kButtonFontSize = 16;
constexpr int kAnyNumberOfLines = -1;

std::shared_ptr<const kit::Image> picture(const char* name)
{
    return kit::Image::named(name, kit::Screen::main().scale());
}

}

std::shared_ptr<GarnishedDetailController> GarnishedDetailController::initWithGuise(std::shared_ptr<const Guise> guise)
{
    return std::make_shared<GarnishedDetailController>(std::move(guise));
}

GarnishedDetailController::GarnishedDetailController(std::shared_ptr<const Guise> guise)
    : guise_(std::move(guise))
{
}

std::shared_ptr<GarnishedDetailController> GarnishedDetailController::self()
{
    // Targets and the alert delegate need the controller as a shared pointer, so the views can be
    // built only once it is owned by one, as after initWithGuise.
    return std::static_pointer_cast<GarnishedDetailController>(shared_from_this());
}

void GarnishedDetailController::viewDidLoad()
{
    view()->setBackgroundColor(kit::Color::white());
    addHeadView();
    initWithView();
}

void GarnishedDetailController::addHeadView()
{
    headView_ = HeadToolBar::create(kTitle, kBackTitle, picture("back.png"), nullptr, kit::Value(), kTopBarColor);
    if (const auto& back = headView_->leftBtn()) {
        // The tag lets onClickBackBtn tell this button apart from any other sender.
        back->setTag(kBackButtonTag);
        back->addTarget(self(), "onClickBackBtn", &GarnishedDetailController::onClickBackBtn,
                        kit::ControlEvents::TouchUpInside);
    }
    view()->addSubview(headView_);
}

void GarnishedDetailController::initWithView()
{
    const double width = ScreenMetrics::screenWidth() - 2 * kMarginPoints;
    const double textTop = headView_->frame().maxY() + kMarginPoints;
    // Without a guise the text is empty, and later no button is made.
    contentLab_ = MarvikLabel::create({kMarginPoints, textTop, width, 0}, guise_ ? guise_->guise_subContentStr() : "",
                                      kit::Font::systemFont(kTextFontSize), kTextColor, kit::TextAlignment::Left,
                                      kAnyNumberOfLines);
    // sizeToFit settles the height of the wrapped text; the frame is then reset to the full width,
    // keeping only that height.
    contentLab_->sizeToFit();
    contentLab_->setFrame({kMarginPoints, textTop, width, contentLab_->frame().height()});
    view()->addSubview(contentLab_);
    addActionButton(contentLab_->frame().maxY() + kMarginPoints);
}

void GarnishedDetailController::addActionButton(double y)
{
    if (!guise_)
        return;
    std::string title;
    void (GarnishedDetailController::*action)() = nullptr;
    std::string actionName;
    // The cases are checked in order, so a non-empty address wins: an apprentice card with an
    // address opens the web page.
    if (!IsEmply::isEmply(guise_->guise_url())) {
        title = guise_->guise_buttonStr();
        action = &GarnishedDetailController::skipToWeb;
        actionName = "skipToWeb";
    } else if (guise_->guise_titleStr() == Guise::kApprenticeTitle) {
        title = kApprenticeButtonTitle;
        action = &GarnishedDetailController::showToast;
        actionName = "showToast";
    } else if (guise_->guise_titleStr() == Guise::kSignInTitle) {
        title = kSignInButtonTitle;
        action = &GarnishedDetailController::showAlertView;
        actionName = "showAlertView";
    }
    const double width = ScreenMetrics::screenWidth() - 2 * kMarginPoints;
    actionButton_ = MarvikButton::create({kMarginPoints, y, width, kButtonHeight}, title, kit::Color::white(),
                                         kit::Font::systemFont(kButtonFontSize), nullptr,
                                         ColorChangeTo::createImageWithColor(kButtonColor));
    // While the button is highlighted, its background becomes a second plain-colour image.
    actionButton_->setBackgroundImage(ColorChangeTo::createImageWithColor(kButtonPressedColor),
                                      kit::ControlState::Highlighted);
    // A card that matches none of the three cases still gets a button, with an empty title, and
    // tapping it does nothing.
    if (action)
        actionButton_->addTarget(self(), actionName, action, kit::ControlEvents::TouchUpInside);
    view()->addSubview(actionButton_);
}

void GarnishedDetailController::skipToWeb()
{
    // This is reached only from the button made when guise_url() is non-empty, so guise_ is
    // present here.
    kit::Application::shared().openURL(guise_->guise_url());
}

void GarnishedDetailController::showToast()
{
    StatusBar::showTipMessageWithStatus(kApprenticeToast, picture("laba.png"), StatusBar::TipPosition::Bottom);
}

void GarnishedDetailController::showAlertView()
{
    // The controller is given to the alert only weakly, so the alert does not keep the screen
    // alive.
    kit::AlertView::create(kSignInAlertTitle, kSignInAlertMessage, std::weak_ptr<kit::AlertViewDelegate>(self()),
                           std::string(kSignInAlertButton))
        ->show();
}

void GarnishedDetailController::onClickBackBtn(kit::Control& sender)
{
    if (sender.tag() != kBackButtonTag)
        return;
    // Outside a navigation stack, the back button does nothing.
    if (const auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}
