/*
 * Runs a font preparation on a worker thread through std::async and hands its result to the thread
 * that started it through one process-wide slot guarded by a mutex. start() puts the new pending
 * preparation in that slot and replaces any earlier one. threadFontMap() takes the slot out only
 * on the starting thread, waits for the result and makes it that thread's default cairo font map.
 * prepareFontMap() is the default preparation: it builds a new font map and lays out sample texts
 * with it.
 */
#include "Graphics/FontPreparation.h"

#include "Graphics/Font.h"
#include "Graphics/PangoTextLayout.h"

#include <pango/pangocairo.h>

#include <array>
#include <chrono>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

namespace kit {

namespace {

// Chinese, Latin letters and digits: the scripts the screens show, so that
// each face's fonts and coverage are loaded, not only its first one.
constexpr const char* kSampleText = "金豆任务 Aa 0123";
constexpr double kSamplePointSize = 14;

// One preparation waiting to be adopted, with the thread allowed to adopt it.
struct Pending {
    std::thread::id adoptingThread;
    std::shared_future<FontPreparation::FontMap> fontMap;
};

struct Handoff {
    std::mutex mutex;
    std::optional<Pending> pending;
    std::function<void()> waitObserver;
};

// Every function here reaches the one slot and observer through this accessor.
Handoff& handoff()
{
    // Never destroyed: a worker still preparing when the process exits must
    // not find it gone.
    static Handoff* const shared = new Handoff;
    return *shared;
}

struct ContextDeleter {
    void operator()(PangoContext* context) const { g_object_unref(context); }
};

void adopt(const FontPreparation::FontMap& fontMap)
{
    // A null result leaves the thread's current default font map in place.
    if (fontMap)
        pango_cairo_font_map_set_default(PANGO_CAIRO_FONT_MAP(fontMap.get()));
}

}

void FontPreparation::start(Preparation preparation)
{
    std::shared_future<FontMap> fontMap = std::async(std::launch::async, std::move(preparation)).share();
    std::optional<Pending> dropped;
    {
        std::lock_guard lock(handoff().mutex);
        // The replaced preparation is moved out under the lock but waited for only after it is
        // released, so threadFontMap() on other threads is not held up by its worker.
        dropped = std::move(handoff().pending);
        handoff().pending = Pending{std::this_thread::get_id(), std::move(fontMap)};
    }
    if (dropped)
        dropped->fontMap.wait();
}

PangoFontMap* FontPreparation::threadFontMap()
{
    std::optional<Pending> adopting;
    std::function<void()> waitObserver;
    {
        std::lock_guard lock(handoff().mutex);
        auto& pending = handoff().pending;
        // Only the thread that called start() empties the slot; every other thread falls through
        // to its own default map.
        if (pending && pending->adoptingThread == std::this_thread::get_id()) {
            adopting = std::move(pending);
            pending.reset();
            waitObserver = handoff().waitObserver;
        }
    }
    if (adopting) {
        const bool stillPreparing =
            adopting->fontMap.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
        if (stillPreparing && waitObserver)
            waitObserver();
        adopt(adopting->fontMap.get());
    }
    return pango_cairo_font_map_get_default();
}

FontPreparation::FontMap FontPreparation::prepareFontMap()
{
    FontMap fontMap(pango_cairo_font_map_new(), g_object_unref);
    const std::unique_ptr<PangoContext, ContextDeleter> context(pango_font_map_create_context(fontMap.get()));
    PangoTextLayout::configure(context.get());
    // Laying the samples out in both weights makes this map load the regular and bold faces now
    // rather than on first use.
    for (const Font& font : std::array{Font::systemFont(kSamplePointSize), Font::boldSystemFont(kSamplePointSize)})
        PangoTextLayout(context.get(), kSampleText, font, std::nullopt).size();
    return fontMap;
}

void FontPreparation::setWaitObserverForTesting(std::function<void()> observer)
{
    std::lock_guard lock(handoff().mutex);
    handoff().waitObserver = std::move(observer);
}

}
