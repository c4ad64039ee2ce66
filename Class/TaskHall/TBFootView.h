#pragma once

#include "Graphics/Color.h"
#include "Graphics/Geometry.h"
#include "UI/Label.h"
#include "UI/View.h"

#include <memory>
#include <string>

// The header of a task-hall section ("最热门任务", "未参与", "已参与",
// "已完成"): a light grey band across the screen with a grey title at its
// left. The table asks its delegate for a header view per section, so this
// is a plain view; the task hall makes one each time and sets the title
// through titleLab(). Main thread only.
class TBFootView : public kit::View {
public:
    static constexpr kit::Color kBandColor = kit::Color::rgb(230, 230, 230);
    static constexpr kit::Color kTitleColor = kit::Color::rgb(137, 142, 145);
    static constexpr double kTitleFontSize = 14;
    static constexpr double kTitleX = 7;

    static std::shared_ptr<TBFootView> create(const kit::Rect& frame, const std::string& titleStr);

    TBFootView(Token token, const kit::Rect& frame);

    // The title label: clear, system font 14, grey, left-aligned, any number
    // of lines.
    static std::shared_ptr<kit::Label> loadLabelWithFrame(const kit::Rect& frame, const std::string& titleStr);

    const std::shared_ptr<kit::Label>& titleLab() const { return titleLab_; }

private:
    std::shared_ptr<kit::Label> titleLab_;
};
