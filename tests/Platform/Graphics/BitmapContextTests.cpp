/*
 * Tests for BitmapContext, a drawing surface sized in points and backed by pixels at a scale,
 * whose makeImage takes the current pixels as an Image. The tests fill rects, stroke and fill
 * paths, and draw plain and styled text. They read the results back through pixelAt, pngData and
 * the countPixels helper. The text tests also compare drawn sizes with the pango measurer and with
 * the thread's TextLayoutCache, so a test that counts cache entries clears the cache first. Pixel
 * coordinates in the checks are point coordinates times the context's scale.
 */
#include "Graphics/BitmapContext.h"

#include "Graphics/Image.h"
#include "Graphics/KeptStyledTextLayout.h"
#include "Graphics/TextLayoutCache.h"
#include "Graphics/TextMeasurer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace kit {
namespace {

constexpr Color kRed = Color::rgb(255, 0, 0);
constexpr Color kWhite = Color::white();

// Counts the pixels in pixelArea, given in pixel coordinates, for which matches returns true. The
// edges are truncated to int, so the area runs from minX up to but not including maxX, and an
// empty area gives zero.
int countPixels(const Image& image, const Rect& pixelArea, const std::function<bool(Color)>& matches)
{
    int count = 0;
    for (int y = static_cast<int>(pixelArea.minY()); y < static_cast<int>(pixelArea.maxY()); ++y) {
        for (int x = static_cast<int>(pixelArea.minX()); x < static_cast<int>(pixelArea.maxX()); ++x) {
            count += matches(image.pixelAt(x, y)) ? 1 : 0;
        }
    }
    return count;
}

TEST(BitmapContextTest, SizeInPointsTimesScaleGivesThePixels)
{
    // 320 × 568 points at scale 2 give 640 × 1136 pixels, while the image reports its size back in
    // points.
    BitmapContext context({320, 568}, 2);
    EXPECT_EQ(context.pixelWidth(), 640);
    EXPECT_EQ(context.pixelHeight(), 1136);
    const auto image = context.makeImage();
    EXPECT_EQ(image->size(), (Size{320, 568}));
    EXPECT_EQ(image->pixelAt(0, 0), Color::clear());

    context.fillRect({10, 10, 1, 1}, kRed);
    // The one-point square at (10, 10) covers pixels 20 to 21 at scale 2, so pixel (21, 21) is
    // red.
    EXPECT_EQ(context.makeImage()->pixelAt(21, 21), kRed);
    EXPECT_EQ(image->pixelAt(21, 21), Color::clear()) << "an image taken earlier does not change";
}

TEST(BitmapContextTest, ABitmapInLargePagesStartsTransparentAndDrawsWhatAnOrdinaryOneDraws)
{
    BitmapContext ordinary({320, 568}, 2);
    // Both contexts get the same drawing and their PNG bytes are compared, so the backing memory
    // must not change a single pixel.
    BitmapContext large({320, 568}, 2, PixelMemory::LargePages);
    ASSERT_EQ(large.pixelWidth(), 640);
    ASSERT_EQ(large.pixelHeight(), 1136);
    const Rect everyPixel{0, 0, 640, 1136};
    EXPECT_EQ(countPixels(*large.makeImage(), everyPixel, [](Color pixel) { return pixel != Color::clear(); }), 0);

    for (BitmapContext* context : {&ordinary, &large}) {
        context->fillRect({0, 0, 320, 40}, kRed);
        // The point square at (319, 567) is the last point, pixels 638–639 by 1134–1135 at scale
        // 2.
        context->fillRect({319, 567, 1, 1}, kWhite);
        context->drawText("金豆任务 Aa 0123", Font::systemFont(15), Color::black(), Point{20, 100});
    }
    EXPECT_EQ(large.makeImage()->pixelAt(639, 1135), kWhite) << "the last pixel is the bitmap's";
    EXPECT_EQ(large.makeImage()->pngData(), ordinary.makeImage()->pngData());
}

TEST(BitmapContextTest, ClearBlendScratchesToTransparent)
{
    // 40 × 20 points at scale 2 make an 80 × 40 pixel card.
    BitmapContext card({40, 20}, 2);
    card.fillRect({0, 0, 40, 20}, Color::rgb(137, 142, 145));
    StrokeStyle finger;
    finger.lineWidth = 6;
    finger.cap = LineCap::Round;
    // With Clear, the stroke and the fill below erase to transparency whatever colour they are
    // given.
    card.setBlendMode(BlendMode::Clear);
    card.strokePath(Path().moveTo({5, 10}).lineTo({35, 10}), kRed, finger);
    card.fillPath(Path().addEllipse({0, 0, 4, 4}), kRed);
    const auto scratched = card.makeImage();
    // Pixel (40, 20) is point (20, 10) on the stroked line, (12, 20) is point (6, 10) near its
    // start, and (4, 4) is point (2, 2), the centre of the ellipse. Pixel (40, 36) is point (20,
    // 18), below the line's band of y 7 to 13, so it keeps the grey.
    EXPECT_EQ(scratched->pixelAt(40, 20), Color::clear());
    EXPECT_EQ(scratched->pixelAt(12, 20), Color::clear());
    EXPECT_EQ(scratched->pixelAt(4, 4), Color::clear());
    EXPECT_EQ(scratched->pixelAt(40, 36), Color::rgb(137, 142, 145));

    card.setBlendMode(BlendMode::Normal);
    // clearRect clears even in Normal blend mode, so the grey at (40, 36) goes too.
    card.clearRect({0, 0, 40, 20});
    EXPECT_EQ(card.makeImage()->pixelAt(40, 36), Color::clear());
}

TEST(BitmapContextTest, SaveAndRestoreBringBackTheBlendModeTransformAndClip)
{
    // Scale 1, so points and pixels coincide.
    BitmapContext context({10, 10}, 1);
    context.save();
    context.setBlendMode(BlendMode::Copy);
    context.translate(5, 5);
    // After translate(5, 5) the clip covers pixels 5 to 6, so the full-size red fill reaches only
    // (5, 5)–(6, 6), and (8, 8) stays clear.
    context.clip(Rect(0, 0, 2, 2));
    context.fillRect({0, 0, 10, 10}, kRed);
    context.restore();
    EXPECT_EQ(context.blendMode(), BlendMode::Normal);
    // restore brought back the identity transform and no clip, so this lands at pixel (0, 0).
    context.fillRect({0, 0, 1, 1}, kWhite);
    context.restore();  // unbalanced: ignored, drawing goes on
    context.fillRect({9, 9, 1, 1}, kWhite);

    const auto image = context.makeImage();
    EXPECT_EQ(image->pixelAt(6, 6), kRed);
    EXPECT_EQ(image->pixelAt(8, 8), Color::clear());
    EXPECT_EQ(image->pixelAt(0, 0), kWhite);
    EXPECT_EQ(image->pixelAt(9, 9), kWhite);
}

TEST(BitmapContextTest, TransparencyLayerCompositesItsContentAtOnce)
{
    BitmapContext context({4, 4}, 1);
    context.beginTransparencyLayer();
    context.fillRect({0, 0, 4, 4}, kRed);
    context.fillRect({0, 0, 2, 4}, kRed);  // overlapping fills do not add up
    // The layer is composited once at opacity 0.5, so the twice-filled left columns and the
    // once-filled right columns both end at alpha about 0.5.
    context.endTransparencyLayer(0.5);
    const Color left = context.makeImage()->pixelAt(0, 0);
    const Color right = context.makeImage()->pixelAt(3, 0);
    EXPECT_NEAR(left.alpha(), 0.5, 0.01);
    EXPECT_EQ(left, right);
}

TEST(BitmapContextTest, ChineseTextDrawsInkInsideItsMeasuredBox)
{
    const Font font = Font::systemFont(14);
    BitmapContext context({120, 40}, 2);
    context.fillRect({0, 0, 120, 40}, kWhite);
    // drawText into a Rect returns, in points, the size the text took.
    const Size drawn = context.drawText("奖品兑换", font, Color::black(), Rect(10, 10, 100, 30));
    const auto image = context.makeImage();

    const auto isInk = [](Color color) { return color.red255() < 128; };
    // The box starts at point (10, 10), pixel (20, 20), and the returned size in points is doubled
    // for pixels.
    const Rect textPixels(20, 20, drawn.width * 2, drawn.height * 2);
    EXPECT_GT(countPixels(*image, textPixels, isInk), 200);
    // Pixel rows 0 to 19 lie above point 10, the top of the box; 240 pixels are the full 120-point
    // width.
    EXPECT_EQ(countPixels(*image, Rect(0, 0, 240, 20), isInk), 0) << "nothing above the box";
    // This area runs from one pixel past the text's bottom down to pixel row 80, the bottom of the
    // bitmap.
    EXPECT_EQ(countPixels(*image, Rect(0, textPixels.maxY() + 1, 240, 80 - textPixels.maxY() - 1), isInk), 0)
        << "nothing below the measured line";
}

TEST(BitmapContextTest, TextDrawsInTheSizeItIsMeasuredAtEveryScale)
{
    const Font font = Font::systemFont(13);
    const std::string text = "兑换一次实物奖品（已发货）获得一次晒单机会，Marvik 金豆 1280";
    // Measured at width 150, the width of the box drawn into below, so the text wraps the same
    // way.
    const Size measured = TextMeasurer::pangoMeasurer()->sizeOfText(text, font, 150);
    for (const double scale : {1.0, 2.0}) {
        BitmapContext context({200, 200}, scale);
        const Size drawn = context.drawText(text, font, Color::black(), Rect(0, 0, 150, 200));
        // Width may differ by rounding between scales, but height must match exactly.
        EXPECT_NEAR(drawn.width, measured.width, 0.01) << "scale " << scale;
        EXPECT_DOUBLE_EQ(drawn.height, measured.height) << "scale " << scale;
    }
}

TEST(BitmapContextTest, TextDrawnAgainIsNotLaidOutAgainAndDrawsTheSamePixels)
{
    // The cache belongs to the calling thread; clearing it makes the counts below start from zero.
    TextLayoutCache& cache = TextLayoutCache::forThisThread();
    cache.clear();
    const Font font = Font::systemFont(13);
    auto frame = [&] {
        BitmapContext context({200, 60}, 2);
        context.fillRect({0, 0, 200, 60}, kWhite);
        context.drawText("邀请好友，一起赚金豆", font, Color::black(), Rect(4, 4, 150, 50));
        context.drawText("扫一扫", font, kRed, Point{4, 40});
        return context.makeImage()->pngData();
    };
    const auto first = frame();
    // One entry for each of the two distinct strings drawn in a frame.
    EXPECT_EQ(cache.size(), 2u);
    // Each new context draws the same strings, which must come from the cache and give
    // byte-identical PNGs.
    for (int again = 0; again < 3; ++again) {
        EXPECT_EQ(frame(), first) << "frame " << again;
    }
    EXPECT_EQ(cache.size(), 2u) << "frames after the first laid nothing out";
}

TEST(BitmapContextTest, AKeptStyledLayoutDrawsAsAFreshOneAndIsMadeAgainOnlyForAChange)
{
    // Each span holds text, colour, font and a last integer field; only the middle span's colour
    // is changed below.
    const std::vector<StyledSpan> spans = {
        {"已邀请 ", Color::black(), Font::systemFont(14), 0},
        {"12", kRed, Font::boldSystemFont(16), 1},
        {" 位好友，共获得金豆 3600 个，继续邀请可获得更多奖励", Color::black(), Font::systemFont(14), 0},
    };
    const Rect box(5, 5, 180, 80);
    for (const double scale : {1.0, 2.0}) {
        BitmapContext fresh({200, 100}, scale);
        fresh.drawStyledText(spans, box);
        BitmapContext kept({200, 100}, scale);
        KeptStyledTextLayout layout;
        layout.draw(kept, spans, box);
        // layout returns a reference to the layout held by the KeptStyledTextLayout; its address
        // is kept to tell whether a later call reused it or made a new one.
        const StyledTextLayout* made = &layout.layout(kept, spans, box.width());
        EXPECT_EQ(kept.makeImage()->pngData(), fresh.makeImage()->pngData()) << "scale " << scale;
        EXPECT_EQ(&layout.layout(kept, spans, box.width()), made) << "unchanged: the same layout";

        // A copy of the spans that differs only in the middle span's colour.
        auto recoloured = spans;
        recoloured[1].color = Color::black();
        EXPECT_NE(&layout.layout(kept, recoloured, box.width()), made) << "a changed span lays out again";
    }
}

TEST(BitmapContextTest, CentredTextSitsInTheMiddleOfItsBox)
{
    BitmapContext context({100, 20}, 1);
    // With Center alignment in a 100-point box, the single 10-point glyph should fall around x =
    // 50. The checks leave 40–44 and 56–60 as margin.
    context.drawText("奖", Font::systemFont(10), Color::black(), Rect(0, 0, 100, 20), LineBreakMode::Clip,
                     TextAlignment::Center, 1);
    const auto image = context.makeImage();
    const auto isInk = [](Color color) { return color.alpha() > 0.5; };
    EXPECT_EQ(countPixels(*image, Rect(0, 0, 40, 20), isInk), 0);
    EXPECT_EQ(countPixels(*image, Rect(60, 0, 40, 20), isInk), 0);
    EXPECT_GT(countPixels(*image, Rect(44, 0, 12, 20), isInk), 5);
}

}
}

namespace kit {
namespace {

// A zero scale and a NaN translation inside save and restore must not leave the context unable to
// draw. The red fill under them paints nothing, as (3, 3) stays clear, while the white fill after
// restore lands at (0, 0).
TEST(BitmapContextTest, ZeroOrInvalidTransformDoesNotStopDrawing)
{
    BitmapContext context({4, 4}, 1);
    context.save();
    context.scaleBy(0, 0);
    context.translate(std::nan(""), 1);
    context.fillRect({0, 0, 4, 4}, kRed);
    context.restore();
    context.fillRect({0, 0, 1, 1}, kWhite);
    const auto image = context.makeImage();
    EXPECT_EQ(image->pixelAt(0, 0), kWhite);
    EXPECT_EQ(image->pixelAt(3, 3), Color::clear());
}

}
}
