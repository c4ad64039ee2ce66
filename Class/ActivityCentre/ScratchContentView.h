#pragma once

#include "UI/View.h"

#include <memory>
#include <string>
#include <vector>

// The prize table above the scratch card: two grids of three rows by two
// columns on a transparent view, the level names (blanks removed) in
// half-transparent white and the prize beans in white, level 1 at the top
// left. Six cells, so a seventh level is never shown.
class ScratchContentView : public kit::View {
public:
    static constexpr int kRows = 3;
    static constexpr int kColumns = 2;
    static constexpr double kFontSize = 11;

    static std::shared_ptr<ScratchContentView> create(const kit::Rect& frame);
    ScratchContentView(Token token, const kit::Rect& frame);

    void setAwards(std::vector<std::string> awards);
    void setScratchContents(std::vector<std::string> prizes);
    const std::vector<std::string>& scratchContents() const { return prizes_; }

    void drawRect(kit::GraphicsContext& context, const kit::Rect& rect) override;

private:
    std::vector<std::string> awards_;
    std::vector<std::string> prizes_;
};
