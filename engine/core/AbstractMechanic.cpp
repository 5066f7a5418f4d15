/*
 * Keeps the integer level of cell and token mechanics and moves it through play, the editor and
 * the level record. Setting, toggling, clearing and hitting all write _intValue first and redraw
 * second, so the view reads the new level. Hits on cells and tokens share one routine that looks
 * at the token's pop context, and CoverPop builds on it to decide whether the token underneath may
 * react.
 */
#include "engine/core/AbstractMechanic.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/AbstractMechanicsHolder.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/CellController.h"
#include "engine/core/JsonArgs.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3SoundController.h"

namespace Quorvane::Match3 {

void AbstractIntMechanic::SetIntValue(int value) {
    _intValue = value;
    UpdateMechanicView();
}

void AbstractIntMechanic::Clear() {
    _intValue = 0;
    UpdateMechanicViewImmediate();
    Unsubscribe();
}

void AbstractIntMechanic::SetArgs(JsonArgs& args) {
    args.ints.insert_or_assign(JsonArgs::LevelKeyOf(MechanicKey()), _intValue);
}

void AbstractIntMechanic::LoadArgs(const JsonArgs& args) {
    LoadArgsInternal(args);
    UpdateMechanicViewImmediate();
}

void AbstractIntMechanic::Toggle() {
    // With a limit of 3 the level runs 0, 1, 2, 0; the default limit of 1 keeps it at 0.
    const int limit = ValuesLimit();
    if (limit == 0)
        _intValue = _intValue + 1;
    else if (limit == -1)
        _intValue = 0;
    else
        _intValue = (_intValue + 1) % limit;
    UpdateMechanicView();
    if (auto* updater = dynamic_cast<ICanUpdateTarget*>(this)) updater->UpdateTarget();
    M3Core::MarkEditorDirty();
}

void AbstractIntMechanic::ChangeLevel(ICanChangeLevelMechanic* mechanic, int value, AbstractMechanicsHolder* holder) {
    if (!mechanic) return;
    int lower = 0;
    if (auto* explicitMin = dynamic_cast<IHaveExplicitMinValue*>(mechanic)) lower = explicitMin->MinValue();
    const int upper = mechanic->ValuesLimit() - 1;
    // The lower bound is applied last and so wins. With a limit of 4, level 3 plus 1 stays 3, and
    // level 1 minus 1 gives 0 unless an explicit minimum of 1 holds it at 1.
    const int level = std::max(lower, std::min(mechanic->IntValue() + value, upper));
    mechanic->SetIntValue(level);
    if (auto* updater = dynamic_cast<ICanUpdateTarget*>(mechanic)) updater->UpdateTarget();
    // Removal may destroy the mechanic, so the goal update comes before it and the pointer is not
    // used after it.
    if (level == 0 && holder)
        if (auto* asMechanic = dynamic_cast<IMechanic*>(mechanic)) holder->Remove(asMechanic->MechanicKey());
    M3Core::MarkEditorDirty();
}

void AbstractCellIntMechanic::SetArgs(JsonArgs& args) {
    if (_intValue == 0) return;
    JsonIntMap values;
    values.insert_or_assign("level", _intValue);
    args.mechArgs.insert_or_assign(MechanicKey(), values);
}

void AbstractCellIntMechanic::LoadArgsInternal(const JsonArgs& args) {
    const JsonIntMap* entry = args.mechArgs.get(MechanicKey());
    const int* level = entry ? entry->get("level") : nullptr;
    if (!level) throw std::out_of_range("mechArgs." + MechanicKey() + ".level: missing");
    _intValue = *level;
    UpdateMechanicView();
}

namespace {

// A tractor pop takes every layer at once, the view following each step.
template <class Mechanic>
void HitLayers(Mechanic& m, const AbstractToken* token) {
    // The first layer goes without a test of the level, so a caller needs a level above 0. From 3,
    // an ordinary pop leaves 2, while a tractor pop steps through 2, 1 and 0.
    m._intValue -= 1;
    m.UpdateMechanicView();
    const auto* context = token ? token->GetPopContext().get() : nullptr;
    if (context && context->byTractor) {
        while (m._intValue > 0) {
            m._intValue -= 1;
            m.UpdateMechanicView();
        }
    }
}

}  // namespace

void AbstractCellIntMechanic::Hit() {
    HitLayers(*this, Cell ? Cell->Token : nullptr);
}

void AbstractTokenIntMechanic::LoadArgsInternal(const JsonArgs& args) {
    if (const int* level = args.ints.get(JsonArgs::LevelKeyOf(MechanicKey()))) _intValue = *level;
}

void AbstractTokenIntMechanic::Hit() {
    HitLayers(*this, Token);
}

bool AbstractTokenIntMechanic::CoverPop(Platform::SoundClip* sound, const Platform::ObjectTemplate* debris) {
    // No layer left means nothing shields the token. At level 2, one ordinary pop leaves 1 and the
    // next leaves 0, both returning false; only the pop after that returns true here.
    if (_intValue <= 0) return true;
    M3Core* core = M3Core::Instance();
    if (core && core->SoundController() && sound) core->SoundController()->Play(sound, 1.0f);
    Hit();
    if (Token && debris) Token->ShowDebrisTween(*debris);
    // An ordinary pop that takes the last layer still spares the token, which is queued here.
    if (_intValue == 0 && core && Token) core->GoingToPopAttempt.Add(Token);
    const auto* context = Token ? Token->GetPopContext().get() : nullptr;
    return context && context->byTractor;
}

}  // namespace Quorvane::Match3
