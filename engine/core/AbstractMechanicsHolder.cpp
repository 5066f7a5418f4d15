/*
 * Stores the mechanics of a cell or token by key and runs each holder-wide operation by walking
 * that map. Mechanics are made on demand through MECH when a level is set or a mechanic is
 * requested, while the indexer and the Try lookups never create one. Unsubscribing leaves
 * mechanics attached, whereas removing and clearing reset them before they leave the map. An entry
 * may be empty, so the walks test the pointer before using it.
 */
#include "engine/core/AbstractMechanicsHolder.h"

#include "engine/core/Board.h"
#include "engine/core/HelpData.h"
#include "engine/core/M3Core.h"
#include "engine/core/MECH.h"

namespace Quorvane::Match3 {

AbstractMechanicsHolder::AbstractMechanicsHolder() = default;
AbstractMechanicsHolder::~AbstractMechanicsHolder() = default;

void AbstractMechanicsHolder::UnsubscribeMechanics() {
    for (auto& [key, mechanic] : _mechanics)
        if (mechanic) mechanic->Unsubscribe();
}

void AbstractMechanicsHolder::OnDespawn() {
    UnsubscribeMechanics();
}

void AbstractMechanicsHolder::OnDestroy() {
    UnsubscribeMechanics();
}

bool AbstractMechanicsHolder::IsFree() const {
    // Wide enough for every mechanic at the largest level a document can give.
    long long sum = 0;
    // The base ContainerLevel is 0, so only mechanics that override it can make the holder count
    // as occupied.
    for (const auto& [key, mechanic] : _mechanics)
        if (mechanic) sum += mechanic->ContainerLevel();
    return sum == 0;
}

JsonArgs AbstractMechanicsHolder::GetArgs() const {
    JsonArgs args;
    for (const auto& [key, mechanic] : _mechanics)
        if (mechanic) mechanic->SetArgs(args);
    return args;
}

void AbstractMechanicsHolder::RunOnEditorInsert() {
    for (auto& [key, mechanic] : _mechanics)
        if (mechanic) mechanic->RunOnEditorInsert();
}

void AbstractMechanicsHolder::FillHelpListImpl(HelpData&) {}

M3Core* AbstractMechanicsHolder::Core() {
    // An empty result is not kept as final: the lookup is repeated on each call until a core
    // exists.
    if (!_core) _core = Platform::Ref<M3Core>(M3Core::Instance());
    return _core.Get();
}

Board* AbstractMechanicsHolder::board() {
    if (!_board)
        if (M3Core* core = Core()) _board = core->board;
    return _board.Get();
}

int AbstractMechanicsHolder::operator[](std::string_view key) const {
    // A holder has a handful of mechanics at most: a walk beats making a key string for the index.
    for (const auto& [name, mechanic] : _mechanics) {
        // The scan ends at the matching key, so a mechanic without an integer level reads as 0,
        // just like an absent one.
        if (name != key) continue;
        const auto* level = dynamic_cast<const IIntMechanic*>(mechanic.get());
        return level ? level->IntValue() : 0;
    }
    return 0;
}

void AbstractMechanicsHolder::SetLevel(std::string_view key, int value) {
    const std::string k(key);
    IIntMechanic* level = nullptr;
    if (MechanicPtr* entry = _mechanics.get(k)) level = dynamic_cast<IIntMechanic*>(entry->get());
    // An entry that is missing, empty or without an integer level leads to a newly made mechanic.
    // If that one has no integer level either, the map stays untouched and the value is dropped.
    if (!level) {
        MechanicPtr made = MECH::GetByKey(key, this);
        level = dynamic_cast<IIntMechanic*>(made.get());
        if (!level) return;
        // Attached before the level is set, so code run by SetIntValue already finds the mechanic
        // under its key.
        _mechanics.insert_or_assign(k, made);
    }
    level->SetIntValue(value);
}

void AbstractMechanicsHolder::AddMechanic(const std::string& key, MechanicPtr mechanic) {
    _mechanics.insert_or_assign(key, std::move(mechanic));
}

IMechanic* AbstractMechanicsHolder::GetMechanic(const std::string& key) {
    if (MechanicPtr* entry = _mechanics.get(key)) return entry->get();
    MechanicPtr made = MECH::GetByKey(key, this);
    // The raw pointer is taken before the move empties the shared one; the map then owns the
    // mechanic.
    IMechanic* raw = made.get();
    _mechanics.insert_or_assign(key, std::move(made));
    return raw;
}

IMechanic* AbstractMechanicsHolder::TryGetMechanic(std::string_view key) const {
    // Unlike GetMechanic, this gives null both for an absent key and for an empty entry;
    // ContainsMechanic tells the two apart.
    const MechanicPtr* entry = _mechanics.get(std::string(key));
    return entry ? entry->get() : nullptr;
}

bool AbstractMechanicsHolder::ContainsMechanic(std::string_view key) const {
    return _mechanics.contains(std::string(key));
}

void AbstractMechanicsHolder::Remove(std::string_view key) {
    const std::string k(key);
    MechanicPtr* entry = _mechanics.get(k);
    if (!entry) return;
    MechanicPtr keep = *entry;  // Clear may reach back into the holder
    if (keep) keep->Clear();
    _mechanics.erase(k);
}

void AbstractMechanicsHolder::ClearMechanics() {
    // The copy holds its own references, so a Clear that changes the map neither disturbs this
    // loop nor destroys a mechanic still waiting for its turn.
    auto snapshot = _mechanics.values();
    for (auto& mechanic : snapshot)
        if (mechanic) mechanic->Clear();
    _mechanics.clear();
}

std::optional<JsonArgs> AbstractMechanicsHolder::GetArgsNullable() const {
    JsonArgs args = GetArgs();
    if (args.IsTotallyEmpty()) return std::nullopt;
    return args;
}

void AbstractMechanicsHolder::FillHelpList(HelpData& data) {
    data.title = std::string(TypeName());
    FillHelpListImpl(data);
    for (auto& [key, mechanic] : _mechanics)
        if (mechanic) mechanic->FillHelpListImpl(data);
    // These entries are written after those of the holder and its mechanics, so they replace any
    // text already stored under the same keys.
    if (TryGetCanChangeLevelMechanic()) {
        data.dictionary.insert_or_assign("Shift+", "Увеличить уровень");
        data.dictionary.insert_or_assign("Shift-", "Уменьшить уровень");
    }
    if (TryGetCollectableMechanic()) data.dictionary.insert_or_assign("Колесико", "Добавить в задания");
}

ICanChangeLevelMechanic* AbstractMechanicsHolder::TryGetCanChangeLevelMechanic() {
    // An attached mechanic takes precedence; the holder itself answers only when none of its
    // mechanics has the capability.
    if (auto* found = TryGetMechanicByType<ICanChangeLevelMechanic>()) return found;
    return dynamic_cast<ICanChangeLevelMechanic*>(this);
}

ICollectableMechanic* AbstractMechanicsHolder::TryGetCollectableMechanic() {
    if (auto* found = TryGetMechanicByType<ICollectableMechanic>()) return found;
    return dynamic_cast<ICollectableMechanic*>(this);
}

void AbstractMechanicsHolder::OnUpdateConnectedToolbarEvent() {
    UpdateConnectedToolbarEvent.Raise();
}
void AbstractMechanicsHolder::OnUpdateForToolbarTileViewEvent() {
    UpdateForToolbarTileViewEvent.Raise();
}

}  // namespace Quorvane::Match3
