#include "engine/core/PuzzleTargetInst.h"

#include <iterator>
#include <stdexcept>
#include <string>

#include "engine/core/M3Core.h"
#include "engine/core/PuzzleTargets.h"

namespace Quorvane::Match3 {

namespace {

using Maker = std::shared_ptr<PuzzleTargetInst> (*)();

template <class T>
std::shared_ptr<PuzzleTargetInst> Make() {
    return std::make_shared<T>();
}

// Indexed by PuzzleTargetType value.
constexpr Maker kMakers[] = {
    &Make<TilesTarget>,
    &Make<BlackiesTarget>,
    &Make<NutsTarget>,
    &Make<EggsTarget>,
    &Make<CollectTokensTarget>,
    &Make<ConesTarget>,
    &Make<TreasuresTarget>,
    &Make<HoneyTarget>,
    &Make<ButterflyTarget>,
    &Make<PointsTarget>,
    &Make<CountdownTokensTarget>,
    &Make<CratesTarget>,
    &Make<BombsMatch4Target>,
    &Make<BombsMatch5Target>,
    &Make<BombsMatch6Target>,
    &Make<BombsMatch7Target>,
    &Make<BugsTarget>,
    &Make<JamJarTarget>,
    &Make<SmartRocketsTarget>,
    &Make<EnemiesTarget>,
    &Make<MysterySacksTarget>,
    &Make<ColorMatchTarget>,
    &Make<TrayItemsTarget>,
    &Make<BeetlesTarget>,
    &Make<IceCubeTarget>,
    &Make<SculpturesTarget>,
    &Make<BobbersTarget>,
    &Make<DogBoneTarget>,
    &Make<CoconutsTarget>,
    &Make<GrassTarget>,
    &Make<CarpetTarget>,
    &Make<BlackieOnCarpetTarget>,
    &Make<IvyTarget>,
    &Make<IceTarget>,
    &Make<CompassTarget>,
    &Make<HoseTarget>,
    &Make<PinjataCandyTarget>,
    &Make<RefrigeratorBottleTarget>,
    &Make<ColorfulCupcakesTarget>,
};
static_assert(std::size(kMakers) == PuzzleTargetTypeCount);

}  // namespace

std::vector<JsonTargetArgs> PuzzleTargetInst::GetArgsList() {
    return {};
}

void PuzzleTargetInst::LoadArgs(const PuzzleTarget& record) {
    amount = record.amount;
    tokenColor = record.tokenColor;
    argsList = record.argsList;
}

std::shared_ptr<PuzzleTargetInst> PuzzleTargetInst::NewByType(PuzzleTargetType targetType) {
    const int index = static_cast<int>(targetType);
    if (index < 0 || index >= PuzzleTargetTypeCount)
        throw std::out_of_range("targetType: " + std::to_string(index) + " is not a puzzle target type");
    return kMakers[index]();
}

std::shared_ptr<PuzzleTargetInst> PuzzleTargetInst::NewByType(PuzzleTargetType targetType, int amount) {
    auto goal = NewByType(targetType);
    goal->amount = amount;
    return goal;
}

std::shared_ptr<PuzzleTargetInst> PuzzleTargetInst::NewByJson(const PuzzleTarget& record) {
    auto goal = NewByType(record.type);
    goal->LoadArgs(record);
    return goal;
}

PuzzleTarget PuzzleTargetInst::ToPuzzleTarget() {
    PuzzleTarget record;
    record.type = Type();
    record.amount = amount;
    record.tokenColor = tokenColor;
    record.argsList = GetArgsList();
    return record;
}

bool PuzzleTargetInst::IsOneValueTargetType() const {
    const auto type = Type();
    return type == PuzzleTargetType::Honey || type == PuzzleTargetType::Carpet || type == PuzzleTargetType::Ivy;
}

M3Core* PuzzleTargetInst::Core() {
    if (!_core) _core = M3Core::Instance();
    return _core.Get();
}

int PuzzleTargetInst::GetFromCoreTargets(PuzzleTargetType type) {
    M3Core* core = Core();
    if (!core) return 0;
    for (const auto& goal : core->targets)
        if (goal && goal->Type() == type) return goal->amount;
    return 0;
}

}  // namespace Quorvane::Match3
