#include "TaskHall/UploadViewController.h"

#include "Graphics/BitmapContext.h"
#include "Net/URLConnection.h"
#include "Presentation/LoadingView.h"
#include "Presentation/SDWebCacheCategory.h"
#include "Presentation/StatusBar.h"
#include "ScreenshotLibrary.h"
#include "TaskHall/PhotoViewController.h"
#include "TaskHall/ShowImgView.h"
#include "UI/AlertView.h"
#include "UI/Application.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "UI/Window.h"
#include "support/Application/ScreenTest.h"
#include "support/Upload.h"
#include "support/Wire/QuenmoorReplies.h"
#include "support/Wire/ServiceReplies.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using screenshots::Phone;

constexpr const char* kModule = "QuenmoorUI";
constexpr const char* kMethod = "JoinScreenShotMission";
// Pictures are solid red or green, so one pixel tells which picture reached a slot or a file.
constexpr kit::Color kRed = kit::Color::rgb(255, 0, 0);
constexpr kit::Color kGreen = kit::Color::rgb(0, 255, 0);

// The root screen of the task hall, as far as the upload screen sees it.
class TaskHall : public kit::ViewController, public UploadImageSuccessDelegate {
public:
    // Counts uploadImageSuccess calls; the tests expect one per successful upload and none after a
    // failure or a discarded edit.
    int successes = 0;
    void uploadImageSuccess() override { ++successes; }
};

std::shared_ptr<TaskPhoto> taskPhoto(int imgCount, kit::Value samples = kit::Value::list(), int isPl = 0)
{
    // The 77 and the 3 come back in the upload as the Tid and Listorder parameters, and the
    // address is what the review button opens.
    return TaskPhoto::initWithMissionDes("截图任务：打开应用并截图", 77, "http://apps.example/item/77", 30,
                                         std::move(samples), 3, isPl, imgCount, kit::Value("截取首页"));
}

// The task hall on a phone of the first profile, signed in, with no
// pictures from the network.
class UploadViewControllerTest : public ScreenTest {
protected:
    UploadViewControllerTest()
    {
        // This session id is expected among every upload's parameters.
        signIn("sid-42");
        // No sample picture is ever fetched from the network.
        SDWebCacheCategory::setFetcher([](const std::string&) { return std::nullopt; });
    }

    ~UploadViewControllerTest() override
    {
        // Held replies are released so no connection stays pending past the test, and an idle
        // limit a row shortened is restored for later tests.
        service.releaseAll();
        kit::URLConnection::setIdleIntervalOverrideForTesting(std::nullopt);
    }

    std::shared_ptr<UploadViewController> open(std::shared_ptr<TaskPhoto> task)
    {
        auto upload = UploadViewController::create();
        // The delegate is set before the task so a success is reported to the fixture's hall.
        upload->setDelegate(hall);
        upload->setTaskPhoto(std::move(task));
        navigation->presentViewController(upload, true);
        // One second lets the presenting animation end before the test taps anything.
        touch.wait(1);
        return upload;
    }

    bool isOpen(const std::shared_ptr<UploadViewController>& upload) const
    {
        return navigation->presentedViewController() == upload;
    }

    // Opens the picker from a slot; the picker lists the library's screenshots.
    std::shared_ptr<PhotoViewController> openPicker(const std::shared_ptr<UploadViewController>& upload, int slot)
    {
        // at() stops the test with an exception on a slot index the screen does not have.
        touch.tap(upload->btnArray().at(static_cast<std::size_t>(slot)));
        touch.wait(1);
        // Null when the slot opened no picker, as when the slots are locked during an upload.
        return std::dynamic_pointer_cast<PhotoViewController>(upload->presentedViewController());
    }

    // Fills a slot through the picker with its screenshot `index` (newest first).
    void pickScreenshot(const std::shared_ptr<UploadViewController>& upload, int slot, int index)
    {
        const auto picker = openPicker(upload, slot);
        ASSERT_TRUE(picker);
        // Tapping a library cell hands that screenshot over; index 0 is the photo added last.
        touch.tap(picker->collectionView()->cellForItemAtIndexPath(kit::IndexPath::indexPathForItemInSection(index, 0)));
        touch.wait(1);
    }

    // Fills a slot with any picture, as the picker would hand it over.
    void handOver(const std::shared_ptr<UploadViewController>& upload, int slot, kit::Size size)
    {
        const auto picker = openPicker(upload, slot);
        ASSERT_TRUE(picker);
        // Bypasses the library: the picker's delegate gets a red picture of any size, which is how
        // sizes no library photo has reach the size check.
        picker->pvDelegate()->getImageFromLocation(
            screenshots::solidPicture(int(size.width), int(size.height), kRed));
        // Leaving through the back action closes the picker as a user would after choosing.
        picker->onClickedGoBackBtn();
        touch.wait(1);
    }

    void tapUpload(const std::shared_ptr<UploadViewController>& upload)
    {
        // The slots can push the button below the visible part of the scroll view, so it is
        // scrolled into view before the tap.
        upload->ms()->scrollRectToVisible(upload->uploadButton()->frame(), kit::Animated::No);
        touch.tap(upload->uploadButton());
    }

    std::vector<ScriptedServer::RecordedRequest> uploads() const { return service.requestsFor(kModule, kMethod); }

    bool waitForUploads(std::size_t count)
    {
        // Waits for at least count recorded requests; false means the environment's wait ended
        // first.
        return env.runUntil([&] { return uploads().size() >= count; });
    }

    bool waitUntilAnswered(const std::shared_ptr<UploadViewController>& upload)
    {
        // Bounded at 20 seconds, enough for the silence row whose idle limit is cut to one second.
        return env.runUntil([&] { return !upload->isUploading(); }, 20);
    }

    // The toast showing now: its text and whether its icon is `icon`.
    std::string toast() const
    {
        const auto bar = StatusBar::sharedView();
        // An empty string means no toast, so a test can check that none shows.
        return bar->isShowing() ? bar->stringLabel()->text() : "";
    }
    bool toastIcon(const char* icon) const
    {
        // Compared with the named image at the main screen's scale.
        return StatusBar::sharedView()->topImageView()->image() ==
               kit::Image::named(icon, kit::Screen::main().scale());
    }
    void endToast() { StatusBar::sharedView()->dismiss(); }

    // Declared before navigation, which show() builds from it.
    std::shared_ptr<TaskHall> hall = std::make_shared<TaskHall>();
    std::shared_ptr<kit::NavigationController> navigation = show(hall);
};

TEST_F(UploadViewControllerTest, PickedScreenshotIsUploadedAndTheTaskHallHearsOfItOnce)
{
    // The red photo is added last, so it is the newest and sits at index 0 in the picker.
    screenshots::addPhoto(640, 1136, kGreen, 1);
    screenshots::addPhoto(640, 1136, kRed, 2);
    service.reply(kModule, kMethod, ServiceReplies::success(kit::Value::dictionary()));
    const auto upload = open(taskPhoto(1));

    pickScreenshot(upload, 0, 0);
    ASSERT_TRUE(upload->firstImage());
    EXPECT_FALSE(upload->secImage());
    // Pixel (10,10) of the slot's background shows the red, newest picture was picked.
    EXPECT_EQ(upload->btnArray()[0]->backgroundImage(kit::ControlState::Normal)->pixelAt(10, 10), kRed)
        << "the slot previews the picked screenshot";

    tapUpload(upload);
    // While the request is out the loading view animates and the filled slot stops taking touches.
    EXPECT_TRUE(LoadingView::showLoadingView().animationView());
    EXPECT_FALSE(upload->btnArray()[0]->isUserInteractionEnabled());
    ASSERT_TRUE(waitForUploads(1));
    ASSERT_TRUE(waitUntilAnswered(upload));

    const auto request = uploads()[0];
    // The boundary is this fixed text on every request.
    EXPECT_EQ(request.header("Content-Type"), "multipart/form-data;boundary=0xKhTmLbOuNdArY");
    const Upload sent = readUpload(request.body);
    EXPECT_EQ(sent.parameters["sid"].stringValue(), "sid-42");
    // Tid and Listorder go as strings, "77" and "3", although the task was built with numbers.
    EXPECT_EQ(sent.parameters["Tid"], kit::Value("77"));
    EXPECT_EQ(sent.parameters["Listorder"], kit::Value("3"));
    // The same three fields travel again as one JSON text in content.
    EXPECT_EQ(sent.content, R"({"sid":"sid-42","Tid":"77","Listorder":"3"})");
    ASSERT_EQ(sent.files.size(), 1u);
    // Files are named by slot: userfile_0 for the first, userfile_1 for the second.
    EXPECT_EQ(sent.files[0].name, "userfile_0");
    const auto picture = kit::Image::decode(sent.files[0].bytes);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), (kit::Size{640, 1136}));
    // The 640×1136 picture arrives at full size and decodes back to red.
    EXPECT_EQ(picture->pixelAt(100, 100), kRed);

    EXPECT_EQ(toast(), "截图上传成功，请等待审核");
    EXPECT_TRUE(toastIcon("icon_yes.png"));
    EXPECT_FALSE(LoadingView::showLoadingView().animationView());
    // The screen closes within a second of the success toast, and the hall has been told exactly
    // once.
    touch.wait(1);
    EXPECT_FALSE(isOpen(upload));
    EXPECT_EQ(hall->successes, 1);
}

TEST_F(UploadViewControllerTest, ATwoScreenshotTaskSendsBothInSlotOrder)
{
    screenshots::addPhoto(640, 1136, kGreen, 1);
    screenshots::addPhoto(640, 1136, kRed, 2);
    service.reply(kModule, kMethod, ServiceReplies::success(kit::Value::dictionary()));
    const auto upload = open(taskPhoto(2));

    // Only the second of two slots is filled, with the older, green photo.
    pickScreenshot(upload, 1, 1);
    tapUpload(upload);
    // With a slot still empty the tap shows this toast and sends nothing.
    EXPECT_EQ(toast(), "请插入第二张截图后上传");
    EXPECT_TRUE(toastIcon("laba.png"));
    // The toast is ended so the next check reads a fresh one.
    endToast();

    pickScreenshot(upload, 0, 0);
    tapUpload(upload);
    ASSERT_TRUE(waitForUploads(1));
    ASSERT_TRUE(waitUntilAnswered(upload));

    const Upload sent = readUpload(uploads()[0].body);
    ASSERT_EQ(sent.files.size(), 2u);
    // Files follow slot order, not pick order: slot 0 got red last, yet it is userfile_0.
    EXPECT_EQ(sent.files[0].name, "userfile_0");
    EXPECT_EQ(kit::Image::decode(sent.files[0].bytes)->pixelAt(1, 1), kRed);
    EXPECT_EQ(sent.files[1].name, "userfile_1");
    EXPECT_EQ(kit::Image::decode(sent.files[1].bytes)->pixelAt(1, 1), kGreen);
    EXPECT_EQ(hall->successes, 1);
}

TEST_F(UploadViewControllerTest, PicturesAreCheckedAgainstTheScreenBeforeAnythingIsSent)
{
    const std::string sent = "sent";
    // Each row holds the device, the task's picture count, what each slot gets (nullopt leaves it
    // empty) and either sent or the toast expected.
    struct Row {
        Phone phone;
        int imgCount;
        std::vector<std::optional<kit::Size>> pictures;
        std::string outcome;
    };
    // On the iPhone 5 only 640×1136 passes among the sizes tried, on the iPhone 4 640×960 passes,
    // and on the iPad 768×1024 and 2048×1536 pass while 1024×1024 does not; tasks of zero or two
    // pictures with nothing picked give the same toast.
    const std::vector<Row> rows = {
        {Phone::IPhone5, 1, {kit::Size{640, 1136}}, sent},
        {Phone::IPhone5, 1, {kit::Size{640, 960}}, "上传的图片尺寸不符合要求"},
        {Phone::IPhone5, 0, {}, "请插入截图后上传"},
        {Phone::IPhone5, 2, {}, "请插入截图后上传"},
        {Phone::IPhone5, 2, {kit::Size{640, 1136}, std::nullopt}, "请插入第二张截图后上传"},
        {Phone::IPhone5, 2, {kit::Size{640, 1136}, kit::Size{640, 1136}}, sent},
        {Phone::IPhone5, 2, {kit::Size{640, 960}, kit::Size{640, 1136}}, "上传的图片尺寸不符合要求"},
        {Phone::IPhone5, 2, {kit::Size{640, 960}, kit::Size{640, 960}}, "上传的图片尺寸不符合要求"},
        {Phone::IPhone4, 1, {kit::Size{640, 960}}, sent},
        {Phone::IPad, 1, {kit::Size{768, 1024}}, sent},
        {Phone::IPad, 1, {kit::Size{2048, 1536}}, sent},
        {Phone::IPad, 1, {kit::Size{1024, 1024}}, "上传的图片尺寸不符合要求"},
        {Phone::IPad, 2, {kit::Size{100, 100}, kit::Size{300, 200}}, sent},
    };
    // Every upload is refused, so a sent row only has to produce one more request, not a success.
    service.replyAlways(kModule, kMethod, ServiceReplies::failure(QuenmoorReplies::kRefusedCode));
    // The running count of requests the sent rows should have produced so far.
    std::size_t uploadsSoFar = 0;
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const Row& row = rows[index];
        SCOPED_TRACE("row " + std::to_string(index));
        screenshots::useDevice(row.phone);
        // The window is resized to each device's screen so the upload screen is laid out for that
        // device.
        window->setFrame(kit::Screen::main().bounds());
        const auto upload = open(taskPhoto(row.imgCount));
        for (std::size_t slot = 0; slot < row.pictures.size(); ++slot) {
            if (row.pictures[slot]) {
                handOver(upload, static_cast<int>(slot), *row.pictures[slot]);
            }
        }
        tapUpload(upload);
        if (row.outcome == sent) {
            // The expected total grows by one for each sent row, so it is 3 after the third sent
            // row.
            ASSERT_TRUE(waitForUploads(++uploadsSoFar));
            ASSERT_TRUE(waitUntilAnswered(upload));
        } else {
            EXPECT_EQ(toast(), row.outcome);
            env.runUntilIdle();
            // A row stopped by a toast must leave the request count where it was.
            EXPECT_EQ(uploads().size(), uploadsSoFar);
        }
        endToast();
        upload->dismissViewController(false);
        // Clears any alert left over from the row so the next one starts without it.
        kit::AlertView::reset();
    }
}

TEST_F(UploadViewControllerTest, AFailedUploadKeepsThePicturesForAnotherTry)
{
    using Script = std::function<void(ScriptedServer&)>;
    // After a refusal the service has said how the upload ended, so sending
    // the pictures again is a new upload; otherwise it is the same one, which
    // the service stores once.
    enum class Resend { NewUpload, SameUpload };
    struct Row {
        const char* what;
        Script script;
        Resend resend;
    };
    const std::vector<Row> rows = {
        {"refused",
         [](ScriptedServer& server) { server.reply(kModule, kMethod, ServiceReplies::failure(QuenmoorReplies::kRefusedCode)); },
         Resend::NewUpload},
        {"not JSON", [](ScriptedServer& server) { server.replyNotJSON(kModule, kMethod, "<html>busy</html>"); },
         Resend::SameUpload},
        {"connection dropped", [](ScriptedServer& server) { server.replyDroppingConnection(kModule, kMethod); },
         Resend::SameUpload},
        {"silence",
         [](ScriptedServer& server) {
             // The network layer's 10-second idle limit, shortened in real time.
             kit::URLConnection::setIdleIntervalOverrideForTesting(1.0);
             // The reply is held and not released here, so the request goes unanswered until the
             // one-second idle limit ends it.
             server.replyHeld(kModule, kMethod, ServiceReplies::success(kit::Value::dictionary()));
         },
         Resend::SameUpload},
    };
    // One photo serves every row; each row opens a fresh screen and picks it again.
    screenshots::addPhoto(640, 1136, kRed, 1);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto upload = open(taskPhoto(1));
        pickScreenshot(upload, 0, 0);
        // Requests from earlier rows are counted so each row checks only its own two.
        const std::size_t before = uploads().size();
        // The row's script is installed only now, after picking, so it answers exactly this row's
        // first upload.
        row.script(service);
        tapUpload(upload);
        ASSERT_TRUE(waitForUploads(before + 1));
        ASSERT_TRUE(waitUntilAnswered(upload));

        EXPECT_EQ(toast(), "上传截图失败，请重新上传");
        EXPECT_TRUE(toastIcon("icon_no.png"));
        EXPECT_FALSE(LoadingView::showLoadingView().animationView());
        // A failure unlocks the slot and keeps the picture, so sending again needs no new pick.
        EXPECT_TRUE(upload->btnArray()[0]->isUserInteractionEnabled());
        EXPECT_TRUE(upload->firstImage());
        touch.wait(1);
        // Unlike after a success, the screen is still open a second after a failure.
        EXPECT_TRUE(isOpen(upload));
        EXPECT_EQ(hall->successes, 0);
        endToast();
        // The normal idle limit is restored so the retry is not cut short.
        kit::URLConnection::setIdleIntervalOverrideForTesting(std::nullopt);

        service.reply(kModule, kMethod, ServiceReplies::success(kit::Value::dictionary()));
        tapUpload(upload);
        ASSERT_TRUE(waitForUploads(before + 2));
        ASSERT_TRUE(waitUntilAnswered(upload));
        EXPECT_EQ(readUpload(uploads().back().body).files.size(), 1u);
        // This row's first request sits at index before; the retry is the last one recorded.
        const kit::Value firstToken = readUpload(uploads()[before].body).parameters["RequestToken"];
        const kit::Value resentToken = readUpload(uploads().back().body).parameters["RequestToken"];
        EXPECT_FALSE(firstToken.stringValue().empty());
        // Tokens must match when the row is marked SameUpload and differ after a refusal.
        EXPECT_EQ(firstToken == resentToken, row.resend == Resend::SameUpload);
        touch.wait(1);
        EXPECT_FALSE(isOpen(upload));
        EXPECT_EQ(hall->successes, 1);
        // Reset so the next row again expects exactly one success.
        hall->successes = 0;
        endToast();
    }
}

TEST_F(UploadViewControllerTest, TheUploadButtonSendsNothingMoreWhileAnUploadIsUnderWay)
{
    screenshots::addPhoto(640, 1136, kRed, 1);
    // The held reply keeps the first upload in flight until release() is called.
    const auto hold = service.replyHeld(kModule, kMethod, ServiceReplies::success(kit::Value::dictionary()));
    const auto upload = open(taskPhoto(1));
    pickScreenshot(upload, 0, 0);

    tapUpload(upload);
    ASSERT_TRUE(waitForUploads(1));
    // A second upload tap and a slot tap while in flight must neither send nor open a picker.
    tapUpload(upload);
    touch.tap(upload->btnArray()[0]);
    touch.wait(1);
    EXPECT_FALSE(upload->presentedViewController()) << "the slots are locked";

    hold->release();
    ASSERT_TRUE(waitUntilAnswered(upload));
    // Only one request went out despite the second tap.
    EXPECT_EQ(uploads().size(), 1u);
    EXPECT_EQ(hall->successes, 1);
}

TEST_F(UploadViewControllerTest, BackClosesAtOnceWhenNothingWasPickedAndAsksOtherwise)
{
    screenshots::addPhoto(640, 1136, kRed, 1);
    auto upload = open(taskPhoto(1));
    // With nothing picked, back closes the screen without asking.
    touch.tap(upload->headBar()->leftBtn());
    touch.wait(1);
    EXPECT_FALSE(isOpen(upload));
    EXPECT_FALSE(kit::AlertView::visibleAlert());

    upload = open(taskPhoto(1));
    pickScreenshot(upload, 0, 0);
    touch.tap(upload->headBar()->leftBtn());
    const auto alert = kit::AlertView::visibleAlert();
    ASSERT_TRUE(alert);
    // A picked picture makes back ask first; cancelling keeps both the screen and the picture.
    EXPECT_EQ(alert->title(), "温馨提示");
    EXPECT_EQ(alert->message(), "放弃本次编辑？");
    ASSERT_TRUE(touch.tapAlertButton("取消"));
    touch.wait(1);
    EXPECT_TRUE(isOpen(upload));
    EXPECT_TRUE(upload->firstImage());

    touch.tap(upload->headBar()->leftBtn());
    // Confirming closes the screen with nothing sent and no success reported.
    ASSERT_TRUE(touch.tapAlertButton("放弃"));
    touch.wait(1);
    EXPECT_FALSE(isOpen(upload));
    EXPECT_EQ(hall->successes, 0);
    EXPECT_TRUE(uploads().empty());
}

TEST_F(UploadViewControllerTest, TheButtonRowTipAndSlotsFollowTheTask)
{
    // Each row holds the number of sample pictures, the review flag, the slot count, the expected
    // row buttons as title and x, and the slots' x positions.
    struct Row {
        int samples;
        int isPl;
        int imgCount;
        std::vector<std::pair<std::string, double>> buttons;
        std::vector<double> slots;
    };
    // One button sits at x 84.5 and two sit at 7 and 160; a task of zero or one picture gets one
    // slot at x 85.5, and two pictures get slots at 7 and 169.
    const std::vector<Row> rows = {
        {0, 0, 1, {}, {85.5}},
        {1, 0, 2, {{"示例图", 84.5}}, {7, 169}},
        {0, 1, 0, {{"去评论", 84.5}}, {85.5}},
        {2, 1, 1, {{"示例图", 7}, {"去评论", 160}}, {85.5}},
    };
    for (const Row& row : rows) {
        kit::Value samples = kit::Value::list();
        for (int index = 0; index < row.samples; ++index) {
            // Sample addresses differ per index; nothing is fetched because the fixture's fetcher
            // returns nothing.
            const std::string address = "http://pictures.example/" + std::to_string(index) + ".png";
            samples.append(QuenmoorReplies::samplePicture(640, 1136, address));
        }
        const auto upload = open(taskPhoto(row.imgCount, samples, row.isPl));
        const double textBottom = upload->missionLabel()->frame().maxY();
        std::vector<std::pair<std::string, double>> buttons;
        for (const auto& button : upload->rowButtons()) {
            buttons.emplace_back(button->title(kit::ControlState::Normal), button->frame().minX());
            // Row buttons sit 10 points below the mission text.
            EXPECT_EQ(button->frame().minY(), textBottom + 10);
        }
        EXPECT_EQ(buttons, row.buttons);
        // The tip follows 10 points below the text with no buttons, or 60 below with them, leaving
        // room for the button row.
        EXPECT_EQ(upload->tipView()->frame().minY(), textBottom + (row.buttons.empty() ? 10 : 60));
        std::vector<double> slots;
        for (const auto& slot : upload->btnArray()) {
            slots.push_back(slot->frame().minX());
            EXPECT_EQ(slot->frame().minY(), upload->tipView()->frame().maxY() + 10);
        }
        EXPECT_EQ(slots, row.slots);
        EXPECT_EQ(upload->uploadButton()->frame(),
                  (kit::Rect{7, upload->btnArray()[0]->frame().maxY() + 10, 306, 40}));
        // The scroll view fills the 568-point screen below the top 64, so it is 504 tall, and its
        // content is one point taller at 505.
        EXPECT_EQ(upload->ms()->frame(), (kit::Rect{0, 64, 320, 568 - 64}));
        EXPECT_EQ(upload->ms()->contentSize(), (kit::Size{320, 568 - 64 + 1}));
        upload->dismissViewController(false);
    }
}

TEST_F(UploadViewControllerTest, SamplePicturesShowFullScreenFittedToTheirPagesUntilTapped)
{
    kit::Value samples = kit::Value::list();
    // One sample has the screen's own proportions and one is square, to check fitting.
    samples.append(QuenmoorReplies::samplePicture(1280, 2272, "http://pictures.example/tall.png"));
    samples.append(QuenmoorReplies::samplePicture(100, 100, "http://pictures.example/square.png"));
    const auto upload = open(taskPhoto(1, samples));

    touch.tap(upload->rowButtons().at(0));
    const auto window = kit::Application::shared().keyWindow();
    const auto viewer = std::dynamic_pointer_cast<ShowImgView>(window->subviews().back());
    ASSERT_TRUE(viewer);
    // The viewer covers the whole 320×568 window.
    EXPECT_EQ(viewer->frame(), (kit::Rect{0, 0, 320, 568}));
    const auto& pages = viewer->scrollView()->subviews();
    std::vector<kit::Rect> frames;
    for (const auto& page : pages) {
        // Only image views count as pages; other subviews of the scroll view are skipped.
        if (std::dynamic_pointer_cast<kit::ImageView>(page)) {
            frames.push_back(page->frame());
        }
    }
    // The tall sample fills its page exactly; the square one is scaled to the 320 width and
    // centred vertically at (568 − 320) / 2 = 124 on the second page at x 320.
    EXPECT_EQ(frames, (std::vector<kit::Rect>{{0, 0, 320, 568}, {320, 124, 320, 320}}));
    // Two pages side by side give a content width of 640.
    EXPECT_EQ(viewer->scrollView()->contentSize(), (kit::Size{640, 568}));
    EXPECT_FALSE(viewer->pc()->isHidden());
    // The page control is a 30-point strip at the bottom: 568 − 30 = 538.
    EXPECT_EQ(viewer->pc()->frame(), (kit::Rect{0, 538, 320, 30}));

    // A leftward drag of 280 points settles on the second page, at offset 320.
    touch.drag({300, 300}, {20, 300});
    touch.wait(1);
    EXPECT_EQ(viewer->scrollView()->contentOffset().x, 320);
    EXPECT_EQ(viewer->pc()->currentPage(), 1);

    // A tap closes the viewer and leaves the upload screen open.
    touch.tap(kit::Point{160, 300});
    touch.wait(1);
    EXPECT_FALSE(viewer->superview());
    EXPECT_TRUE(isOpen(upload));

    kit::Value one = kit::Value::list();
    one.append(QuenmoorReplies::samplePicture(640, 1136, "http://pictures.example/one.png"));
    EXPECT_TRUE(ShowImgView::initWithImgListArr(one)->pc()->isHidden()) << "one picture has no page control";
}

TEST_F(UploadViewControllerTest, SamplePicturesCoverTheWindowTheScreenShowsIn)
{
    kit::Value samples = kit::Value::list();
    samples.append(QuenmoorReplies::samplePicture(640, 1136, "http://pictures.example/one.png"));
    auto upload = UploadViewController::create();
    upload->setTaskPhoto(taskPhoto(1, samples));
    // A window in front of the key window, which stays key.
    const auto other = kit::Window::create(kit::Screen::main().bounds());
    kit::NavigationController::create(upload)->showAsRootOf(other);
    other->setHidden(false);
    touch.wait(1);
    // Guards that the other window did not become key, which the check below relies on.
    ASSERT_NE(kit::Application::shared().keyWindow(), other);

    touch.tap(upload->rowButtons().at(0));
    EXPECT_TRUE(std::dynamic_pointer_cast<ShowImgView>(other->subviews().back()));
    // The viewer goes into the window holding the screen, not onto the key window.
    EXPECT_FALSE(std::dynamic_pointer_cast<ShowImgView>(window->subviews().back())) << "nothing over the key window";
}

TEST_F(UploadViewControllerTest, TheReviewButtonOpensTheStorePage)
{
    const auto upload = open(taskPhoto(1, kit::Value::list(), 1));
    touch.tap(upload->rowButtons().at(0));
    // The review button opens the task's store address and nothing else.
    EXPECT_EQ(kit::Application::shared().openedURLs(), (std::vector<std::string>{"http://apps.example/item/77"}));
}

TEST(UploadEncodingTest, SmallPicturesGoAsPNGAndLargerOnesAsJPEGOfFallingQuality)
{
    struct Row {
        std::size_t pngLength;
        std::optional<double> quality;
    };
    // PNG data up to 51200 bytes (50 × 1024) is kept; 51201 to 102400 (100 × 1024) becomes JPEG at
    // 0.6, and anything larger JPEG at 0.1.
    for (const Row& row : {Row{1, std::nullopt}, Row{51200, std::nullopt}, Row{51201, 0.6}, Row{102400, 0.6},
                           Row{102401, 0.1}}) {
        EXPECT_EQ(UploadViewController::jpegQualityForPNGLength(row.pngLength), row.quality) << row.pngLength;
    }

    const kit::Bytes plain = UploadViewController::getImageData(screenshots::solidPicture(640, 1136, kRed));
    ASSERT_GE(plain.size(), 4u);
    // PNG data begins with byte 0x89 followed by the letters PNG, so the second byte is P.
    EXPECT_EQ(plain[1], 'P') << "a one-colour screenshot is small enough to go as PNG";

    // Scale 1, so the bitmap is 640×1136 pixels.
    kit::BitmapContext noise(kit::Size{640, 1136}, 1);
    for (int y = 0; y < 1136; y += 2) {
        for (int x = 0; x < 640; x += 2) {
            // A different colour for each 2×2 block keeps the PNG large enough for the JPEG path
            // to be taken.
            noise.fillRect({double(x), double(y), 2, 2}, kit::Color::rgb((x * 7 + y * 13) % 256, (x * y) % 256, y % 256));
        }
    }
    const kit::Bytes busy = UploadViewController::getImageData(noise.makeImage());
    ASSERT_GE(busy.size(), 2u);
    // JPEG data starts with the start-of-image marker FF D8.
    EXPECT_EQ(busy[0], 0xFF);
    EXPECT_EQ(busy[1], 0xD8);
}

}
