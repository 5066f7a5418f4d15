/*
 * Covers a token with a crate of several levels and an optional colour, and keeps its view, saved
 * arguments and target count in step. The value picks the template and the colour is handed to the
 * part's controller. A pop lowers the value through CoverPop, and the code after it compares the
 * value before and after to decide on events, removal and the target. Old views either return to
 * the pool at once or play a short animation first.
 */
#include "engine/mechanics/CrateIntMechanic.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/AbstractColorToken.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/EmptyToken.h"
#include "engine/core/FxUtils.h"
#include "engine/core/HelpData.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Pool.h"
#include "engine/core/PuzzleValues.h"
#include "engine/core/TemplateNodes.h"
#include "engine/mechanics/CratePartsController.h"
#include "engine/mechanics/OverlayParts.h"
#include "platform/draw/SpriteView.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3 {

namespace {

const std::string kPart = "crate";

// A colour beyond the level's first colours becomes the last of them; a value that is no colour the first.
TokenColor ClampToLevelColors(TokenColor color) {
    const auto& list = AbstractColorToken::ColorList;
    M3Core* core = M3Core::Instance();
    // At least one colour is kept so that the upper bound below never falls under 0, which
    // std::clamp does not allow. With 4 level colours, index 5 becomes 3, and a value without an
    // index becomes 0.
    const int colours =
        std::clamp(core ? core->colors : static_cast<int>(list.size()), 1, static_cast<int>(list.size()));
    const int index = std::clamp(AbstractColorToken::IndexOfColor(color), 0, colours - 1);
    return list[static_cast<std::size_t>(index)];
}

M3Pool* CorePool() {
    M3Core* core = M3Core::Instance();
    return core ? core->Pool.Get() : nullptr;
}

}  // namespace

int CrateIntMechanic::ValuesLimit() const {
    // The limit is exclusive: a coloured crate goes up to 3, a plain one up to the number of
    // templates.
    if (_color != TokenColor::All) return 4;
    CrateMechanicNode* node = CrateMechanicNode::Instance();
    return node ? static_cast<int>(node->Crates.size()) + 1 : 1;
}

void CrateIntMechanic::UpdateTarget() {
    M3Core::UpdateTarget(Quorvane::Match3::PuzzleTargetType::Crates, false, true, false);
}

void CrateIntMechanic::SetColor(TokenColor value) {
    _color = static_cast<int>(value) <= 0 ? TokenColor::All : ClampToLevelColors(value);
    if (_currentPartsController) _currentPartsController->SetColor(_color);
}

bool CrateIntMechanic::OnPop() {
    // Read before CoverPop changes the value. A pop from 2 to 1 raises the event only; one from 1
    // to 0 also counts one crate for the target.
    const int before = _intValue;
    CrateMechanicNode* node = CrateMechanicNode::Instance();
    const bool through = CoverPop(node ? node->WoodImpact : nullptr, node ? &node->WoodDebris : nullptr);
    if (before > 0 && Token) CratePopEvent.Raise(Token);
    M3Core* core = M3Core::Instance();
    // An empty placeholder was only there to be crated: the cell goes to gravity.
    if (_intValue == 0 && Is<EmptyToken>(Token) && core) {
        // The token leaves the attempt list before the board drops it, so the list is not left
        // holding a removed token.
        core->GoingToPopAttempt.Remove(Token);
        if (Board* board = core->Board()) board->RemoveByPoint(Token->Point);
    }
    if (before > 0 && _intValue == 0 && core && core->PuzzleValues())
        core->PuzzleValues()->IncTarget(Quorvane::Match3::PuzzleTargetType::Crates, TokenColor::All, 1);
    return through;
}

void CrateIntMechanic::UpdateCrateView(bool animated) {
    if (!Token) return;
    if (Platform::SceneObject* old = OverlayParts::Find(*Token, kPart)) {
        // The key is freed before the old part has finished animating, so a new part can take it
        // at once.
        Token->parts.erase(kPart);
        if (animated)
            DespawnAnimated(old);
        else if (M3Pool* pool = CorePool())
            pool->Despawn(old);
    }
    // The controller belonged to the old part; the early returns below would otherwise leave a
    // pointer to it.
    _currentPartsController = nullptr;
    if (_intValue <= 0) return;
    CrateMechanicNode* node = CrateMechanicNode::Instance();
    const auto index = static_cast<std::size_t>(_intValue - 1);
    if (!node || index >= node->Crates.size()) return;
    Platform::SceneObject* part = OverlayParts::Show(*Token, kPart, node->Crates[index], -0.3f);
    if (!part) return;
    // DespawnAnimated leaves a part faded out with its Bg off, and the pool may hand that same
    // part back, so both are restored.
    if (Platform::SceneObject* sprite = part->FindChild("Sprite")) Utils::FadeUtils::FadeTransformNow(*sprite, 1.0f);
    if (Platform::SceneObject* bg = part->FindChild("Bg")) bg->SetActive(true);
    _currentPartsController = part->GetComponent<CratePartsController>();
    if (_currentPartsController) _currentPartsController->SetColor(_color);
}

void CrateIntMechanic::DespawnAnimated(Platform::SceneObject* part) {
    M3Pool* pool = CorePool();
    if (!part || !pool) return;
    // Moved under the pool first, so the animation no longer depends on the token, which may leave
    // the board meanwhile.
    part->SetParent(pool->Transform(), true);
    if (Platform::SceneObject* bg = part->FindChild("Bg")) bg->SetActive(false);
    Platform::Vec3 at = part->Node().LocalPosition();
    at.z -= 1.0f;
    part->Node().SetLocalPosition(at);
    Platform::Ref<Platform::SceneObject> ref(part);
    Platform::Sequence seq = Platform::Tweens::NewSequence();
    seq.Append(Platform::DOScale(part->Node(), Platform::Vec3(1.2f, 1.2f, 1), 0.3f));
    if (Platform::SceneObject* sprite = part->FindChild("Sprite"))
        seq.Append(Utils::FadeUtils::DOFadeTransform(*sprite, 0.0f, 0.1f));
    // The part and the pool may both be gone when the sequence ends, so the part is held by Ref
    // and the pool is looked up again.
    seq.OnKill([ref] {
        M3Pool* p = CorePool();
        if (ref && p) p->Despawn(ref.Get());
    });
}

void CrateIntMechanic::SetArgs(JsonArgs& args) {
    AbstractTokenIntMechanic::SetArgs(args);
    JsonIntMap values;
    values.insert_or_assign("color", static_cast<int>(_color));
    args.mechArgs.insert_or_assign(MechanicKey(), values);
}

void CrateIntMechanic::LoadArgsInternal(const JsonArgs& args) {
    AbstractTokenIntMechanic::LoadArgsInternal(args);
    // The colour comes before the clamp because ValuesLimit depends on it: a stored value of 5
    // becomes 3 on a coloured crate, but stays 5 on a plain one with five templates.
    if (const JsonIntMap* record = OverlayArgs::Record(args, MechanicKey(), {"color"}, {"color"}, Token))
        SetColor(static_cast<TokenColor>(record->at("color")));
    _intValue = OverlayArgs::Clamp(_intValue, 0, ValuesLimit() - 1, MechanicKey(), Token);
}

void CrateIntMechanic::FillHelpListImpl(HelpData& data) {
    data.title = "Коробка";
    data.dictionary.insert_or_assign("PgUp", "Cменить цвет+");
    data.dictionary.insert_or_assign("PgDn", "Cменить цвет-");
}

// Page keys step the colour along the level's colours; below the first is plain, and either key on a plain crate
// gives the first.
void CrateIntMechanic::OnPageUp() {
    const int index = AbstractColorToken::IndexOfColor(_color);
    // The 5 only keeps the index inside the list; SetColor then holds it to the level's colours.
    // With 4 of them, index 3 steps to 4 and is clamped back to 3, so the last colour stays.
    SetColor(index < 0 ? AbstractColorToken::ColorList[0]
                       : AbstractColorToken::ColorList[static_cast<std::size_t>(std::min(index + 1, 5))]);
    M3Core::MarkEditorDirty();
}

void CrateIntMechanic::OnPageDown() {
    // Going down from the first colour gives plain, and the next press gives the first again, so
    // repeated presses alternate between the two.
    const int index = AbstractColorToken::IndexOfColor(_color);
    if (index < 0)
        SetColor(AbstractColorToken::ColorList[0]);
    else if (index == 0)
        SetColor(TokenColor::All);
    else
        SetColor(AbstractColorToken::ColorList[static_cast<std::size_t>(index - 1)]);
    M3Core::MarkEditorDirty();
}

}  // namespace Quorvane::Match3
