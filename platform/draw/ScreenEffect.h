// Base of components that add a full-screen pass after a camera has drawn the scene. Owned by the platform
// drawing layer; the passes reach the renderers through the frame's DrawList.
#pragma once

#include <memory>
#include <vector>

#include "platform/scene/SceneComponent.h"

namespace Platform {

class DrawMaterial;
class Engine;
class ViewCamera;
struct DrawList;

class ScreenEffect : public SceneComponent {
    PLATFORM_TYPE(ScreenEffect, SceneComponent, "Platform.ScreenEffect")

public:
    ScreenEffect() = default;
    ~ScreenEffect() override;

    // The material the image is copied through; none is a plain copy.
    virtual std::shared_ptr<const DrawMaterial> PassMaterial() const = 0;
    // The camera after which the pass runs; none (the default) is the main camera. Not owned.
    const ViewCamera* Camera() const { return _camera; }
    void SetCamera(const ViewCamera* camera) { _camera = camera; }

    // The live effects of every engine, in the order they were enabled.
    static const std::vector<ScreenEffect*>& Live();

protected:
    // Registration follows enable/disable so collecting a frame never walks the scene for effects.
    void OnEnable() final;
    void OnDisable() final;

private:
    void Unregister();
    const ViewCamera* _camera = nullptr;
};

// Appends the passes of the engine's live effects (persistent and active scene) to `list`.
void CollectScreenPasses(Engine& engine, DrawList& list);

}  // namespace Platform
