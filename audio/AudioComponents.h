#pragma once
// Registers the sound's template components (Siren) under their template names.
// Call once before loading templates; calling it again changes nothing.

namespace vyr {

void RegisterAudioComponents();

} // namespace vyr
