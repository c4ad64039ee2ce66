#pragma once

#include "Graphics/Color.h"
#include "UI/Button.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/TableViewCell.h"
#include "UI/View.h"

#include <memory>
#include <string>

class GoodsModel;

// One row of the prize list: two halves side by side, each a prize's
// picture, its short description and its price in beans. The last row of
// an odd count shows only its left half. A tap anywhere in a half below its
// top margin reaches that half's button, which the screen gives its action
// and the index of the prize as its tag. The row is built once and filled on
// each reuse.
class RewardGoodsView : public kit::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "RewardGoodsCell";
    static constexpr double kRowHeight = 143;
    static constexpr double kLeftHalfX = 7;
    static constexpr double kRightHalfX = 163;
    static constexpr double kHalfWidth = 150;
    static constexpr double kNameFontSize = 11;
    static constexpr double kBeanFontSize = 16;
    static constexpr kit::Color kNameColor = kit::Color::rgb(66, 68, 70);
    static constexpr kit::Color kBeanColor = kit::Color::rgb(255, 170, 25);
    static constexpr const char* kPlaceholderImage = "pic_def.png";

    static std::shared_ptr<RewardGoodsView> create(std::string reuseIdentifier);
    RewardGoodsView(Token token, std::string reuseIdentifier);

    // The prizes shown; the right one is nothing when the right half hides.
    const std::shared_ptr<GoodsModel>& leftGoods() const { return leftGoods_; }
    const std::shared_ptr<GoodsModel>& rightGoods() const { return rightGoods_; }
    // Shows `left` and, when given, `right`, loading their pictures.
    void setGoods(std::shared_ptr<GoodsModel> left, std::shared_ptr<GoodsModel> right);
    // Fills the labels from the prizes and sizes them to their texts.
    void initCellContent();

    const std::shared_ptr<kit::View>& leftView() const { return leftView_; }
    const std::shared_ptr<kit::View>& rightView() const { return rightView_; }
    const std::shared_ptr<kit::ImageView>& leftImage() const { return leftImage_; }
    const std::shared_ptr<kit::ImageView>& rightImage() const { return rightImage_; }
    const std::shared_ptr<kit::Label>& leftNameLab() const { return leftNameLab_; }
    const std::shared_ptr<kit::Label>& rightNameLab() const { return rightNameLab_; }
    const std::shared_ptr<kit::Label>& leftNeedBeanLab() const { return leftNeedBeanLab_; }
    const std::shared_ptr<kit::Label>& rightNeedBeanLab() const { return rightNeedBeanLab_; }
    const std::shared_ptr<kit::Button>& leftBtn() const { return leftBtn_; }
    const std::shared_ptr<kit::Button>& rightBtn() const { return rightBtn_; }

private:
    struct Half {
        std::shared_ptr<kit::View> view;
        std::shared_ptr<kit::ImageView> image;
        std::shared_ptr<kit::Label> name;
        std::shared_ptr<kit::Label> bean;
        std::shared_ptr<kit::Button> button;
    };

    void build();
    static Half makeHalf(double x, double pictureWidth);
    static void fill(const Half& half, const std::shared_ptr<GoodsModel>& goods);

    std::shared_ptr<GoodsModel> leftGoods_;
    std::shared_ptr<GoodsModel> rightGoods_;
    std::shared_ptr<kit::View> leftView_;
    std::shared_ptr<kit::View> rightView_;
    std::shared_ptr<kit::ImageView> leftImage_;
    std::shared_ptr<kit::ImageView> rightImage_;
    std::shared_ptr<kit::Label> leftNameLab_;
    std::shared_ptr<kit::Label> rightNameLab_;
    std::shared_ptr<kit::Label> leftNeedBeanLab_;
    std::shared_ptr<kit::Label> rightNeedBeanLab_;
    std::shared_ptr<kit::Button> leftBtn_;
    std::shared_ptr<kit::Button> rightBtn_;
};
