/*
 * Builds one fixed view tree in two windows, then renders it once with the Renderer and draws it
 * once with the DirectDrawing floor, so that neither's first-frame costs land in the timed loop.
 * Each iteration then forces a relayout, renders, and draws one floor frame right after. Only the
 * render is handed to the benchmark library as manual iteration time. Both totals add up across
 * iterations and become per-frame counters once the loop ends, and PangoTextLayout's running
 * count, read before the loop, yields the layouts made per frame.
 */
#include "DirectDrawing.h"

#include "Graphics/Image.h"
#include "Graphics/PangoTextLayout.h"
#include "Rendering/Renderer.h"
#include "UI/Button.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/Screen.h"
#include "UI/Window.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <string>

// A busy screen built of views and drawn by the Renderer at 320 × 568 points,
// scale 2: a top bar with a back button and a title, eight list rows (icon,
// two labels, a bean icon, a button with a stretched background, a
// separator), a translucent rounded toast in its own window and a tab bar of
// four buttons. Target: under 4 ms a frame, layout included, and within 3×
// of the floor: the same texts and pictures drawn straight with cairo and
// pango (DirectDrawing), measured in the same run, frame by frame beside the
// renderer's, so that both see the same load on the machine.
//
// The time reported is the renderer's frame; the counters put the figures
// side by side: frame_ms, floor_ms, x_floor (frame ÷ floor) and target_ms;
// layouts is how many texts kit laid out per frame (none once the labels
// keep theirs).
namespace {

using namespace kit;

constexpr Color kOrange = Color::rgb(255, 170, 25);
constexpr Color kText = Color::rgb(66, 68, 70);
constexpr Color kGrey = Color::rgb(137, 142, 145);
// Sizes both the names array and the row loop; rows are stacked from the top bar down, so the last
// one ends at 64 + 8 × 58 = 528 points.
constexpr int kRows = 8;
constexpr double kRowHeight = 58;
constexpr double kTopBarHeight = 64;
constexpr double kTabBarHeight = 49;
// Scale handed to Image::named for every picture; the floor takes its scale from Screen::main()
// instead.
constexpr double kScale = 2;

// The two windows are created when the members are initialised, before the constructor body adds
// their views. Every view is reached only through these two windows.
struct BusyScreen {
    std::shared_ptr<Window> window = Window::create();
    std::shared_ptr<Window> toastWindow = Window::create();

    BusyScreen()
    {
        // Width and height follow the main screen's bounds, so every frame below that uses them
        // scales with whatever screen is configured.
        const double width = Screen::main().bounds().size.width;
        const double height = Screen::main().bounds().size.height;
        window->setBackgroundColor(Color::rgb(240, 240, 240));
        window->makeKeyAndVisible();

        auto bar = View::create({0, 0, width, kTopBarHeight});
        bar->setBackgroundColor(kOrange);
        window->addSubview(bar);
        auto back = Button::create({0, 20, 73, 44});
        back->setImage(Image::named("back.png", kScale), ControlState::Normal);
        back->setTitle("返回", ControlState::Normal);
        back->titleLabel()->setFont(Font::boldSystemFont(14));
        back->setImageEdgeInsets({1, 0, 0, 12});
        bar->addSubview(back);
        auto title = Label::create();
        title->setText("任务大厅");
        title->setFont(Font::boldSystemFont(18));
        title->setTextColor(Color::white());
        // sizeToFit measures the title in its bold font first; the next line keeps that width and
        // centres it, e.g. width 320 and a 72-point text give x = 160 − 36 = 124, height forced to
        // 44 below the 20-point strip.
        title->sizeToFit();
        title->setFrame({width / 2 - title->frame().size.width / 2, 20, title->frame().size.width, 44});
        bar->addSubview(title);

        // Static, so the strings are built once and kept across benchmark runs; the index cast
        // below is needed because std::array takes size_t.
        static const std::array<std::string, kRows> names = {
            "每日签到领金豆", "下载应用赚金豆", "邀请好友送奖励", "晒单分享赢大奖",
            "刮刮卡天天抽",   "摇一摇试手气",   "猜数字赢金豆",   "完善资料送好礼",
        };
        // Loaded once and handed to all eight rows, so every row draws the same three Image
        // objects.
        const auto avatar = Image::named("touxiang2.png", kScale);
        const auto bean = Image::named("tipBean.png", kScale);
        const auto buttonBackground = Image::withColor(Color::rgb(112, 166, 35));
        for (int row = 0; row < kRows; ++row) {
            // Row r sits at 64 + r × 58, e.g. row 3 at y = 238.
            auto cell = View::create({0, kTopBarHeight + row * kRowHeight, width, kRowHeight});
            cell->setBackgroundColor(Color::white());
            window->addSubview(cell);
            auto icon = ImageView::create({10, 7, 44, 44});
            icon->setImage(avatar);
            icon->setCornerRadius(8);
            // Clipping is what makes the corner radius mask the avatar's corners.
            icon->setClipsToBounds(true);
            cell->addSubview(icon);
            auto name = Label::create({64, 8, 170, 20});
            name->setText(names[static_cast<std::size_t>(row)]);
            name->setFont(Font::systemFont(15));
            name->setTextColor(kText);
            cell->addSubview(name);
            auto detail = Label::create({64, 30, 170, 18});
            detail->setText("完成任务即可获得丰厚的金豆奖励，快来参加吧");
            detail->setFont(Font::systemFont(12));
            detail->setTextColor(kGrey);
            cell->addSubview(detail);
            auto beanView = ImageView::create({236, 20, 17, 17});
            beanView->setImage(bean);
            cell->addSubview(beanView);
            auto go = Button::create({258, 14, 54, 30});
            go->setBackgroundImage(buttonBackground, ControlState::Normal);
            // Titles grow by 50 a row: row 0 reads "+50", row 7 "+400".
            go->setTitle(std::string("+").append(std::to_string(50 * (row + 1))), ControlState::Normal);
            go->titleLabel()->setFont(Font::boldSystemFont(14));
            go->setCornerRadius(4);
            go->setClipsToBounds(true);
            cell->addSubview(go);
            // Placed at 57.5 and half a point tall, one pixel at scale 2, along the bottom edge of
            // the cell.
            auto separator = View::create({0, kRowHeight - 0.5, width, 0.5});
            separator->setBackgroundColor(Color::rgb(200, 200, 200));
            cell->addSubview(separator);
        }

        auto tabBar = View::create({0, height - kTabBarHeight, width, kTabBarHeight});
        tabBar->setBackgroundColor(Color::rgb(250, 250, 250));
        tabBar->setBorderWidth(0.5);
        tabBar->setBorderColor(Color::rgb(200, 200, 200));
        window->addSubview(tabBar);
        static const std::array<std::string, 4> tabs = {"任务", "兑换", "社区", "我的"};
        static const std::array<std::string, 4> tabImages = {"1_2.png", "2_1.png", "3_1.png", "4_1.png"};
        for (std::size_t tab = 0; tab < tabs.size(); ++tab) {
            // Each tab takes a quarter of the width, e.g. tab 2 starts at 160 on a 320-point
            // screen.
            auto button = Button::create({double(tab) * width / 4, 0, width / 4, kTabBarHeight});
            button->setImage(Image::named(tabImages[tab], kScale), ControlState::Normal);
            button->setTitle(tabs[tab], ControlState::Normal);
            // Only the first tab's title is orange; the others are grey.
            button->setTitleColor(tab == 0 ? kOrange : kGrey, ControlState::Normal);
            button->titleLabel()->setFont(Font::systemFont(11));
            tabBar->addSubview(button);
        }

        // A separate window at status-bar level that ignores touches; it is unhidden only after
        // its views are in place.
        toastWindow->setWindowLevel(WindowLevel::StatusBar);
        toastWindow->setUserInteractionEnabled(false);
        // Width 180 from x 70 leaves 70 points on each side of a 320-point screen.
        auto toast = View::create({70, height - 88, 180, 30});
        toast->setBackgroundColor(Color::rgb(20, 20, 20));
        toast->setAlpha(0.9);
        toast->setCornerRadius(2.5);
        toastWindow->addSubview(toast);
        auto message = Label::create({30, 6, 140, 18});
        message->setText("签到成功，获得金豆");
        message->setFont(Font::systemFont(14));
        message->setTextColor(Color::white());
        toast->addSubview(message);
        toastWindow->setHidden(false);
    }
};

// Only reported as a counter beside the measured frame; nothing here fails when it is exceeded.
constexpr double kTargetFrameMilliseconds = 4;
constexpr double kMillisecondsPerSecond = 1000;

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_RenderBusyScreen(benchmark::State& state)
{
    // The screen must exist before the renderer and the floor, which read its windows; the floor
    // collects views from both windows.
    BusyScreen screen;
    Renderer renderer(Screen::main());
    renderer.render();
    bench::DirectDrawing floor(Screen::main().bounds().size, Screen::main().scale());
    floor.addViews(*screen.window);
    floor.addViews(*screen.toastWindow);
    floor.drawFrame();

    double frameSeconds = 0;
    double floorSeconds = 0;
    // Read after the warm-up render, so only texts laid out inside the loop count towards the
    // layouts counter.
    const long layoutsBefore = PangoTextLayout::layoutsMade();
    for (auto _ : state) {
        const auto frameStart = std::chrono::steady_clock::now();
        // Without this the renderer could skip layout, and the timed frame would hold drawing
        // alone.
        screen.window->setNeedsLayout();
        const auto& pixels = renderer.render();
        benchmark::DoNotOptimize(&pixels);
        const double frame = secondsSince(frameStart);
        // Only the renderer's frame becomes the iteration time; the floor frame below is timed
        // separately and enters just the counters.
        state.SetIterationTime(frame);
        frameSeconds += frame;

        const auto floorStart = std::chrono::steady_clock::now();
        floor.drawFrame();
        floorSeconds += secondsSince(floorStart);
    }
    // Divides by iterations for per-frame figures; x_floor is a ratio of totals, e.g. 3 ms against
    // 1.2 ms gives 2.5.
    const auto frames = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = frameSeconds * kMillisecondsPerSecond / frames;
    state.counters["floor_ms"] = floorSeconds * kMillisecondsPerSecond / frames;
    state.counters["x_floor"] = frameSeconds / floorSeconds;
    state.counters["target_ms"] = kTargetFrameMilliseconds;
    state.counters["layouts"] = static_cast<double>(PangoTextLayout::layoutsMade() - layoutsBefore) / frames;
}
// With manual time the reported time is what SetIterationTime received; five repetitions are run
// and only their aggregates are shown.
BENCHMARK(BM_RenderBusyScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);

}
