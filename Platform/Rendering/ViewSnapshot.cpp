#include "Rendering/ViewSnapshot.h"

#include "Foundation/Clock.h"
#include "Graphics/BitmapContext.h"
#include "Rendering/Renderer.h"
#include "UI/View.h"

namespace kit {

std::shared_ptr<const Image> ViewSnapshot::imageOfView(View& view, double scale)
{
    const Size size = view.bounds().size;
    if (size.width <= 0 || size.height <= 0 || scale <= 0) {
        return nullptr;
    }
    BitmapContext context(size, scale);
    // drawView() draws in the superview's coordinates: move the view's
    // frame back to the origin.
    const Rect frame = view.frame();
    context.translate(-frame.minX(), -frame.minY());
    Renderer::drawView(context, view, Clock::now());
    return context.makeImage();
}

}
