#include "engine/touch/TouchOverlay.h"

#include "engine/touch/TouchLayer.h"
#include "engine/widgets/Painter.h"

namespace engine {

void TouchOverlay::Draw(const WidgetDrawContext& context)
{
    if (!layer) return;
    const Vector2 screen(context.rect.max.x, context.screenHeight);
    if (screen != layer->ScreenSize()) layer->SetScreenSize(screen);
    layer->Draw(Painter(context));
}

} // namespace engine
