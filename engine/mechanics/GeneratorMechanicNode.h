// The generator node: the generator's cell mark, and the refill's question which kind a column's new token is.
// Owned by the board mechanics; a scene singleton under "M3/MECHANICS" for one puzzle, made by the first generator
// drawn.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/MechanicNode.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class TouchItem;
}

namespace Quorvane::Match3 {

class CellController;
class GeneratorCellIntMechanic;

class GeneratorMechanicNode : public MechanicNode<GeneratorMechanicNode> {
    PLATFORM_TYPE(GeneratorMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.GeneratorMechanicNode")

public:
    Platform::ObjectTemplate GeneratorMark;  // P: a TouchItem, a GeneratorBehaviour and a "Sprite" child

    std::vector<NodeField> Fields() override;

    /// A generator top cell answers its kind, or a plain token by the weights "tFreq" : 10; any other cell nothing.
    static std::string DefineNewTokenNameBasedOnTopCell(const CellController* topCell);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::EventToken _nameToken = 0;
};

// The generator's cell mark: shows the generated kind and opens the editor's picker when clicked.
class GeneratorBehaviour : public Platform::SceneComponent {
    PLATFORM_TYPE(GeneratorBehaviour, Platform::SceneComponent, "Quorvane.Match3.Mechanic.GeneratorBehaviour")

public:
    Platform::Ref<Platform::TouchItem> uiItem;
    GeneratorCellIntMechanic* _generatorCellIntMechanic = nullptr;

    /// The editor's picker of the generated token; the editor installs it, and a click does nothing without it.
    static inline std::function<void(GeneratorCellIntMechanic*)> OpenGeneratorView;

    /// Binds the mark to its mechanic and shows the kind's picture.
    void Init(GeneratorCellIntMechanic* mechanic, const std::string& tokenName);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::EventToken _clickToken = 0;
};

}  // namespace Quorvane::Match3
