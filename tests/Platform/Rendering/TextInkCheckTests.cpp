/*
 * Checks TextInkCheck::check, which takes the main Screen and returns a Fault for each label whose
 * text cannot be drawn inside its frame, naming the view and giving a description with its text,
 * its frame and the kind of fault. Labels go into a key window of a UITestEnvironment using Pango
 * metrics, so line heights come from real font measures.
 */
#include "Rendering/TextInkCheck.h"

#include "Testing/UITestEnvironment.h"
#include "UI/Label.h"
#include "UI/Screen.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

#include <string>

namespace kit {
namespace {

class TextInkCheckTest : public ::testing::Test {
protected:
    std::shared_ptr<Label> label(const Rect& frame, const std::string& text, double fontSize = 17)
    {
        auto made = Label::create(frame);
        made->setText(text);
        made->setFont(Font::systemFont(fontSize));
        window->addSubview(made);
        return made;
    }

    std::vector<TextInkCheck::Fault> faults() { return TextInkCheck::check(Screen::main()); }

    UITestEnvironment env{UITestEnvironment::Metrics::Pango};
    // The window is made from env, which is declared first and is therefore initialised first.
    std::shared_ptr<Window> window = env.makeKeyWindow();
};

TEST_F(TextInkCheckTest, LabelsThatFitTheirTextPass)
{
    label({10, 10, 200, 21}, "任务大厅 Tasks");
    // Text cut short on one line is not a fault.
    label({10, 40, 60, 21}, "一段很长很长的文字会被截断");
    // With zero lines the text wraps over as many lines as it needs, and 80 points holds them.
    auto wrapped = label({10, 70, 100, 80}, "一段很长很长的文字分几行显示", 14);
    wrapped->setNumberOfLines(0);
    label({10, 160, 200, 21}, "   ");
    // gtest evaluates the streamed message only when the expectation fails, so front() is called
    // only on a list that is not empty.
    EXPECT_TRUE(faults().empty()) << faults().front().description;
}

TEST_F(TextInkCheckTest, ALabelLowerThanItsLineIsFoundByItsTextAndFrame)
{
    // A 10-point frame is lower than one line of 17-point text.
    const auto planted = label({10, 100, 200, 10}, "价格:800");
    const auto found = faults();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front().view, planted);
    EXPECT_NE(found.front().description.find("价格:800"), std::string::npos) << found.front().description;
    // The frame is written as "(x, y, width × height)".
    EXPECT_NE(found.front().description.find("(10, 100, 200 × 10)"), std::string::npos) << found.front().description;
    EXPECT_NE(found.front().description.find("past its bottom"), std::string::npos) << found.front().description;
}

TEST_F(TextInkCheckTest, ALabelWithoutWidthDrawsNoLine)
{
    // A label with zero width gets its own fault, "draws no line".
    label({10, 100, 0, 21}, "金豆");
    const auto found = faults();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found.front().description.find("draws no line"), std::string::npos) << found.front().description;
}

TEST_F(TextInkCheckTest, TextThatAClippingViewCutsOrThatIsHiddenIsNotAFault)
{
    // The 10-point clipping view cuts the label's line on purpose, so that is no fault, and
    // neither are hidden text or text in a clear colour.
    auto clipping = View::create({0, 100, 320, 10});
    clipping->setClipsToBounds(true);
    window->addSubview(clipping);
    auto inside = Label::create({10, 0, 200, 10});
    inside->setText("价格:800");
    clipping->addSubview(inside);

    label({10, 200, 200, 10}, "隐藏")->setHidden(true);
    auto clear = label({10, 300, 200, 10}, "透明");
    clear->setTextColor(Color::clear());
    EXPECT_TRUE(faults().empty()) << faults().front().description;
}

}
}
