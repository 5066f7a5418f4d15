// Game-or-editor look of cell and token marks: the game hides editor-only marks, the editor shows them all.
// Owned by the match-3 core.
#pragma once

#include <functional>
#include <vector>

#include "platform/scene/ObjectTemplate.h"

namespace Platform {
class SceneObject;
}

namespace Quorvane::Match3 {

class CellController;

class ICustomUITuner {
public:
    virtual ~ICustomUITuner() = default;
    virtual void UpdateLillyPad(CellController* cell) = 0;
    virtual void UpdateTokenPartView(const Platform::ObjectTemplate& templ, Platform::SceneObject* part) = 0;
    virtual void UpdateTeleportUI(CellController* cell, int teleportNumber) = 0;
};

class NonEditorCustomUITuner : public ICustomUITuner {
public:
    void UpdateLillyPad(CellController* cell) override;
    void UpdateTokenPartView(const Platform::ObjectTemplate& templ, Platform::SceneObject* part) override;
    void UpdateTeleportUI(CellController*, int) override {}

    /// A feature's game look for the marks made from its own templates: true when the rule knew the template.
    using PartRule = std::function<bool(const Platform::ObjectTemplate& templ, Platform::SceneObject* part)>;
    /// The board mechanics add the rules of their marks when they register.
    static void AddPartRule(PartRule rule);

private:
    static std::vector<PartRule>& Rules();
};

class EditorCustomUITuner : public ICustomUITuner {
public:
    void UpdateLillyPad(CellController*) override {}
    void UpdateTokenPartView(const Platform::ObjectTemplate&, Platform::SceneObject*) override {}
    void UpdateTeleportUI(CellController* cell, int teleportNumber) override;
};

}  // namespace Quorvane::Match3
