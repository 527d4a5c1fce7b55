#pragma once
// TouchOverlay: the widget that draws a TouchLayer's controls over the picture (on a
// canvas, its rect the whole screen) and keeps the layer's layout to the screen's size.

#include "engine/widgets/Widget.h"

namespace engine {

class TouchLayer;

class TouchOverlay : public Widget {
public:
    TouchLayer* layer = nullptr; ///< not owned

    void Draw(const WidgetDrawContext& context) override;
};

} // namespace engine
