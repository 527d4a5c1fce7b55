#pragma once
// AudioListener: the ears of the scene, on the object that hears (a camera, a
// pilot's head). Its LateUpdate runs after every other component's, places the
// listener and mixes the frame (AudioSystem::Update). A scene has one; a scene
// without one is silent.

#include "engine/scene/Component.h"

namespace engine {

class FieldList;

class AudioListener : public Component {
public:
    static constexpr int kExecutionOrder = 10000;

    void LateUpdate() override;
    static void DeclareFields(FieldList&) {}
};

} // namespace engine
