#pragma once
// Registers the player's component types (PlayerManager, PlayerActions, PlayerCameraSubject) for scene
// templates. Call once before loading templates; safe to call again.

namespace vyr {

void RegisterPlayerComponents();

} // namespace vyr
