#pragma once

#include <functional>
#include <memory>

typedef struct _PangoFontMap PangoFontMap;

// Gets text ready to be laid out before the first screen needs it. The first
// text a process lays out pays for fontconfig reading its configuration and
// caches and for pango opening the Noto Sans CJK faces: tens of milliseconds,
// which a launch would otherwise spend on the main thread before the tab bar
// can be measured. start(), called early in the process, does that work on a
// worker thread, so that it runs while the window opens and the host watch
// sends its first probe. fontconfig and pango read environment variables as
// they work: nothing may change the environment (setenv) while a preparation
// runs, so a program calls start() once its environment is set.
//
// The hand-off. pango's cairo font map belongs to one thread at a time (each
// thread has a default map of its own) and is not safe to share. The worker
// builds a new font map, lays sample texts out with it in both weights, and
// returns it; from then on only the thread that called start() (the main
// thread) touches it. That thread adopts it as its default font map the
// first time it calls threadFontMap(), waiting for the worker if it is still
// busy. Every pango context kit makes (the measurer's, a bitmap's for
// drawing, styled text's) takes its font map from threadFontMap(), so no
// text is laid out on the main thread before the adoption, and the main
// thread waits only where it first lays text out. Other threads never wait:
// they get their own default map, as before. Without start() nothing waits
// and every thread uses its own default map.
namespace kit {

class FontPreparation {
public:
    using FontMap = std::shared_ptr<PangoFontMap>;
    // Makes a ready font map; runs on the worker.
    using Preparation = std::function<FontMap()>;

    // Starts `preparation` on a worker for the calling thread to adopt. A
    // preparation started earlier and never adopted is finished and dropped.
    static void start(Preparation preparation = prepareFontMap);

    // The font map this thread lays text out with; on the thread that called
    // start(), the prepared map, waited for and adopted on the first call.
    static PangoFontMap* threadFontMap();

    // A new cairo font map that has laid out Chinese and Latin sample texts
    // in the regular and the bold face, so its fonts are loaded.
    static FontMap prepareFontMap();

    // Called on the adopting thread just before it blocks on a preparation
    // still running; a test lets a held preparation go there. {} removes it.
    static void setWaitObserverForTesting(std::function<void()> observer);
};

}
