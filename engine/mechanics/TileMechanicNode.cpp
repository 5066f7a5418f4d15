/*
 * Wears tiles down when their cell pops and, for the two-tone template, runs a shine that sweeps
 * over all gold plates at once through one shared material. Start creates the material and the
 * endless Shine routine, which launches one Shine1 sweep per interval. The pop handler is static
 * and works on the popped cell's own mechanic, so it needs no state of the node.
 */
#include "engine/mechanics/TileMechanicNode.h"

#include <algorithm>

#include "engine/core/AbstractToken.h"
#include "engine/core/CellController.h"
#include "engine/core/M3Core.h"
#include "engine/core/PopContext.h"
#include "engine/mechanics/TileCellIntMechanic.h"
#include "platform/draw/DrawMaterial.h"
#include "platform/draw/JsonFields.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

std::vector<NodeField> TileMechanicNode::Fields() {
    return {
        {"Tile", &Tile, nullptr, PoolIt{}},
    };
}

void TileMechanicNode::Configure(const Platform::Json& description) {
    MechanicNode<TileMechanicNode>::Configure(description);
    // A field missing from the description keeps the value it already has.
    shiningTime = Platform::ReadField<float>(description, "shiningTime", shiningTime);
    intervalTime = Platform::ReadField<float>(description, "intervalTime", intervalTime);
    width = Platform::ReadField<float>(description, "width", width);
}

bool TileMechanicNode::IsTwoTone() const {
    return Tile && Tile.Name().find('2') != std::string::npos;
}

void TileMechanicNode::OnEnable() {
    _popToken = CellController::OnPopEvent.Subscribe(
        [](CellController* cell, Control::PopContext* context) { OnPopEvent(cell, context); });
}

void TileMechanicNode::OnDisable() {
    CellController::OnPopEvent.Unsubscribe(_popToken);
    _popToken = 0;
}

void TileMechanicNode::Start() {
    // The gold plates share one material, so they all shine together.
    if (!IsTwoTone()) return;
    if (!tileMaterial) tileMaterial = Platform::DrawMaterial::Create("TileShine");
    StartRoutine(Shine());
}

void TileMechanicNode::OnPopEvent(CellController* cell, Control::PopContext* /*context*/) {
    if (!cell || (*cell)["TileCell"] == 0) return;
    auto* tile = dynamic_cast<TileCellIntMechanic*>(cell->TryGetMechanic("TileCell"));
    if (!tile) return;
    // The first hit comes before the tractor test, so a pop without a token or a pop context still
    // takes one plate.
    tile->Hit();
    const AbstractToken* token = cell->Token;
    const auto* popContext = token ? token->GetPopContext().get() : nullptr;
    // A tractor pop clears what is left: a silver tile goes from 2 to 1 above and to 0 here,
    // counting two for the goal. Each Hit lowers the level by one, so the loop ends.
    if (popContext && popContext->byTractor)
        while (tile->IntValue() > 0) tile->Hit();
    if (M3Core* core = M3Core::Instance()) core->UpdateTargetsView();
}

void TileMechanicNode::SetSweep(float location, float sweepWidth) {
    if (!tileMaterial) return;
    tileMaterial->SetFloat("_TimeController", location);
    tileMaterial->SetFloat("_Width", sweepWidth);
    // What the renderers draw of the sweep.
    tileMaterial->SetFloat("_ShineLocation", location);
    tileMaterial->SetFloat("_ShineWidth", sweepWidth);
}

Platform::FrameRoutine TileMechanicNode::Shine() {
    while (Object().ActiveInHierarchy()) {
        co_await Platform::WaitSeconds(intervalTime);
        // The object may have been switched off during the wait, so it is tested again before a
        // sweep starts.
        if (!Object().ActiveInHierarchy()) co_return;
        // The sweep is started, not awaited, so intervalTime is measured between the starts of two
        // sweeps and not from the end of one to the start of the next.
        StartRoutine(Shine1());
    }
}

Platform::FrameRoutine TileMechanicNode::Shine1() {
    float sweepWidth = width;
    float location = tileMaterial ? tileMaterial->GetFloat("_TimeController") : 0.0f;
    SetSweep(location, sweepWidth);
    // Turns seconds into a 0..1 position: with shiningTime 2 the speed is 0.5, so after 1 s the
    // sweep is at 0.5. The fallback avoids a division by zero.
    const float speed = shiningTime > 0 ? 1.0f / shiningTime : 1.0f;
    for (float t = 0.0f; t <= shiningTime;) {
        t += Platform::FrameClock::DeltaTime();
        // The last step usually overshoots shiningTime; the clamp lets it land exactly on 1.
        location = std::clamp(t * speed, 0.0f, 1.0f);
        SetSweep(location, sweepWidth);
        co_await Platform::WaitNextFrame();
    }
    for (float t = 0.0f; t <= 0.5f;) {
        t += Platform::FrameClock::DeltaTime();
        // The band narrows to nothing in half a second: width 0.2 is down to 0.1 at t = 0.25. The
        // inner max keeps the upper bound from falling below the lower one, which std::clamp does
        // not allow.
        sweepWidth = std::clamp(width + (0.0f - width) * (2.0f * t), 0.0f, std::max(width, 0.0f));
        SetSweep(location, sweepWidth);
        co_await Platform::WaitNextFrame();
    }
    co_await Platform::WaitSeconds(1.0f);
}

}  // namespace Quorvane::Match3
