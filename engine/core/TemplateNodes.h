// The nodes that only hold a feature's templates and sounds; which templates are pooled, and how many each pool
// preloads, is each node's field table (Fields).
// Owned by the match-3 core's mechanic framework; each is a scene singleton loaded from "Mechanics/<class>".
#pragma once

#include <vector>

#include "engine/core/MechanicNode.h"

namespace Quorvane::Match3 {

// Passing the class to its own base gives each node a separate MechanicNode instantiation, so
// whatever the base keeps per type is not shared between nodes. A new node must name itself there,
// not the class it was copied from.
class BagOfLeavesMechanicNode : public MechanicNode<BagOfLeavesMechanicNode> {
    // The parent given here is AbstractMechanicBehaviour, not the direct template base. The type
    // string has a Mechanic segment that the C++ namespace lacks, so it cannot be derived from the
    // qualified class name.
    PLATFORM_TYPE(BagOfLeavesMechanicNode, AbstractMechanicBehaviour,
                  "Quorvane.Match3.Mechanic.BagOfLeavesMechanicNode")

public:
    // Held by value, and its address goes into the Fields table, so the node has to stay at one
    // place in memory while a table is in use.
    Platform::ObjectTemplate Token;

    // Builds a new table on each call; it is not const because the rows hold writable addresses of
    // the members.
    std::vector<NodeField> Fields() override;
};

// Has the same single Token member as the node above, yet the two are unrelated types: filling one
// node's Token has no effect on the other's.
class BallMechanicNode : public MechanicNode<BallMechanicNode> {
    PLATFORM_TYPE(BallMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.BallMechanicNode")

public:
    Platform::ObjectTemplate Token;

    std::vector<NodeField> Fields() override;
};

class BoomBoxMechanicNode : public MechanicNode<BoomBoxMechanicNode> {
    PLATFORM_TYPE(BoomBoxMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.BoomBoxMechanicNode")

public:
    Platform::ObjectTemplate Token;

    std::vector<NodeField> Fields() override;
};

// Holds two independent templates, each with its own pool row, and one clip.
class BugsMechanicNode : public MechanicNode<BugsMechanicNode> {
    PLATFORM_TYPE(BugsMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.BugsMechanicNode")

public:
    Platform::ObjectTemplate Token;
    Platform::ObjectTemplate Bug;
    // Null until something assigns it, so code that uses the clip has to allow for null. The class
    // declares no destructor to release it.
    Platform::SoundClip* LidRemovalSound = nullptr;

    std::vector<NodeField> Fields() override;
};

// Keeps both a list and a single template under nearly the same name; mixing up Nuts and Nut
// selects a different pool setting.
class CocosNutMechanicNode : public MechanicNode<CocosNutMechanicNode> {
    PLATFORM_TYPE(CocosNutMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.CocosNutMechanicNode")

public:
    Platform::ObjectTemplate Token;
    // Starts empty, so check the size before indexing; the number of entries is not fixed by this
    // class.
    std::vector<Platform::ObjectTemplate> Nuts;
    Platform::ObjectTemplate Nut;
    Platform::SoundClip* NutCrackSound = nullptr;

    std::vector<NodeField> Fields() override;
};

class ColorMatchMechanicNode : public MechanicNode<ColorMatchMechanicNode> {
    PLATFORM_TYPE(ColorMatchMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.ColorMatchMechanicNode")

public:
    Platform::ObjectTemplate Token;

    std::vector<NodeField> Fields() override;
};

// The template member is Box; there is no Token member, so generic code written against Token will
// not compile for this node.
class ColoredBoxMechanicNode : public MechanicNode<ColoredBoxMechanicNode> {
    PLATFORM_TYPE(ColoredBoxMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.ColoredBoxMechanicNode")

public:
    Platform::ObjectTemplate Box;

    std::vector<NodeField> Fields() override;
};

class ColoredTractorMechanicNode : public MechanicNode<ColoredTractorMechanicNode> {
    PLATFORM_TYPE(ColoredTractorMechanicNode, AbstractMechanicBehaviour,
                  "Quorvane.Match3.Mechanic.ColoredTractorMechanicNode")

public:
    Platform::ObjectTemplate Token;

    std::vector<NodeField> Fields() override;
};

// The two templates are treated differently: Token is pooled and Cupcakes is not, so they cannot
// be fetched in the same way.
class ColorfulCupcakeMechanicNode : public MechanicNode<ColorfulCupcakeMechanicNode> {
    PLATFORM_TYPE(ColorfulCupcakeMechanicNode, AbstractMechanicBehaviour,
                  "Quorvane.Match3.Mechanic.ColorfulCupcakeMechanicNode")

public:
    Platform::ObjectTemplate Token;
    // One template, not a vector, whatever the plural suggests; it has no size and cannot be
    // indexed.
    Platform::ObjectTemplate Cupcakes;

    std::vector<NodeField> Fields() override;
};

// Carries two clips that are assigned separately, so one may be null while the other is set.
class CompassMechanicNode : public MechanicNode<CompassMechanicNode> {
    PLATFORM_TYPE(CompassMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.CompassMechanicNode")

public:
    Platform::ObjectTemplate Token;
    Platform::SoundClip* RotationSound = nullptr;
    Platform::SoundClip* CollectedSound = nullptr;

    std::vector<NodeField> Fields() override;
};

// Holds a token, its debris and a clip. A member added here takes part in the table only if a row
// for it is also added to Fields.
class ConeMechanicNode : public MechanicNode<ConeMechanicNode> {
    PLATFORM_TYPE(ConeMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.ConeMechanicNode")

public:
    Platform::ObjectTemplate Token;
    Platform::ObjectTemplate WoodDebris;
    Platform::SoundClip* CrackSound = nullptr;

    std::vector<NodeField> Fields() override;
};

class CoolerMechanicNode : public MechanicNode<CoolerMechanicNode> {
    PLATFORM_TYPE(CoolerMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.CoolerMechanicNode")

public:
    Platform::ObjectTemplate Token;

    std::vector<NodeField> Fields() override;
};

// The token pool of this node is the one that is preloaded, so raising the count in its table
// costs memory for every preloaded token.
class CountdownMechanicNode : public MechanicNode<CountdownMechanicNode> {
    PLATFORM_TYPE(CountdownMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.CountdownMechanicNode")

public:
    Platform::ObjectTemplate Token;
    Platform::SoundClip* TimerTick = nullptr;

    std::vector<NodeField> Fields() override;
};

// Has a list where most nodes have a single Token; the element chosen from Crates is up to the
// caller, which must keep the index in range.
class CrateMechanicNode : public MechanicNode<CrateMechanicNode> {
    PLATFORM_TYPE(CrateMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.CrateMechanicNode")

public:
    std::vector<Platform::ObjectTemplate> Crates;
    // Separate from the members of the same name in the cone and nut nodes, with its own preload
    // count.
    Platform::ObjectTemplate WoodDebris;
    Platform::SoundClip* WoodImpact = nullptr;

    std::vector<NodeField> Fields() override;
};

class DuplicatorMechanicNode : public MechanicNode<DuplicatorMechanicNode> {
    PLATFORM_TYPE(DuplicatorMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.DuplicatorMechanicNode")

public:
    Platform::ObjectTemplate Token;
    Platform::SoundClip* DuplicatorSound = nullptr;

    std::vector<NodeField> Fields() override;
};

// Holds the largest set of templates, and all but Border are left out of pooling. Adding one means
// both a member here and a row in the table, with std::nullopt unless a pool is wanted.
class EditorMechanicNode : public MechanicNode<EditorMechanicNode> {
    PLATFORM_TYPE(EditorMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.EditorMechanicNode")

public:
    Platform::ObjectTemplate MovesLeftIcon;
    Platform::ObjectTemplate ColorsIcon;
    Platform::ObjectTemplate WidthIcon;
    Platform::ObjectTemplate HeightIcon;
    // The only clip among the templates, so its table row uses the last slot and not a template
    // slot.
    Platform::SoundClip* OnWin = nullptr;
    Platform::ObjectTemplate Eraser;
    Platform::ObjectTemplate Border;
    Platform::ObjectTemplate Mark;
    Platform::ObjectTemplate ChooseTokenView;
    Platform::ObjectTemplate ExitIcon;
    Platform::ObjectTemplate SoundOnIcon;
    Platform::ObjectTemplate SoundOffIcon;
    Platform::ObjectTemplate ArrowLeftIcon;
    Platform::ObjectTemplate ArrowRightIcon;
    Platform::ObjectTemplate RestartIcon;
    Platform::ObjectTemplate RootItemFrame;

    std::vector<NodeField> Fields() override;
};

// A template list with one debris template and one clip; the list may be empty, as nothing here
// fills it.
class FixatorMechanicNode : public MechanicNode<FixatorMechanicNode> {
    PLATFORM_TYPE(FixatorMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.FixatorMechanicNode")

public:
    std::vector<Platform::ObjectTemplate> Fixators;
    Platform::ObjectTemplate ChainDebris;
    Platform::SoundClip* ChainHit = nullptr;

    std::vector<NodeField> Fields() override;
};

// Token and Projectile are pooled apart, so the preload count of one can change without touching
// the other.
class GunMechanicNode : public MechanicNode<GunMechanicNode> {
    PLATFORM_TYPE(GunMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.GunMechanicNode")

public:
    Platform::ObjectTemplate Token;
    Platform::ObjectTemplate Projectile;
    Platform::SoundClip* GunShot = nullptr;

    std::vector<NodeField> Fields() override;
};

// Both members are unpooled. Their lower-case names are repeated in the table strings, so a rename
// has to be made in both places.
class HelpMechanicNode : public MechanicNode<HelpMechanicNode> {
    PLATFORM_TYPE(HelpMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.HelpMechanicNode")

public:
    Platform::ObjectTemplate helpDialogOverlay;
    Platform::ObjectTemplate glove;

    std::vector<NodeField> Fields() override;
};

// The single template is called HandleToken, and the table uses that same name for its row.
class HoseMechanicNode : public MechanicNode<HoseMechanicNode> {
    PLATFORM_TYPE(HoseMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.HoseMechanicNode")

public:
    Platform::ObjectTemplate HandleToken;

    std::vector<NodeField> Fields() override;
};

class IceCubeMechanicNode : public MechanicNode<IceCubeMechanicNode> {
    PLATFORM_TYPE(IceCubeMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.IceCubeMechanicNode")

public:
    Platform::ObjectTemplate Token;

    std::vector<NodeField> Fields() override;
};

// Ices is a list and DebrisIce a single template, so they occupy different slots of the table
// although both are pooled.
class IceMechanicNode : public MechanicNode<IceMechanicNode> {
    PLATFORM_TYPE(IceMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.IceMechanicNode")

public:
    std::vector<Platform::ObjectTemplate> Ices;
    Platform::ObjectTemplate DebrisIce;
    Platform::SoundClip* GlassHit = nullptr;

    std::vector<NodeField> Fields() override;
};

// Three unpooled templates and no sound. Its table consists of template rows alone.
class InstructorMechanicNode : public MechanicNode<InstructorMechanicNode> {
    PLATFORM_TYPE(InstructorMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.InstructorMechanicNode")

public:
    Platform::ObjectTemplate instructorBlock;
    Platform::ObjectTemplate instructorFinger;
    Platform::ObjectTemplate instructorMask;

    std::vector<NodeField> Fields() override;
};

class JamJarMechanicNode : public MechanicNode<JamJarMechanicNode> {
    PLATFORM_TYPE(JamJarMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.JamJarMechanicNode")

public:
    Platform::ObjectTemplate Token;

    std::vector<NodeField> Fields() override;
};

// CrackSound is this node's own pointer; the cone node has a member of the same name that must be
// assigned separately.
class MovesAdditionMechanicNode : public MechanicNode<MovesAdditionMechanicNode> {
    PLATFORM_TYPE(MovesAdditionMechanicNode, AbstractMechanicBehaviour,
                  "Quorvane.Match3.Mechanic.MovesAdditionMechanicNode")

public:
    Platform::ObjectTemplate Token;
    Platform::SoundClip* CrackSound = nullptr;

    std::vector<NodeField> Fields() override;
};

class MysterySackMechanicNode : public MechanicNode<MysterySackMechanicNode> {
    PLATFORM_TYPE(MysterySackMechanicNode, AbstractMechanicBehaviour,
                  "Quorvane.Match3.Mechanic.MysterySackMechanicNode")

public:
    Platform::ObjectTemplate Token;

    std::vector<NodeField> Fields() override;
};

// Nuts and Nut differ as in CocosNutMechanicNode, but this class adds debris and a second clip.
// The two classes share no members, so a change to one has to be repeated in the other if both
// need it.
class NutMechanicNode : public MechanicNode<NutMechanicNode> {
    PLATFORM_TYPE(NutMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.NutMechanicNode")

public:
    Platform::ObjectTemplate Token;
    Platform::ObjectTemplate WoodDebris;
    std::vector<Platform::ObjectTemplate> Nuts;
    Platform::ObjectTemplate Nut;
    // Distinct from NutCrackSound below, with its own table row; either can be null on its own.
    Platform::SoundClip* NutCrackFullSound = nullptr;
    Platform::SoundClip* NutCrackSound = nullptr;

    std::vector<NodeField> Fields() override;
};

// Two members are lists, Nuts and Debris, and three are single templates. Swapping a member
// between the two kinds means moving its address to the other template slot in Fields.
class PinjataNutMechanicNode : public MechanicNode<PinjataNutMechanicNode> {
    PLATFORM_TYPE(PinjataNutMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.PinjataNutMechanicNode")

public:
    Platform::ObjectTemplate Token;
    Platform::ObjectTemplate Candy;
    std::vector<Platform::ObjectTemplate> Nuts;
    Platform::ObjectTemplate Nut;
    std::vector<Platform::ObjectTemplate> Debris;
    Platform::SoundClip* NutCrackSound = nullptr;

    std::vector<NodeField> Fields() override;
};

// Bottles is the odd one out: a single template with no pool, next to two pooled ones.
class RefrigeratorMechanicNode : public MechanicNode<RefrigeratorMechanicNode> {
    PLATFORM_TYPE(RefrigeratorMechanicNode, AbstractMechanicBehaviour,
                  "Quorvane.Match3.Mechanic.RefrigeratorMechanicNode")

public:
    Platform::ObjectTemplate Token;
    Platform::ObjectTemplate BottleToken;
    Platform::ObjectTemplate Bottles;

    std::vector<NodeField> Fields() override;
};

class RocketBasketMechanicNode : public MechanicNode<RocketBasketMechanicNode> {
    PLATFORM_TYPE(RocketBasketMechanicNode, AbstractMechanicBehaviour,
                  "Quorvane.Match3.Mechanic.RocketBasketMechanicNode")

public:
    Platform::ObjectTemplate Token;

    std::vector<NodeField> Fields() override;
};

// The list is the whole content of the node; with no entries there is no template to create from.
class RocketTreasureMechanicNode : public MechanicNode<RocketTreasureMechanicNode> {
    PLATFORM_TYPE(RocketTreasureMechanicNode, AbstractMechanicBehaviour,
                  "Quorvane.Match3.Mechanic.RocketTreasureMechanicNode")

public:
    std::vector<Platform::ObjectTemplate> Treasures;

    std::vector<NodeField> Fields() override;
};

class SackOfIvyMechanicNode : public MechanicNode<SackOfIvyMechanicNode> {
    PLATFORM_TYPE(SackOfIvyMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.SackOfIvyMechanicNode")

public:
    Platform::ObjectTemplate Token;

    std::vector<NodeField> Fields() override;
};

class SculptureMechanicNode : public MechanicNode<SculptureMechanicNode> {
    PLATFORM_TYPE(SculptureMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.SculptureMechanicNode")

public:
    Platform::ObjectTemplate Token;

    std::vector<NodeField> Fields() override;
};

// All five templates are preloaded, so this node adds objects up front even where none of them is
// used later.
class SmartM3MechanicNode : public MechanicNode<SmartM3MechanicNode> {
    PLATFORM_TYPE(SmartM3MechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.SmartM3MechanicNode")

public:
    Platform::ObjectTemplate SquareBomb;
    Platform::ObjectTemplate RocketBomb;
    Platform::ObjectTemplate BoomBomb;
    // Has a pool of its own beside that of BoomBomb, so objects of the two are not
    // interchangeable.
    Platform::ObjectTemplate BoomBombFinal;
    Platform::ObjectTemplate SmallRocket;

    std::vector<NodeField> Fields() override;
};

// Two single templates, both pooled with nothing preloaded, so the first request for either finds
// no ready object.
class SmartRocketPackMechanicNode : public MechanicNode<SmartRocketPackMechanicNode> {
    PLATFORM_TYPE(SmartRocketPackMechanicNode, AbstractMechanicBehaviour,
                  "Quorvane.Match3.Mechanic.SmartRocketPackMechanicNode")

public:
    Platform::ObjectTemplate Token;
    Platform::ObjectTemplate OneRocket;

    std::vector<NodeField> Fields() override;
};

class StoneMechanicNode : public MechanicNode<StoneMechanicNode> {
    PLATFORM_TYPE(StoneMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.StoneMechanicNode")

public:
    Platform::ObjectTemplate Token;
    Platform::ObjectTemplate RockDebris;
    Platform::SoundClip* StoneCrack = nullptr;

    std::vector<NodeField> Fields() override;
};

// Same shape as BugsMechanicNode, two pooled templates and a clip, but under different member
// names.
class TrayMechanicNode : public MechanicNode<TrayMechanicNode> {
    PLATFORM_TYPE(TrayMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.TrayMechanicNode")

public:
    Platform::ObjectTemplate Token;
    Platform::ObjectTemplate TrayBug;
    Platform::SoundClip* DonutRemovalSound = nullptr;

    std::vector<NodeField> Fields() override;
};

// The scene's depth mask and the pool's own object, found when the node wakes.
class CoreMechanicNode : public MechanicNode<CoreMechanicNode> {
    // Uses the same parent and string form as the template nodes, though this class declares no
    // Fields table of its own.
    PLATFORM_TYPE(CoreMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Mechanic.CoreMechanicNode")

public:
    // Borrowed from the scene by name in Awake. It can still be null afterwards, when no engine
    // exists or nothing is found, so test it before use.
    Platform::SceneObject* depthMask = nullptr;
    // The object belongs to the core's pool, not to this node. It is null if the node woke before
    // the pool was there.
    Platform::SceneObject* poolObject = nullptr;

protected:
    // Takes the place of a field table for this node: the two pointers refer to live objects
    // looked up at run time, not to templates.
    void Awake() override;
};

// Registers the template nodes with the component registry.
void RegisterTemplateNodeTypes();

}  // namespace Quorvane::Match3
