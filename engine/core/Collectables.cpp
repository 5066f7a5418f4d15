/*
 * Answers which collectable a goal icon stands for, by handing out an object of that kind. Some
 * icons make a mechanic on the first question and keep it, some search the current board, and some
 * instantiate a token template under themselves. A null answer means that no such object is
 * available at the moment, so callers have to check for it.
 */
#include "engine/core/Collectables.h"

#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/M3Core.h"
#include "engine/core/MECH.h"
#include "engine/core/TemplateNodes.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

ICollectableMechanic* MadeCollectable::Collectable() {
    // The component keeps the mechanic, so the returned pointer is good only as long as the icon
    // lives. If Make gives null, the next call tries again.
    if (!_made) _made = Make();
    return dynamic_cast<ICollectableMechanic*>(_made.get());
}

std::shared_ptr<IMechanic> CrateCollectable::Make() const {
    // The typed null picks the GetByKey overload for tokens, with no token behind it; a bare
    // nullptr would fit the cell overload as well.
    return MECH::GetByKey(MECH::Crate, static_cast<AbstractToken*>(nullptr));
}
std::shared_ptr<IMechanic> CarpetCollectable::Make() const {
    // Carpet and ivy sit on cells, so the null is typed as a cell here.
    return MECH::GetByKey(MECH::Carpet, static_cast<CellController*>(nullptr));
}
std::shared_ptr<IMechanic> IvyCollectable::Make() const {
    return MECH::GetByKey(MECH::Ivy, static_cast<CellController*>(nullptr));
}

ICollectableMechanic* BugCollectable::Collectable() {
    M3Core* core = M3Core::Instance();
    Board* board = core ? core->Board() : nullptr;
    if (!board) return nullptr;
    // Searched anew on each call, because the jar belongs to the board and may be gone by the next
    // question.
    for (const auto& [point, token] : board->Tokens())
        if (token && token->TypeName() == "BugsJarToken") return dynamic_cast<ICollectableMechanic*>(token);
    return nullptr;
}

// Neither node exists until the balloons and honey features land.
ICollectableMechanic* BallonsCollectable::Collectable() {
    return nullptr;
}
ICollectableMechanic* HoneyCollectable::Collectable() {
    return nullptr;
}

ICollectableMechanic* TokenKindCollectable::Collectable() {
    // _made is set only at the end, so a missing template or engine is retried on the next call.
    // The object is switched off before it is placed under the icon, so it doesn't show there.
    if (!_made) {
        const Platform::ObjectTemplate templ = KindTemplate();
        if (!templ || !Platform::Engine::Exists()) return nullptr;
        Platform::SceneObject* made = Platform::Engine::Instance().Instantiate(templ);
        if (!made) return nullptr;
        made->SetActive(false);
        made->SetParent(&Object(), false);
        _made = Platform::Ref<Platform::SceneObject>(made);
    }
    return _made->GetComponent<ICollectableMechanic>();
}

Platform::ObjectTemplate ColorfulCupcakesCollectable::KindTemplate() const {
    ColorfulCupcakeMechanicNode* node = ColorfulCupcakeMechanicNode::Instance();
    // The empty template tells Collectable that the kind isn't available yet.
    return node ? node->Token : Platform::ObjectTemplate();
}

Platform::ObjectTemplate RefrigeratorBottlesCollectable::KindTemplate() const {
    RefrigeratorMechanicNode* node = RefrigeratorMechanicNode::Instance();
    return node ? node->BottleToken : Platform::ObjectTemplate();
}

}  // namespace Quorvane::Match3
