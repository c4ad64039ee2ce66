#pragma once

#include "Graphics/Image.h"
#include "Presentation/PhotoSourceSheet.h"
#include "Presentation/ScreenRequests.h"
#include "UI/ImagePickerController.h"
#include "UI/ViewController.h"
#include "Wire/ActionRequest.h"

#include <memory>
#include <optional>
#include <string>

class HeadToolBar;
class MScrollVIew;
class User;

namespace kit {
class Button;
class Control;
class ImageView;
class Label;
class TextField;
}

// The profile screen "用户信息": the avatar, which the user replaces with a
// photo (the sheet offers "拍照" and "从相册选择"; the picker's square crop,
// scaled by AvatarPicture, goes up as ChangePic), and the nickname, which is
// set once: a profile whose nickname is the empty text gets a field and the
// claim button "领取金豆", any other only a label. The nickname meets
// NicknameRules before SetNick carries it. A tip panel names the beans the
// first nickname and avatar earn.
//
// What a successful reply confirms is kept in the settings store: the
// nickname sent ("UserNickname"), and the PNG of the picture that went up
// ("userPic"), which the account tab shows from then on. The gift toasts show
// beans only when the reply says some were given. While an upload is under
// way a second picture is not sent. A reply that could not be read keeps
// nothing and tells the user the outcome is not known; the same picture
// sent again is the same upload. The screen reads the User it is handed
// and never writes it. A reply that comes after the screen has left is still
// kept in the settings store, but shows no toast and pops nothing.
//
// The account tab creates one for each visit. Main thread only.
class InforViewController : public kit::ViewController {
public:
    static constexpr const char* kTitle = "用户信息";
    static constexpr const char* kPlaceholder = "输入你的名字";
    static constexpr const char* kClaimTitle = "领取金豆";
    static constexpr const char* kTipTitle = "修改提示:";
    static constexpr const char* kNameSet = "取名成功";
    static constexpr const char* kAvatarChanged = "头像更换成功";
    static constexpr const char* kAvatarFailed = "更换头像失败，请再次上传";

    static std::shared_ptr<InforViewController> create();

    const std::shared_ptr<User>& user() const { return user_; }
    void setUser(std::shared_ptr<User> user) { user_ = std::move(user); }

    void viewDidLoad() override;
    void willMoveToParentViewController(const std::shared_ptr<kit::ViewController>& parent) override;

    const std::shared_ptr<kit::ImageView>& headImage() const { return headImage_; }
    const std::shared_ptr<kit::Button>& changeImageButton() const { return changeImageButton_; }
    const std::shared_ptr<kit::TextField>& textFiled() const { return textFiled_; }
    const std::shared_ptr<kit::Button>& claimButton() const { return claimButton_; }
    const std::shared_ptr<kit::Label>& nameLabel() const { return nameLabel_; }
    bool isUploading() const { return isUploading_; }

private:
    std::shared_ptr<InforViewController> self();
    void loadContentView();
    void loadAvatar();
    void loadNicknameField(double top);
    std::shared_ptr<kit::Label> loadLabelWithFrame(const kit::Rect& frame, const std::string& text);
    std::shared_ptr<kit::Button> loadButtonWithFrame(const kit::Rect& frame);
    void setTipsContextPositon(const kit::View& above);
    void getJDRewardClick(kit::Control& sender);
    void checkName(const std::string& nickname);
    void sendNick(const std::string& nickname);
    void onClickedChangeImage(kit::Control& sender);
    void takePickedAvatar(const kit::PickedMedia& media);
    void sendSaveInforRequest(std::shared_ptr<const kit::Image> picture);
    void avatarAnswered(const std::shared_ptr<const kit::Image>& picture, const ActionAnswer<int>& answer);
    void avatarReplied(const std::shared_ptr<const kit::Image>& picture, std::optional<int> beans);
    void goBackClicked(kit::Control& sender);
    void closeKeyboard();
    bool avatarCountsAsSet() const;

    std::shared_ptr<User> user_;
    std::shared_ptr<HeadToolBar> headBar_;
    std::shared_ptr<MScrollVIew> ms_;
    std::shared_ptr<kit::ImageView> headImage_;
    std::shared_ptr<kit::Button> changeImageButton_;
    std::shared_ptr<kit::TextField> textFiled_;
    std::shared_ptr<kit::Button> claimButton_;
    std::shared_ptr<kit::Label> nameLabel_;
    std::shared_ptr<PhotoSourceSheet> photoSheet_;
    bool isUploading_ = false;
    ScreenRequests requests_;
    // The nickname and the avatar sent, each sent again as it was until the
    // service answers.
    ActionRequest nick_;
    ActionRequest avatar_;
};
