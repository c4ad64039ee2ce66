/*
 * The message centre's stops and the composer's: the centre is pushed and its first page awaited,
 * its ask row's button presents a composer, and a photo is taken through the photo sheet and the
 * camera's shutter before a question is typed and sent. The stop after sending waits for the list
 * to grow. The composer is then opened directly, once for a comment and once for a show-off post,
 * each with a photo and text, and closed. Last comes the centre's questions tab. All steps share
 * one Visit, whose composer is replaced each time one is found or opened.
 */
#include "Application/CommunityTour.h"

#include "Application/AppDelegate.h"
#include "Application/TourScreens.h"
#include "Community/CommentViewController.h"
#include "Community/MessageViewController.h"
#include "Device/Camera.h"
#include "Graphics/BitmapContext.h"
#include "Presentation/LoadingView.h"
#include "Presentation/PhotoSourceSheet.h"
#include "UI/ActionSheet.h"
#include "UI/ImagePickerController.h"
#include "UI/IndexPath.h"
#include "UI/Keyboard.h"
#include "UI/NavigationController.h"

#include <string>

namespace {

// The picture is 960 by 720 pixels: the sky fills its top 60 percent (432 rows) and the field the
// remaining 288.
constexpr kit::Size kPhotoPixels{960, 720};
constexpr const char* kQuestion = "请问兑换的话费多久到账？\n截图在下面，谢谢！";
constexpr const char* kComment = "这个活动太好玩了，已经抽到两次金豆！";
constexpr const char* kShowOff = "收到 Marvik 定制帆布包啦，做工很好，谢谢！";

// What the tour keeps between its steps.
struct Visit {
    std::shared_ptr<AppDelegate> delegate;
    std::shared_ptr<MessageViewController> centre;
    std::shared_ptr<CommentViewController> composer;
};

// A picture for the camera stand-in: sky, a field and a sun.
std::shared_ptr<const kit::Image> cameraPicture()
{
    kit::BitmapContext context(kPhotoPixels, 1);
    context.fillRect({0, 0, kPhotoPixels.width, kPhotoPixels.height * 0.6}, kit::Color::rgb(120, 180, 235));
    context.fillRect({0, kPhotoPixels.height * 0.6, kPhotoPixels.width, kPhotoPixels.height * 0.4},
                     kit::Color::rgb(112, 166, 35));
    // The sun is a 160 by 160 square from x 620 to 780 and y 80 to 240, so it lies wholly in the
    // sky, which ends at y 432.
    context.fillRect({620, 80, 160, 160}, kit::Color::rgb(255, 170, 25));
    return context.makeImage();
}

bool listLoaded(const Visit& visit)
{
    // A current page above zero means at least one page has arrived. The loading view's animation
    // must also have stopped, so the stop shows no spinner. This also fails while no centre has
    // been created.
    return visit.centre && visit.centre->list().currentPage() > 0 && !LoadingView::showLoadingView().animationView();
}

void openComposer(Visit& visit, ComposerKind kind)
{
    // A new composer is created for each stop, so its slots and text start as create() leaves them
    // rather than holding the previous stop's photo or words.
    visit.composer = CommentViewController::create();
    visit.composer->setCommentType(static_cast<int>(kind));
    visit.composer->setTopicId("1");
    visit.composer->setShowGoldOne(100);
    visit.composer->setShowGoldTwo(50);
    if (const auto navigation = visit.delegate->rootNavigation())
        navigation->presentViewController(visit.composer, true);
}

// A person's way to a photo: the first slot, "拍照", the shutter.
void addStepsTakingAPhoto(Tour& tour, const std::shared_ptr<Visit>& visit, const std::string& prefix)
{
    tour.add({.name = prefix + "-photo-sheet",
              .action = [visit] { Tour::tap(visit->composer->photoButton(0)); },
              .screenshot = false});
    // The take-photo button is looked up by its title, so this step waits until the photo source
    // sheet is on screen.
    tour.add({.name = prefix + "-camera",
              .ready = [] { return !kit::ActionSheet::visibleSheets().empty(); },
              .action = [] { Tour::tap(Tour::buttonTitled(PhotoSourceSheet::kTakePhotoTitle)); },
              .screenshot = false});
    tour.add({.name = prefix + "-shutter",
              .ready = [visit] { return visit->composer->presentedViewController() != nullptr; },
              .action = [visit] {
                  // The picker presented over the composer is tapped only if it is an image
                  // picker; any other presented controller is left alone.
                  if (const auto picker = std::dynamic_pointer_cast<kit::ImagePickerController>(
                          visit->composer->presentedViewController()))
                      Tour::tap(picker->shutterButton());
              },
              .screenshot = false});
}

void addComposerStop(Tour& tour, const std::shared_ptr<Visit>& visit, ComposerKind kind, const std::string& name,
                     const std::string& text)
{
    tour.add({.name = name + "-open", .action = [visit, kind] { openComposer(*visit, kind); }, .screenshot = false});
    addStepsTakingAPhoto(tour, visit, name);
    // This step is ready once slot 0 holds the photo and the picker has been dismissed. That way
    // the text goes to the composer's text view and not to something still covering it.
    tour.add({.name = name,
              .ready = [visit] { return visit->composer->slots().isFilled(0) && !visit->composer->presentedViewController(); },
              .action = [visit, text] {
                  visit->composer->textView()->becomeFirstResponder();
                  kit::Keyboard::shared().insertText(text);
              }});
}

}

void CommunityTour::addTo(Tour& tour, std::shared_ptr<AppDelegate> delegate)
{
    auto visit = std::make_shared<Visit>();
    visit->delegate = delegate;
    // The camera is given the drawn picture while the steps are only being added, before any
    // shutter is tapped.
    kit::Camera::shared().setPictures({cameraPicture()});

    tour.add({.name = "message-centre-open",
              .action = [visit] {
                  visit->centre = MessageViewController::create();
                  if (const auto navigation = visit->delegate->rootNavigation())
                      navigation->pushViewController(visit->centre, true);
              },
              .screenshot = false});
    tour.add({.name = "message-centre", .ready = [visit] { return listLoaded(*visit); }});

    tour.add({.name = "ask",
              .action = [visit] {
                  // If the ask row's cell is not a MessageCell, or is not loaded, the cast yields
                  // null and nothing is tapped. The composer-found step then keeps waiting.
                  const auto askRow = std::dynamic_pointer_cast<MessageCell>(visit->centre->messageTable()->cellForRowAtIndexPath(
                      kit::IndexPath::indexPathForRowInSection(MessageList::kAskRow, 0)));
                  if (askRow)
                      Tour::tap(askRow->askButton());
              },
              .screenshot = false});
    tour.add({.name = "composer-found",
              .ready = [visit] {
                  const auto navigation = visit->delegate->rootNavigation();
                  // The ask button presents the composer over the root navigation. This step only
                  // records it in the visit, so the photo and text steps can reach it.
                  visit->composer = std::dynamic_pointer_cast<CommentViewController>(
                      navigation ? navigation->presentedViewController() : nullptr);
                  return visit->composer != nullptr;
              },
              .screenshot = false});
    addStepsTakingAPhoto(tour, visit, "composer-question");
    tour.add({.name = "composer-question",
              .ready = [visit] { return visit->composer->slots().isFilled(0) && !visit->composer->presentedViewController(); },
              .action = [visit] {
                  visit->composer->textView()->becomeFirstResponder();
                  kit::Keyboard::shared().insertText(kQuestion);
              }});
    tour.add({.name = "send", .action = [visit] { Tour::tap(visit->composer->sendButton()); }, .screenshot = false});
    tour.add({.name = "message-centre-asked",
              .ready = [visit] {
                  const auto navigation = visit->delegate->rootNavigation();
                  // The sent question is counted as shown once nothing is presented any more and
                  // the list holds more than two entries.
                  return navigation && !navigation->presentedViewController() && visit->centre->list().entries().size() > 2;
              }});

    addComposerStop(tour, visit, ComposerKind::Comment, "composer-comment", kComment);
    tour.add({.name = "comment-close", .action = [visit] { visit->composer->popViewController(); }, .screenshot = false});
    addComposerStop(tour, visit, ComposerKind::ShowOffPost, "composer-show-off", kShowOff);
    tour.add({.name = "show-off-close", .action = [visit] { visit->composer->popViewController(); }, .screenshot = false});

    // The tab is tapped only after the show-off composer is gone, so the tap reaches the centre
    // beneath it.
    tour.add({.name = "questions-tab",
              .ready = [visit] { return visit->delegate->rootNavigation()->presentedViewController() == nullptr; },
              .action = [] { Tour::tap(Tour::buttonTitled(MessageViewController::kQuestionsTab)); },
              .screenshot = false});
    tour.add({.name = "common-questions", .ready = [visit] {
                  const auto& pager = visit->centre->pager()->scrollView();
                  // The pager must be scrolled at least one page width, onto its second page, and
                  // hold common questions before the stop counts.
                  return !visit->centre->questTable()->entries().empty() &&
                         pager->contentOffset().x >= pager->bounds().width() && TourScreens::atRest(*visit->delegate);
              }});
}
