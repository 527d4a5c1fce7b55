#pragma once
// DynamicUI: a heads-up display element whose visibility the display re-evaluates
// when the interface resets (a seat change, a pause, a screen change): markers,
// crosshairs, gauges and the read-out blocks. ResetProperties activates or
// deactivates the element's object when its active state differs from IsActive().
//
// Elements are widgets: the Gui draws them while their object is active.

#include "engine/widgets/Widget.h"

namespace vyr {

class DynamicUI : public engine::Widget {
public:
    /// Whether the element belongs on the screen now; true unless a subclass says more.
    virtual bool IsActive() const { return true; }
    /// The object's active flag follows IsActive().
    void ResetProperties();

    /// Nothing by default: an element that only decides visibility draws nothing.
    void Draw(const engine::WidgetDrawContext&) override {}
};

} // namespace vyr
