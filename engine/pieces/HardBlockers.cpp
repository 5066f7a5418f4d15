/*
 * Runs three layered blockers in which a hit either lowers the level by one or, at level 0, is the
 * last hit with its debris. CanBeRemovedByThisPop keeps a piece on the board while its level is
 * above 0. The sculpture and the stone also ask the pop context whether this pop can break them,
 * and ignore it otherwise. On their last hit the ice cube and the stone set _poppped, which the
 * base class needs to leave a hidden bomb behind.
 */
#include "engine/pieces/HardBlockers.h"

#include <algorithm>
#include <string>

#include "engine/core/JsonArgs.h"
#include "engine/core/M3Core.h"
#include "engine/core/TemplateNodes.h"
#include "engine/pieces/PieceUtils.h"
#include "platform/draw/SpriteView.h"
#include "platform/random/EngineRandom.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

namespace {

constexpr const char* kSculptureKey = "SculptureLevel";
constexpr const char* kStoneKey = "Level";

void CrackStone(AbstractToken& token) {
    if (StoneMechanicNode* node = StoneMechanicNode::Instance()) {
        PieceUtils::Play(node->StoneCrack);
        token.ShowDebrisTween(node->RockDebris);
    }
}

}  // namespace

// ---- ice cube --------------------------------------------------------------------------------------------------

void IceCubeToken::SetLevel(int value) {
    // Stored before the redraw, because UpdateView picks the sprite from _level.
    _level = value;
    UpdateView();
}

void IceCubeToken::UpdateView() {
    HiddenBombToken::UpdateView();
    PieceUtils::ShowSprite(sprite, _level > 0 ? "Ice1" : "Ice");
}

void IceCubeToken::UpdateTarget() {
    M3Core::UpdateTarget(Quorvane::Match3::PuzzleTargetType::IceCubes, false, true, false);
}

JsonArgs IceCubeToken::GetArgs() const {
    JsonArgs args = HiddenBombToken::GetArgs();
    // Only the bomb is added here; the level is not saved, and Clear starts the cube at 1.
    WriteBomb(args);
    return args;
}

void IceCubeToken::Clear() {
    // The base goes first: it resets the bomb, so the redraw inside SetLevel hides the bomb mark
    // too.
    HiddenBombToken::Clear();
    SetLevel(1);
}

bool IceCubeToken::CanBeRemovedByThisPop() const {
    return _level <= 0 && HiddenBombToken::CanBeRemovedByThisPop();
}

void IceCubeToken::LoadArgsImpl(const JsonArgs& args) {
    if (!args.ints.empty()) LoadBomb(args);
}

void IceCubeToken::OnNeighbourPop(AbstractToken*, OrderedSet<AbstractToken*>& victims) {
    // An intact cube stays out of the victims, so a pop beside it does not take its outer layer.
    if (_level <= 0) victims.Add(this);
}

void IceCubeToken::OnPop() {
    // From level 1 the first hit only changes the sprite; the second plays the crack, shows debris
    // and counts for the goal.
    if (_level > 0) {
        SetLevel(_level - 1);
        return;
    }
    _poppped = true;
    if (StoneMechanicNode* stone = StoneMechanicNode::Instance()) PieceUtils::Play(stone->StoneCrack);
    if (IceMechanicNode* ice = IceMechanicNode::Instance()) ShowDebrisTween(ice->DebrisIce);
    PieceUtils::Count(Quorvane::Match3::PuzzleTargetType::IceCubes);
}

// ---- sculpture -------------------------------------------------------------------------------------------------

void SculptureToken::SetIntValue(int value) {
    _intValue = value;
    // Sprite numbers run against the level: 3 shows RockOwl0 and 0 shows RockOwl3.
    PieceUtils::ShowSprite(sprite, "RockOwl" + std::to_string(3 - value));
}

void SculptureToken::UpdateTarget() {
    M3Core::UpdateTarget(Quorvane::Match3::PuzzleTargetType::Sculptures, true, true, false);
}

JsonArgs SculptureToken::GetArgs() const {
    JsonArgs args = AbstractToken::GetArgs();
    args.ints.insert_or_assign(kSculptureKey, _intValue);
    return args;
}

void SculptureToken::Clear() {
    AbstractToken::Clear();
    SetIntValue(0);
}

bool SculptureToken::Qualifies() const {
    // The flag is true here and false in StoneToken::IsEffective; it is what lets a double rainbow
    // break the sculpture but not the stone.
    return PieceUtils::BreaksStone(popContext.get(), true);
}

bool SculptureToken::CanBeRemovedByThisPop() const {
    return _intValue <= 0 && Qualifies() && AbstractToken::CanBeRemovedByThisPop();
}

void SculptureToken::LoadArgsImpl(const JsonArgs& args) {
    // With no integer arguments the sculpture keeps at least level 1, so a 0 left by Clear becomes
    // 1. When arguments exist but lack the key, the level is 0 instead.
    SetIntValue(std::clamp(_intValue, 1, 3));
    if (args.ints.empty()) return;
    const int* level = args.ints.get(kSculptureKey);
    SetIntValue(level ? PieceUtils::ClampLoaded(*level, 0, 3, TypeName(), kSculptureKey) : 0);
}

void SculptureToken::OnPop() {
    if (!Qualifies()) return;
    CrackStone(*this);
    // Level 0 still takes one more hit: a sculpture at 3 goes 2, 1, 0 and is counted on the fourth
    // pop that qualifies.
    if (_intValue <= 0) {
        PieceUtils::Count(Quorvane::Match3::PuzzleTargetType::Sculptures);
        // Comes after Count so that the goal display is refreshed with the new number.
        if (M3Core* core = Core()) core->UpdateTargetsView();
        PieceUtils::PlaySavedSound();
        return;
    }
    SetIntValue(_intValue - 1);
    if (NutMechanicNode* nuts = NutMechanicNode::Instance()) PieceUtils::Play(nuts->NutCrackSound);
}

// ---- stone -----------------------------------------------------------------------------------------------------

void StoneToken::Awake() {
    HiddenBombToken::Awake();
    if (Platform::SceneObject* chain = Object().FindChild("Scaler/Chain"))
        chainSprite = chain->GetComponent<Platform::SpriteView>();
    bombPocket = Object().FindChild("Scaler/Pocket");
}

void StoneToken::SetIntValue(int value) {
    _intValue = value;
    UpdateView();
}

void StoneToken::UpdateView() {
    HiddenBombToken::UpdateView();
    if (chainSprite) chainSprite->Object().SetActive(_intValue > 0);
    // The pocket needs both conditions: a chained stone with a bomb keeps it hidden until the
    // chain breaks.
    if (bombPocket) bombPocket->SetActive(_intValue <= 0 && _bombMatch4 > 0);
}

bool StoneToken::IsEffective() const {
    return PieceUtils::BreaksStone(popContext.get(), false);
}

JsonArgs StoneToken::GetArgs() const {
    JsonArgs args = HiddenBombToken::GetArgs();
    args.ints.insert_or_assign(kStoneKey, _intValue);
    WriteBomb(args);
    return args;
}

void StoneToken::Clear() {
    HiddenBombToken::Clear();
    SetIntValue(0);
    // The look is drawn by lot here and not in UpdateView, so breaking the chain does not change
    // the rock.
    PieceUtils::ShowSprite(sprite, "RockCell" + std::to_string(Platform::EngineRandom::Global().Range(1, 4)));
}

bool StoneToken::CanBeRemovedByThisPop() const {
    return IsEffective() && _intValue <= 0 && HiddenBombToken::CanBeRemovedByThisPop();
}

void StoneToken::LoadArgsImpl(const JsonArgs& args) {
    if (args.ints.empty()) return;
    const int* level = args.ints.get(kStoneKey);
    SetIntValue(level ? PieceUtils::ClampLoaded(*level, 0, 1, TypeName(), kStoneKey) : 0);
    LoadBomb(args);
}

void StoneToken::OnPop() {
    // A pop that cannot break stone leaves the chain as well as the rock untouched.
    if (!IsEffective()) return;
    // A chained stone needs two effective pops: the first takes 1 to 0 and ends here, the second
    // marks it broken.
    if (_intValue > 0) {
        SetIntValue(std::clamp(_intValue - 1, 0, 1));
        return;
    }
    _poppped = true;
    CrackStone(*this);
}

}  // namespace Quorvane::Match3
