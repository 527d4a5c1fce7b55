#pragma once
// Interactive widgets each get a small borderless ImGui window over their
// rectangle, so that the rest of the screen stays free for the game's own mouse
// input; text and pictures go straight to the background draw list.

#include "engine/widgets/Widget.h"

#include <imgui.h>

namespace engine::internal {

/// Opens the window of a widget; always pair with EndWidgetWindow().
void BeginWidgetWindow(const void* widget, const WidgetDrawContext& context, float fontReferencePixels);
void EndWidgetWindow();

ImU32 ToImColor(const Vector4& rgba);
/// The loaded font that draws text `points` tall best (the Gui loads the game's font at
/// two sizes); ImGui's current font without a larger one.
ImFont* FontFor(float points);
/// Points of a font fontReferencePixels tall (a broken size counts as 28).
float FontPoints(const WidgetDrawContext& context, float fontReferencePixels);

} // namespace engine::internal
