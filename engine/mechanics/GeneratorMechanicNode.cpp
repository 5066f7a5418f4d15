/*
 * Answers gravity's question about a new token's name from the generator in the column's top cell,
 * and runs the mark drawn on that cell. The node listens while enabled, reads the kind from the
 * cell's mechanic and the weight from the core, then draws between that kind and a plain token.
 * The mark is bound by Init, which the mechanic calls on redraw, and passes clicks to the picker.
 */
#include "engine/mechanics/GeneratorMechanicNode.h"

#include <array>

#include "engine/core/CellController.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Gravity.h"
#include "engine/core/M3Templates.h"
#include "engine/core/RandomUtils.h"
#include "engine/core/TemplatePictures.h"
#include "engine/mechanics/GeneratorCellIntMechanic.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

std::vector<NodeField> GeneratorMechanicNode::Fields() {
    return {
        {"GeneratorMark", &GeneratorMark, nullptr, PoolIt{}},
    };
}

void GeneratorMechanicNode::OnEnable() {
    _nameToken = M3Gravity::DefineNewTokenNameBasedOnTopCellEvent.Subscribe([](std::string& name, CellController* top) {
        // An empty answer leaves name untouched, so columns without a generator keep the name they
        // came with.
        if (std::string kind = DefineNewTokenNameBasedOnTopCell(top); !kind.empty()) name = std::move(kind);
    });
}

void GeneratorMechanicNode::OnDisable() {
    M3Gravity::DefineNewTokenNameBasedOnTopCellEvent.Unsubscribe(_nameToken);
    _nameToken = 0;
}

std::string GeneratorMechanicNode::DefineNewTokenNameBasedOnTopCell(const CellController* topCell) {
    if (!topCell || (*topCell)["Generator"] == 0) return {};
    const auto* generator = dynamic_cast<const GeneratorCellIntMechanic*>(topCell->TryGetMechanic("Generator"));
    if (!generator) return {};
    const std::string name = generator->TokenName();
    M3Core* core = M3Core::Instance();
    const int weight = core ? core->GetTokenWeight(name + "Generator") : 0;
    // No core or no positive weight means the kind is certain, not excluded.
    if (weight <= 0) return name;
    const std::array<std::string, 2> kinds{name, "SimpleToken"};
    // With weight 4 the draw is 4 against 10, so the kind comes about 4 times in 14.
    return Utils::CollectionUtils::RandomUtils::Random(
        kinds, [&](const std::string& kind) { return kind == "SimpleToken" ? 10 : weight; });
}

// ---- the mark ------------------------------------------------------------------------------------------------

void GeneratorBehaviour::Awake() {
    if (!uiItem) uiItem = Platform::Ref<Platform::TouchItem>(Object().GetComponentInChildren<Platform::TouchItem>(true));
}

void GeneratorBehaviour::OnEnable() {
    if (Platform::TouchItem* item = uiItem.Get())
        _clickToken = item->OnClick.Subscribe([this] {
            // Both are tested at the click, so the picker may be installed after the mark is
            // enabled.
            if (OpenGeneratorView && _generatorCellIntMechanic) OpenGeneratorView(_generatorCellIntMechanic);
        });
}

void GeneratorBehaviour::OnDisable() {
    if (Platform::TouchItem* item = uiItem.Get()) item->OnClick.Unsubscribe(_clickToken);
    _clickToken = 0;
}

void GeneratorBehaviour::Init(GeneratorCellIntMechanic* mechanic, const std::string& tokenName) {
    _generatorCellIntMechanic = mechanic;
    Platform::SceneObject* holder = Object().FindChild("Sprite");
    // Init runs again on later redraws, so the previous kind's picture is cleared first. A kind
    // without a template leaves the holder empty but the mark bound.
    if (holder && Platform::Engine::Exists()) Platform::Engine::Instance().DestroyChildren(holder, true);
    const Platform::ObjectTemplate preview = M3Templates::Instance().GetGOByMechanicName(tokenName);
    if (preview) UI::SetPrettyPicture(Object(), &preview, 0.6f);
}

}  // namespace Quorvane::Match3
