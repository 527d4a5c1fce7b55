#pragma once
// AVM: the audio-visual manager of a complex (its child "Audio Visual Manager"),
// created at initialization; it holds the object's sound emitters (VyrAudio) in
// three groups, External, Cockpit and Persistent, under two holders: "Global
// Sounds Holder" (heard at every distance) and "Local Sounds Holder" (cockpit-only
// sounds, shown only while the object is heard from inside).
//
// Each frame it decides how the object is heard: in 3D (placed, with Doppler) unless
// it is the player's own and the player sits inside it (not in the free camera, or
// in VR). That test lives above the object model: `hearsIn3d` (unset: always 3D).
// The object's sound components are attached by `attachSounds` at the first
// initialization (unset: none; the audio layer sets both).

#include "core/VyrAudio.h"
#include "core/VyrComponent.h"

#include <functional>
#include <memory>
#include <vector>

namespace vyr {

class AVM : public VyrComponent {
public:
    VyrAudioType external{VyrAudioGroup::External}, cockpit{VyrAudioGroup::Cockpit},
        persistent{VyrAudioGroup::Persistent};
    engine::Transform* localHolder = nullptr;
    engine::Transform* globalHolder = nullptr;
    bool localActive = false;
    bool use3dSound = true;

    /// Whether `avm`'s object is heard in 3D now.
    static inline std::function<bool(const AVM& avm)> hearsIn3d;
    /// Adds the sound components of `avm`'s object (at its first initialization).
    static inline std::function<void(AVM& avm)> attachSounds;

    VyrAudioType& Type(VyrAudioGroup group);
    /// A new emitter, owned and registered here.
    VyrAudio* AddAudio(const engine::ClipRef& clip, VyrAudioGroup group, bool global);
    void AddVyrAudio(VyrAudio* sa);
    /// 3D (placed, Doppler) or 2D for every emitter; the local holder shows only in 2D.
    void UpdatePlayer(bool newUse3dSound);

    const std::vector<VyrAudio*>& Audios() const { return vyrAudios_; }
    const std::vector<VyrAudio*>& CockpitAudios() const { return vyrAudiosCockpit_; }

    void Awake() override;
    void InitializeFirstTime(VyrObject* vyrObj) override;
    void Start() override;
    void Update() override;

private:
    void CheckPlayer();

    std::vector<std::unique_ptr<VyrAudio>> owned_;
    std::vector<VyrAudio*> vyrAudios_, vyrAudiosCockpit_;
};

} // namespace vyr
