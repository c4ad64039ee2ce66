/*
 * Builds and fills the author block of a comment or post row from the measures an AuthorLayout
 * holds. addTo runs first and returns the three views, and showNameAndTime must later be given
 * those same views to fill them.
 */
#include "Presentation/AuthorLayout.h"

#include "Graphics/Font.h"
#include "Presentation/MarvikLabel.h"

AuthorLayout::Views AuthorLayout::addTo(kit::View& content) const
{
    constexpr int kOneLine = 1;
    // Both labels start zero-sized and empty, so nothing shows until showNameAndTime sizes them.
    // Until then the age waits at name.x and timeTopWhenBuilt.
    Views views{
        .avatar = kit::ImageView::create(avatar),
        .name = MarvikLabel::create({name.x, name.y, 0, 0}, std::string(), kit::Font::systemFont(nameFontSize),
                                    nameColor, kit::TextAlignment::Left, kOneLine),
        .time = MarvikLabel::create({name.x, timeTopWhenBuilt, 0, 0}, std::string(),
                                    kit::Font::systemFont(timeFontSize), timeColor, kit::TextAlignment::Left, kOneLine),
    };
    content.addSubview(views.avatar);
    content.addSubview(views.name);
    content.addSubview(views.time);
    return views;
}

void AuthorLayout::showNameAndTime(const Views& views, const std::string& name, const std::string& time) const
{
    views.name->setText(name);
    views.name->sizeToFit();
    views.time->setText(time);
    views.time->sizeToFit();
    // Frames are read only after both sizeToFit calls, so the age follows the name's fitted
    // height. For example, a name 17 high at y 10 with a gap of 4 puts the age's top at 31.
    const kit::Rect shownName = views.name->frame();
    const kit::Rect shownTime = views.time->frame();
    views.time->setFrame(
        {shownName.minX(), shownName.maxY() + timeGapBelowName, shownTime.width(), shownTime.height()});
}
