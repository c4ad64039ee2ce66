/*
 * Checks that every screen showing the signed-in user's own avatar makes the same choice from the
 * same settings: a decodable picture chosen on the device comes first, then the stored address,
 * then the screen's placeholder. The fixture signs in and makes every fetch answer a remote
 * picture of a known colour. Four screens are built, the account tab, the profile, a message cell
 * and a comment cell, each judged by shownIn. The table test sets the stored picture and address,
 * opens every screen, and compares.
 */
#include "Presentation/SignedInAvatar.h"

#include "Base/MyUserDefault.h"
#include "Community/Comment.h"
#include "Community/MessageCell.h"
#include "Community/ShowPostsDetailCommentCell.h"
#include "Community/SysMessage.h"
#include "Foundation/Clock.h"
#include "Graphics/Image.h"
#include "MyAccount/InforViewController.h"
#include "MyAccount/NewUserCenterController.h"
#include "MyAccount/NewUserTableCell.h"
#include "MyAccount/User.h"
#include "Presentation/SDWebCacheCategory.h"
#include "UI/ImageView.h"
#include "UI/Screen.h"
#include "support/Application/ScreenTest.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// The two colours differ from each other and from the placeholders, so a centre pixel tells the
// sources apart.
const kit::Color kChosenColour = kit::Color::rgb(40, 80, 220);
const kit::Color kRemoteColour = kit::Color::rgb(220, 40, 40);
constexpr const char* kStoredAddress = "http://pics/me.png";

kit::Bytes pngOf(kit::Size size, kit::Color color)
{
    return kit::Image::withColor(color)->scaledTo(size)->pngData();
}

enum class Shown { ChosenPicture, RemotePicture, Placeholder, SomethingElse };

// Names are indexed by the enum value, so the array must follow the enum's order.
std::ostream& operator<<(std::ostream& out, Shown shown)
{
    constexpr const char* kNames[] = {"the chosen picture", "the remote picture", "the placeholder",
                                      "something else"};
    return out << kNames[static_cast<int>(shown)];
}

// What a screen's avatar shows, told by the colours of the two pictures and
// by the screen's own placeholder.
Shown shownIn(const kit::ImageView& avatar, const char* placeholder)
{
    const auto image = avatar.image();
    if (!image) {
        return Shown::SomethingElse;
    }
    // Compared by pointer, so this matches only if named() hands back the same shared image for
    // the same name and scale.
    if (image == kit::Image::named(placeholder, kit::Screen::main().scale())) {
        return Shown::Placeholder;
    }
    // Any other image is judged by its centre pixel, in pixels, so the screen scale does not
    // matter.
    const kit::Color centre = image->pixelAt(image->pixelWidth() / 2, image->pixelHeight() / 2);
    return centre == kChosenColour   ? Shown::ChosenPicture
           : centre == kRemoteColour ? Shown::RemotePicture
                                     : Shown::SomethingElse;
}

// Every screen that shows the signed-in user's own avatar, each with its own
// placeholder and its own way of loading, for the same settings; every
// address answers the remote picture.
class SignedInAvatarTest : public ScreenTest {
protected:
    SignedInAvatarTest()
    {
        signIn("sid-own");
        // Every address answers a 60 × 40 remote picture, so only an empty address can leave a
        // placeholder.
        SDWebCacheCategory::setFetcher(
            [](const std::string&) -> std::optional<kit::Bytes> { return pngOf({60, 40}, kRemoteColour); });
    }
    // Releases held service requests and restores the default fetcher for later tests.
    ~SignedInAvatarTest() override
    {
        service.releaseAll();
        SDWebCacheCategory::setFetcher({});
    }

    static MyUserDefault& settings() { return MyUserDefault::standardUserDefaults(); }

    // The user information the account tab and the profile hold: the
    // address the service gave, which the login stored as well.
    static std::string userInformation(const std::string& address)
    {
        return R"({"NickName":"小明","Icon":")" + address + R"("})";
    }

    void settle()
    {
        env.runUntilIdle();
        env.fastForwardBy(1);
    }

    Shown accountTab(const std::string& address)
    {
        // The reply is scripted before the screen is made, because the screen asks for user
        // information once shown.
        service.reply("MyCenterUI", "GetUserInfo", R"({"flag":1,"body":)" + userInformation(address) + "}");
        const auto screen = NewUserCenterController::create();
        show(screen);
        // The expected count grows by one per call, since every row opens the tab again.
        EXPECT_TRUE(waitForRequests("MyCenterUI", "GetUserInfo", ++accountTabsOpened));
        // Waits for the screen's own request to finish before settling, so the address from the
        // reply is the one in use.
        EXPECT_TRUE(env.runUntil([&] { return !screen->isRequesting(); }));
        settle();
        return shownIn(*screen->cellAt(NewUserCenterController::kHeadRow)->userIcon(), "touxiang.png");
    }

    Shown profile(const std::string& address)
    {
        const auto screen = InforViewController::create();
        screen->setUser(std::make_shared<User>(*kit::Value::parseJson(userInformation(address))));
        show(screen);
        settle();
        return shownIn(*screen->headImage(), "touxiang.png");
    }

    // Neither the message nor the comment below is given the row's address, so these two cells can
    // reach it only through the stored settings.
    Shown messageCentre()
    {
        kit::Value entry = kit::Value::dictionary();
        entry.set("Id", 7);
        entry.set("Msg", "金豆什么时候到账？");
        entry.set("Status", 1);
        entry.set("Time", static_cast<long long>(kit::Clock::now()));
        entry.set("Type", SysMessage::kUserType);
        const auto cell = MessageCell::create(MessageCell::Kind::Message);
        cell->setMsg(SysMessage::initSysMessageByDic(entry));
        cell->initMessageCellContentWith();
        settle();
        return shownIn(*cell->avatarView(), "touxiang2");
    }

    Shown justWrittenComment()
    {
        const auto cell = ShowPostsDetailCommentCell::create();
        window->addSubview(cell);
        cell->showComment(Comment(kit::Value(1), kit::Value("好"), kit::Value(), kit::Value("小明"), kit::Value(44),
                                  kit::Value(""), kit::Value(static_cast<long long>(kit::Clock::now()))));
        settle();
        return shownIn(*cell->userLogoImg(), "touxiang2");
    }

    std::size_t accountTabsOpened = 0;
};

TEST_F(SignedInAvatarTest, EveryScreenShowingTheOwnAvatarChoosesTheSame)
{
    struct Row {
        const char* what;
        std::optional<kit::Bytes> chosen;
        std::string address;
        Shown shown;
    };
    const std::vector<Row> rows = {
        {"a picture chosen on this device", pngOf({20, 20}, kChosenColour), kStoredAddress, Shown::ChosenPicture},
        {"chosen bytes that make no picture", kit::Bytes{'n', 'o', 't'}, kStoredAddress, Shown::RemotePicture},
        {"nothing chosen", std::nullopt, kStoredAddress, Shown::RemotePicture},
        {"nothing chosen and no address", std::nullopt, "", Shown::Placeholder},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // An empty Value stands for nothing chosen.
        settings().setUserPic(row.chosen ? kit::Value(*row.chosen) : kit::Value());
        settings().setUserIconUrlStr(kit::Value(row.address));

        // Each screen is opened while the map is built, and the map sorts them by name for the
        // report loop.
        const std::map<std::string, Shown> shown = {
            {"the account tab", accountTab(row.address)},
            {"the profile", profile(row.address)},
            {"the message centre", messageCentre()},
            {"a comment just written", justWrittenComment()},
        };

        for (const auto& [screen, avatar] : shown) {
            EXPECT_EQ(avatar, row.shown) << screen;
        }
    }
}

}
