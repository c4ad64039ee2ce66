#pragma once

#include "Graphics/Image.h"
#include "UI/Control.h"
#include "UI/ImageView.h"
#include "UI/Label.h"

#include <map>
#include <optional>
#include <string>

// The platform's custom button: a title, an image and a background image per
// state (Normal, Highlighted, Disabled, Selected, or a combination). A state
// with no value of its own shows the Normal state's. The background image is
// stretched over the bounds; the image (at its own size) and the title (as
// wide as it needs, at most what is left) are centred side by side as a
// group, image on the left, within the bounds less contentEdgeInsets, as
// contentHorizontalAlignment and contentVerticalAlignment say. Each one's
// edge insets then shrink the area it is placed in, which moves it by half
// the difference of opposite insets when centred.
//
// The title label and the image view are subviews made on first use; the
// background sits behind both. Defaults: white title in system font 15,
// clear background.
namespace kit {

class Button : public Control {
public:
    static constexpr double kDefaultTitleFontSize = 15;

    static std::shared_ptr<Button> create(const Rect& frame = {});

    Button(Token, const Rect& frame);

    void setTitle(std::optional<std::string> title, ControlState state);
    void setTitleColor(std::optional<Color> color, ControlState state);
    void setImage(std::shared_ptr<const Image> image, ControlState state);
    void setBackgroundImage(std::shared_ptr<const Image> image, ControlState state);

    // The value for `state`, falling back to the Normal state's.
    std::string title(ControlState state) const;
    Color titleColor(ControlState state) const;
    std::shared_ptr<const Image> image(ControlState state) const;
    std::shared_ptr<const Image> backgroundImage(ControlState state) const;

    std::string currentTitle() const { return title(state()); }
    Color currentTitleColor() const { return titleColor(state()); }
    std::shared_ptr<const Image> currentImage() const { return image(state()); }
    std::shared_ptr<const Image> currentBackgroundImage() const { return backgroundImage(state()); }

    std::shared_ptr<Label> titleLabel();
    std::shared_ptr<ImageView> imageView();

    const EdgeInsets& contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(const EdgeInsets& insets);
    const EdgeInsets& titleEdgeInsets() const { return titleInsets_; }
    void setTitleEdgeInsets(const EdgeInsets& insets);
    const EdgeInsets& imageEdgeInsets() const { return imageInsets_; }
    void setImageEdgeInsets(const EdgeInsets& insets);

    // Where the title and the image go in the current bounds.
    Rect titleRect();
    Rect imageRect();

    // The image and the title side by side, plus the content insets.
    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;

protected:
    void stateDidChange() override;

private:
    struct StateContent {
        std::optional<std::string> title;
        std::optional<Color> titleColor;
        std::shared_ptr<const Image> image;
        std::shared_ptr<const Image> backgroundImage;
    };

    template <class T>
    T lookUp(ControlState state, T StateContent::*field) const;
    StateContent& contentFor(ControlState state) { return content_[static_cast<unsigned>(state)]; }
    void updateContent();
    void makeTitleLabel();
    void makeImageView();
    Size titleSize(double maxWidth) const;
    Size imageSize() const;
    void placeContent(Rect& imageRect, Rect& titleRect) const;

    std::map<unsigned, StateContent> content_;
    std::shared_ptr<ImageView> backgroundView_;
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<Label> titleLabel_;
    EdgeInsets contentInsets_;
    EdgeInsets titleInsets_;
    EdgeInsets imageInsets_;
};

}
