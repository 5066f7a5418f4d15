/*
 * Supplies the field tables of the template nodes, fills the core node's object references when it
 * wakes, and registers the node types. A table row holds a name, then the address of a single
 * template, the address of a template list, an optional pool setting and, in sound rows only, the
 * address of a clip pointer. Each row sets one of the three addresses. PoolIt carries the preload
 * count, so PoolIt{0} still asks for a pool while std::nullopt asks for none. The addresses point
 * into the node itself, so a table must not be used after its node is gone.
 */
#include "engine/core/TemplateNodes.h"

#include "engine/core/M3Core.h"

namespace Quorvane::Match3 {

// The smallest form of table: one single template, pooled with nothing preloaded. The row stops
// after the pool setting, so the sound slot keeps its default.
std::vector<NodeField> BagOfLeavesMechanicNode::Fields() {
    return {
        {"Token", &Token, nullptr, PoolIt{0}},
    };
}

std::vector<NodeField> BallMechanicNode::Fields() {
    return {
        {"Token", &Token, nullptr, PoolIt{0}},
    };
}

std::vector<NodeField> BoomBoxMechanicNode::Fields() {
    return {
        {"Token", &Token, nullptr, PoolIt{0}},
    };
}

// Sound rows pass null for both template slots and std::nullopt for the pool, because the clip
// address is the fifth value and the slots before it have to be spelled out.
std::vector<NodeField> BugsMechanicNode::Fields() {
    return {
        {"Token", &Token, nullptr, PoolIt{0}},
        {"Bug", &Bug, nullptr, PoolIt{0}},
        {"LidRemovalSound", nullptr, nullptr, std::nullopt, &LidRemovalSound},
    };
}

// Nuts goes in the third slot because it is a vector, Nut in the second because it is a single
// template. They are separate rows with separate counts, 15 and 0.
std::vector<NodeField> CocosNutMechanicNode::Fields() {
    return {
        {"Token", &Token, nullptr, PoolIt{0}},
        {"Nuts", nullptr, &Nuts, PoolIt{15}},
        {"Nut", &Nut, nullptr, PoolIt{0}},
        {"NutCrackSound", nullptr, nullptr, std::nullopt, &NutCrackSound},
    };
}

std::vector<NodeField> ColorMatchMechanicNode::Fields() {
    return {
        {"Token", &Token, nullptr, PoolIt{0}},
    };
}

// The row is named Box, not Token, so code that looks for a Token row in every table would find
// none here.
std::vector<NodeField> ColoredBoxMechanicNode::Fields() {
    return {
        {"Box", &Box, nullptr, PoolIt{0}},
    };
}

std::vector<NodeField> ColoredTractorMechanicNode::Fields() {
    return {
        {"Token", &Token, nullptr, PoolIt{0}},
    };
}

// Cupcakes is one template despite its plural name, hence the second slot. Its std::nullopt leaves
// it without a pool, unlike Token, which has one that starts empty.
std::vector<NodeField> ColorfulCupcakeMechanicNode::Fields() {
    return {
        {"Token", &Token, nullptr, PoolIt{0}},
        {"Cupcakes", &Cupcakes, nullptr, std::nullopt},
    };
}

std::vector<NodeField> CompassMechanicNode::Fields() {
    return {
        {"Token", &Token, nullptr, PoolIt{0}},
        {"RotationSound", nullptr, nullptr, std::nullopt, &RotationSound},
        {"CollectedSound", nullptr, nullptr, std::nullopt, &CollectedSound},
    };
}

// Debris is preloaded with 70 while the token starts at 0, so the cost of creating the debris
// objects falls at preload time.
std::vector<NodeField> ConeMechanicNode::Fields() {
    return {
        {"Token", &Token, nullptr, PoolIt{0}},
        {"WoodDebris", &WoodDebris, nullptr, PoolIt{70}},
        {"CrackSound", nullptr, nullptr, std::nullopt, &CrackSound},
    };
}

std::vector<NodeField> CoolerMechanicNode::Fields() {
    return {
        {"Token", &Token, nullptr, PoolIt{0}},
    };
}

// The one Token row in these tables with a count above zero: 20 are preloaded.
std::vector<NodeField> CountdownMechanicNode::Fields() {
    return {
        {"Token", &Token, nullptr, PoolIt{20}},
        {"TimerTick", nullptr, nullptr, std::nullopt, &TimerTick},
    };
}

// There is no Token row; the crates come from a list. The single PoolIt{20} is given for the list
// row as a whole, not written per template.
std::vector<NodeField> CrateMechanicNode::Fields() {
    return {
        {"Crates", nullptr, &Crates, PoolIt{20}},
        {"WoodDebris", &WoodDebris, nullptr, PoolIt{70}},
        {"WoodImpact", nullptr, nullptr, std::nullopt, &WoodImpact},
    };
}

std::vector<NodeField> DuplicatorMechanicNode::Fields() {
    return {
        {"Token", &Token, nullptr, PoolIt{0}},
        {"DuplicatorSound", nullptr, nullptr, std::nullopt, &DuplicatorSound},
    };
}

// Of the sixteen rows, fifteen are templates and one, OnWin, is a sound. Only Border is pooled,
// with nothing preloaded; the other templates carry std::nullopt, so they must be obtained without
// a pool.
std::vector<NodeField> EditorMechanicNode::Fields() {
    return {
        {"MovesLeftIcon", &MovesLeftIcon, nullptr, std::nullopt},
        {"ColorsIcon", &ColorsIcon, nullptr, std::nullopt},
        {"WidthIcon", &WidthIcon, nullptr, std::nullopt},
        {"HeightIcon", &HeightIcon, nullptr, std::nullopt},
        {"OnWin", nullptr, nullptr, std::nullopt, &OnWin},
        {"Eraser", &Eraser, nullptr, std::nullopt},
        {"Border", &Border, nullptr, PoolIt{0}},
        {"Mark", &Mark, nullptr, std::nullopt},
        {"ChooseTokenView", &ChooseTokenView, nullptr, std::nullopt},
        {"ExitIcon", &ExitIcon, nullptr, std::nullopt},
        {"SoundOnIcon", &SoundOnIcon, nullptr, std::nullopt},
        {"SoundOffIcon", &SoundOffIcon, nullptr, std::nullopt},
        {"ArrowLeftIcon", &ArrowLeftIcon, nullptr, std::nullopt},
        {"ArrowRightIcon", &ArrowRightIcon, nullptr, std::nullopt},
        {"RestartIcon", &RestartIcon, nullptr, std::nullopt},
        {"RootItemFrame", &RootItemFrame, nullptr, std::nullopt},
    };
}

// The list address is that of the vector, not of its elements, so the row stays valid if Fixators
// is refilled or grows after the table is built.
std::vector<NodeField> FixatorMechanicNode::Fields() {
    return {
        {"Fixators", nullptr, &Fixators, PoolIt{0}},
        {"ChainDebris", &ChainDebris, nullptr, PoolIt{40}},
        {"ChainHit", nullptr, nullptr, std::nullopt, &ChainHit},
    };
}

// Three projectiles are preloaded, against none for the token.
std::vector<NodeField> GunMechanicNode::Fields() {
    return {
        {"Token", &Token, nullptr, PoolIt{0}},
        {"Projectile", &Projectile, nullptr, PoolIt{3}},
        {"GunShot", nullptr, nullptr, std::nullopt, &GunShot},
    };
}

// Neither template is pooled. The row names begin in lower case because they repeat the member
// names exactly; renaming a member does not change its string, so the two must be kept in step by
// hand.
std::vector<NodeField> HelpMechanicNode::Fields() {
    return {
        {"helpDialogOverlay", &helpDialogOverlay, nullptr, std::nullopt},
        {"glove", &glove, nullptr, std::nullopt},
    };
}

std::vector<NodeField> HoseMechanicNode::Fields() {
    return {
        {"HandleToken", &HandleToken, nullptr, PoolIt{0}},
    };
}

std::vector<NodeField> IceCubeMechanicNode::Fields() {
    return {
        {"Token", &Token, nullptr, PoolIt{0}},
    };
}

// Preloads 30 debris objects but none for the Ices list, whose pool setting is present with a
// count of zero.
std::vector<NodeField> IceMechanicNode::Fields() {
    return {
        {"Ices", nullptr, &Ices, PoolIt{0}},
        {"DebrisIce", &DebrisIce, nullptr, PoolIt{30}},
        {"GlassHit", nullptr, nullptr, std::nullopt, &GlassHit},
    };
}

// All three rows opt out of pooling, as in the help node's table.
std::vector<NodeField> InstructorMechanicNode::Fields() {
    return {
        {"instructorBlock", &instructorBlock, nullptr, std::nullopt},
        {"instructorFinger", &instructorFinger, nullptr, std::nullopt},
        {"instructorMask", &instructorMask, nullptr, std::nullopt},
    };
}

std::vector<NodeField> JamJarMechanicNode::Fields() {
    return {
        {"Token", &Token, nullptr, PoolIt{0}},
    };
}

std::vector<NodeField> MovesAdditionMechanicNode::Fields() {
    return {
        {"Token", &Token, nullptr, PoolIt{0}},
        {"CrackSound", nullptr, nullptr, std::nullopt, &CrackSound},
    };
}

std::vector<NodeField> MysterySackMechanicNode::Fields() {
    return {
        {"Token", &Token, nullptr, PoolIt{0}},
    };
}

// The only table here with two sound rows beside a template list. WoodDebris preloads 30 here,
// against 70 for the cone and crate nodes: each node's row sets its own count.
std::vector<NodeField> NutMechanicNode::Fields() {
    return {
        {"Token", &Token, nullptr, PoolIt{0}},
        {"WoodDebris", &WoodDebris, nullptr, PoolIt{30}},
        {"Nuts", nullptr, &Nuts, PoolIt{15}},
        {"Nut", &Nut, nullptr, PoolIt{0}},
        {"NutCrackFullSound", nullptr, nullptr, std::nullopt, &NutCrackFullSound},
        {"NutCrackSound", nullptr, nullptr, std::nullopt, &NutCrackSound},
    };
}

// Rows are laid out two to a line, six in all. Debris is a list here, so it uses the third slot,
// where the other nodes' debris rows use the second.
std::vector<NodeField> PinjataNutMechanicNode::Fields() {
    return {
        {"Token", &Token, nullptr, PoolIt{0}},    {"Candy", &Candy, nullptr, PoolIt{0}},
        {"Nuts", nullptr, &Nuts, PoolIt{15}},     {"Nut", &Nut, nullptr, PoolIt{0}},
        {"Debris", nullptr, &Debris, PoolIt{30}}, {"NutCrackSound", nullptr, nullptr, std::nullopt, &NutCrackSound},
    };
}

// Bottles is a single template without a pool, while Token and BottleToken each have a pool that
// starts empty.
std::vector<NodeField> RefrigeratorMechanicNode::Fields() {
    return {
        {"Token", &Token, nullptr, PoolIt{0}},
        {"BottleToken", &BottleToken, nullptr, PoolIt{0}},
        {"Bottles", &Bottles, nullptr, std::nullopt},
    };
}

std::vector<NodeField> RocketBasketMechanicNode::Fields() {
    return {
        {"Token", &Token, nullptr, PoolIt{0}},
    };
}

std::vector<NodeField> RocketTreasureMechanicNode::Fields() {
    return {
        {"Treasures", nullptr, &Treasures, PoolIt{0}},
    };
}

std::vector<NodeField> SackOfIvyMechanicNode::Fields() {
    return {
        {"Token", &Token, nullptr, PoolIt{0}},
    };
}

std::vector<NodeField> SculptureMechanicNode::Fields() {
    return {
        {"Token", &Token, nullptr, PoolIt{0}},
    };
}

// Each of the five templates gets a pool of ten, so this table asks for 5 x 10 = 50 preloaded
// objects, and no row is unpooled.
std::vector<NodeField> SmartM3MechanicNode::Fields() {
    return {
        {"SquareBomb", &SquareBomb, nullptr, PoolIt{10}},   {"RocketBomb", &RocketBomb, nullptr, PoolIt{10}},
        {"BoomBomb", &BoomBomb, nullptr, PoolIt{10}},       {"BoomBombFinal", &BoomBombFinal, nullptr, PoolIt{10}},
        {"SmallRocket", &SmallRocket, nullptr, PoolIt{10}},
    };
}

std::vector<NodeField> SmartRocketPackMechanicNode::Fields() {
    return {
        {"Token", &Token, nullptr, PoolIt{0}},
        {"OneRocket", &OneRocket, nullptr, PoolIt{0}},
    };
}

// Follows the token, debris and sound pattern of the cone node, with 30 debris objects preloaded
// instead of 70.
std::vector<NodeField> StoneMechanicNode::Fields() {
    return {
        {"Token", &Token, nullptr, PoolIt{0}},
        {"RockDebris", &RockDebris, nullptr, PoolIt{30}},
        {"StoneCrack", nullptr, nullptr, std::nullopt, &StoneCrack},
    };
}

std::vector<NodeField> TrayMechanicNode::Fields() {
    return {
        {"Token", &Token, nullptr, PoolIt{0}},
        {"TrayBug", &TrayBug, nullptr, PoolIt{0}},
        {"DonutRemovalSound", nullptr, nullptr, std::nullopt, &DonutRemovalSound},
    };
}

// Fills only pointers that are still null, so a value set earlier survives and waking again does
// no harm to it.
void CoreMechanicNode::Awake() {
    // Without an engine there is no scene to search, and Instance must not be asked for; both
    // pointers then stay as they were.
    if (!Platform::Engine::Exists()) return;
    if (!depthMask) depthMask = Platform::Engine::Instance().Find("DepthMask");
    // The tests run left to right: the core is checked before its Pool is read, and Pool before
    // Object is called. If the core or its pool does not exist yet, poolObject stays null.
    // Otherwise it is a borrowed address that is good only while the pool's object lives.
    if (M3Core* core = M3Core::Instance(); core && !poolObject && core->Pool) poolObject = &core->Pool->Object();
}

// Lists every node type by hand, the core node first and then the 37 template nodes in the order
// the header declares them. A new node class needs its own line here as well as its Fields table.
void RegisterTemplateNodeTypes() {
    Platform::ComponentRegistry::Register<CoreMechanicNode>();
    Platform::ComponentRegistry::Register<BagOfLeavesMechanicNode>();
    Platform::ComponentRegistry::Register<BallMechanicNode>();
    Platform::ComponentRegistry::Register<BoomBoxMechanicNode>();
    Platform::ComponentRegistry::Register<BugsMechanicNode>();
    Platform::ComponentRegistry::Register<CocosNutMechanicNode>();
    Platform::ComponentRegistry::Register<ColorMatchMechanicNode>();
    Platform::ComponentRegistry::Register<ColoredBoxMechanicNode>();
    Platform::ComponentRegistry::Register<ColoredTractorMechanicNode>();
    Platform::ComponentRegistry::Register<ColorfulCupcakeMechanicNode>();
    Platform::ComponentRegistry::Register<CompassMechanicNode>();
    Platform::ComponentRegistry::Register<ConeMechanicNode>();
    Platform::ComponentRegistry::Register<CoolerMechanicNode>();
    Platform::ComponentRegistry::Register<CountdownMechanicNode>();
    Platform::ComponentRegistry::Register<CrateMechanicNode>();
    Platform::ComponentRegistry::Register<DuplicatorMechanicNode>();
    Platform::ComponentRegistry::Register<EditorMechanicNode>();
    Platform::ComponentRegistry::Register<FixatorMechanicNode>();
    Platform::ComponentRegistry::Register<GunMechanicNode>();
    Platform::ComponentRegistry::Register<HelpMechanicNode>();
    Platform::ComponentRegistry::Register<HoseMechanicNode>();
    Platform::ComponentRegistry::Register<IceCubeMechanicNode>();
    Platform::ComponentRegistry::Register<IceMechanicNode>();
    Platform::ComponentRegistry::Register<InstructorMechanicNode>();
    Platform::ComponentRegistry::Register<JamJarMechanicNode>();
    Platform::ComponentRegistry::Register<MovesAdditionMechanicNode>();
    Platform::ComponentRegistry::Register<MysterySackMechanicNode>();
    Platform::ComponentRegistry::Register<NutMechanicNode>();
    Platform::ComponentRegistry::Register<PinjataNutMechanicNode>();
    Platform::ComponentRegistry::Register<RefrigeratorMechanicNode>();
    Platform::ComponentRegistry::Register<RocketBasketMechanicNode>();
    Platform::ComponentRegistry::Register<RocketTreasureMechanicNode>();
    Platform::ComponentRegistry::Register<SackOfIvyMechanicNode>();
    Platform::ComponentRegistry::Register<SculptureMechanicNode>();
    Platform::ComponentRegistry::Register<SmartM3MechanicNode>();
    Platform::ComponentRegistry::Register<SmartRocketPackMechanicNode>();
    Platform::ComponentRegistry::Register<StoneMechanicNode>();
    Platform::ComponentRegistry::Register<TrayMechanicNode>();
}

}  // namespace Quorvane::Match3
