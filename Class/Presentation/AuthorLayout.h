#pragma once

#include "Graphics/Color.h"
#include "Graphics/Geometry.h"
#include "UI/ImageView.h"
#include "UI/View.h"

#include <memory>
#include <string>

class MarvikLabel;

// Where a comment or post row shows its author: the avatar at the row's
// left, the name beside it and the age under the name, starting where the
// name starts. The rows of an activity's comments and of a show-off post's
// detail and replies place these three alike and differ only in their
// measures, which each row gives as one AuthorLayout. addTo() builds the
// three views at their first places (the labels empty, one line each) and
// adds them to a row's content, avatar first; showNameAndTime() fits both
// labels to their texts and puts the age timeGapBelowName under the name.
// Loading the avatar stays with the row, which knows where its author's
// picture comes from.
struct AuthorLayout {
    struct Views {
        std::shared_ptr<kit::ImageView> avatar;
        std::shared_ptr<MarvikLabel> name;
        std::shared_ptr<MarvikLabel> time;
    };

    kit::Rect avatar;
    // The name's top left corner; the age starts at the same left.
    kit::Point name;
    double nameFontSize = 0;
    kit::Color nameColor;
    double timeFontSize = 0;
    kit::Color timeColor;
    // The age's top until the row is first filled.
    double timeTopWhenBuilt = 0;
    double timeGapBelowName = 0;

    Views addTo(kit::View& content) const;
    void showNameAndTime(const Views& views, const std::string& name, const std::string& time) const;
};
