/*
 * Gives two of the line mode's enemy kinds their behaviour. The boxer counts completed moves while
 * it is enabled and lays a crate on a random token at every third one. The colour-weak enemy keeps
 * one colour that decides both its damage multiplier and its mark; changes here go through
 * SetColor so that the two agree, and LoadArgs and GetArgs carry the colour in and out of the
 * level's arguments.
 */
#include "engine/control/line/LineEnemyTypes.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/control/line/LineControl.h"
#include "engine/core/AbstractColorToken.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/IMechanic.h"
#include "engine/core/M3Core.h"
#include "platform/draw/SpriteView.h"
#include "platform/random/EngineRandom.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3::Control {

// ---- boxer -----------------------------------------------------------------------------------------------------

void BoxerEnemy::OnEnable() {
    _moveToken = M3Core::MoveCompletedEvent.Subscribe([this](const std::string&) { OnMoveCompleted(); });
}

// The handler captures this, so it must be removed here. The move count is left alone and resumes
// after the next enable.
void BoxerEnemy::OnDisable() {
    M3Core::MoveCompletedEvent.Unsubscribe(_moveToken);
    _moveToken = 0;
}

void BoxerEnemy::OnMoveCompleted() {
    ++_moveCounter;
    if (_moveCounter % MovesPerCrate != 0) return;
    // Reset before the checks below, so a third move that finds no core or no candidate is still
    // spent, and the next try comes three moves later.
    _moveCounter = 0;
    M3Core* core = M3Core::Instance();
    if (!core) return;
    std::vector<AbstractToken*> candidates = core->GetTokensForBonusPosition(false, true, true);
    if (candidates.empty()) return;
    // One random candidate is the first of the list in random order.
    auto& random = Platform::EngineRandom::Global();
    AbstractToken* token = candidates[static_cast<std::size_t>(random.Range(0, static_cast<int>(candidates.size())))];
    // The cast gives null for a missing mechanic or one without an int value; the token then stays
    // as it is.
    if (auto* crate = dynamic_cast<IIntMechanic*>(token->GetMechanic("Crate"))) crate->SetIntValue(1);
}

// ---- colour-weak -----------------------------------------------------------------------------------------------

void ColorWeakEnemy::Awake() {
    EnemyController::Awake();
    if (!ColorSprite)
        // The mark sits on the enemy's picture, so that the picture's copies in the editor's list carry it.
        if (Platform::SceneObject* sprite = Object().FindChild("Sprite1/ColorSprite"))
            ColorSprite = sprite->GetComponent<Platform::SpriteView>();
}

void ColorWeakEnemy::Init(int level) {
    EnemyController::Init(level);
    // All stands for "not chosen yet", so a colour set before Init, for instance by LoadArgs, is
    // kept.
    if (_color == TokenColor::All) SetRandomColor();
}

float ColorWeakEnemy::GetColorMultiplier(TokenColor color) const {
    return color == _color ? 2.0f : 1.0f;
}

void ColorWeakEnemy::SetColor(TokenColor color) {
    _color = color;
    // The colour is stored first, so the multiplier works even without a mark to show it.
    if (!ColorSprite) return;
    const std::string name = LineControl::GetSpriteNameByColor(color);
    if (!name.empty()) ColorSprite->SetSprite(name);
}

void ColorWeakEnemy::SetRandomColor() {
    SetColor(AbstractColorToken::RandomColor());
}

void ColorWeakEnemy::OnClick() {
    SetRandomColor();
    M3Core::MarkEditorDirty();
}

void ColorWeakEnemy::LoadArgs(const JsonTargetArgs& args) {
    EnemyController::LoadArgs(args);
    // A missing or non-positive value leaves the current colour in place.
    if (const int* color = args.ints.get("color"); color && *color > 0) SetColor(static_cast<TokenColor>(*color));
}

JsonTargetArgs ColorWeakEnemy::GetArgs() const {
    JsonTargetArgs args = EnemyController::GetArgs();
    args.ints["color"] = static_cast<int>(_color);
    return args;
}

}  // namespace Quorvane::Match3::Control
