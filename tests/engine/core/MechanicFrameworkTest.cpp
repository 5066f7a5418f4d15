// The mechanic holder, the integer mechanic bases and the MECH registry.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <typeinfo>
#include <vector>

#include "BoardSceneFixture.h"
#include "engine/core/AbstractMechanic.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/CellController.h"
#include "engine/core/HelpData.h"
#include "engine/core/MECH.h"
#include "engine/mechanics/CellMechanics.h"
#include "engine/mechanics/MechanicsRegistry.h"
#include "engine/mechanics/TokenMechanics.h"

namespace {

using namespace CoreTest;
using namespace Quorvane::Match3;

// A token overlay whose level the editor changes within [0, 3]; counts its unsubscriptions.
class LadderMechanic : public AbstractTokenIntMechanic, public ICanChangeLevelMechanic {
public:
    using AbstractTokenIntMechanic::AbstractTokenIntMechanic;
    // Raised by the Unsubscribe override below, which does nothing else, so the count equals the
    // number of calls received.
    int unsubscribed = 0;
    std::string MechanicKey() const override { return "Ice"; }
    void UpdateMechanicView() override {}
    int IntValue() const override { return _intValue; }
    void SetIntValue(int v) override { AbstractIntMechanic::SetIntValue(v); }
    // This is the number of levels, not the highest one: 4 allows the values 0 to 3.
    int ValuesLimit() const override { return 4; }
    void Unsubscribe() override { ++unsubscribed; }
};

// A holder that is neither a cell nor a token.
class OtherHolder : public AbstractMechanicsHolder {};

bool StartsWithKey(const std::out_of_range& e) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // "key ..." passes and "bad key" does not.
    return std::string(e.what()).rfind("key", 0) == 0;
}

// Loads a fresh 3 by 1 board for each test. Its cell and token at {0, 0} start without mechanics,
// and the tests rely on that when they count attachments.
class MechanicFrameworkTest : public BoardSceneTest {
protected:
    void SetUp() override { ASSERT_TRUE(scene.LoadText("mech-1", PlainLevel(3, 1))); }
    AbstractToken* Token() { return scene.board->GetToken({0, 0}); }
    CellController* Cell() { return scene.board->GetCell({0, 0}); }
};

// Reading an absent level gives 0 and leaves the token alone, while writing creates the mechanic
// for that key and attaches it.
TEST_F(MechanicFrameworkTest, LevelIndexerCreatesMechanicsOnWrite) {
    AbstractToken* token = Token();
    EXPECT_EQ((*token)["Ice"], 0);
    EXPECT_EQ(token->MechanicsCount(), 0) << "reading does not attach";
    token->SetLevel("Ice", 2);
    EXPECT_EQ((*token)["Ice"], 2);
    EXPECT_NE(dynamic_cast<IceIntMechanic*>(token->TryGetMechanic("Ice")), nullptr);

    // Caught by hand rather than with EXPECT_THROW, because the message is checked as well as the
    // type.
    try {
        Cell()->SetLevel("Ice", 2);
        FAIL() << "a token key on a cell";
    } catch (const std::out_of_range& e) {
        EXPECT_TRUE(StartsWithKey(e)) << e.what();
    }
    // The refused write must not leave a half-made entry on the cell.
    EXPECT_EQ(Cell()->MechanicsCount(), 0);

    Cell()->SetLevel("CellDividers", 1);
    EXPECT_EQ(Cell()->MechanicsCount(), 0) << "a mechanic without an integer level changes nothing";
}

// Level 0 is where the two holder kinds part: a cell drops the entry from its saved arguments, a
// token keeps it. Writing 0 still attaches the mechanic, or "IceLevel" could not show up below.
TEST_F(MechanicFrameworkTest, SavedArgumentsFollowTheHolderKind) {
    Cell()->SetLevel("CoverCell", 0);
    Token()->SetLevel("Ice", 0);
    Token()->SetLevel("Snow", 1);
    JsonArgs cellArgs = Cell()->GetArgs();
    JsonArgs tokenArgs = Token()->GetArgs();
    EXPECT_FALSE(cellArgs.mechArgs.contains("CoverCell")) << "a cell mechanic at level 0 writes nothing";
    EXPECT_EQ(tokenArgs.ints.keys(), (std::vector<std::string>{"IceLevel", "SnowLevel"})) << "insertion order";
    EXPECT_EQ(tokenArgs.ints.at("IceLevel"), 0) << "a token mechanic writes its level even at 0";
    EXPECT_TRUE(Token()->GetArgsNullable().has_value());
    // A token that was never touched has nothing to save, so the nullable form gives no value
    // rather than an empty set.
    EXPECT_FALSE(scene.board->GetToken({1, 0})->GetArgsNullable().has_value());
}

TEST_F(MechanicFrameworkTest, ToggleAndChangeLevelKeepWithinTheLimits) {
    // The cell starts without mechanics, so this untyped lookup has to create the tile mechanic.
    auto* tile = dynamic_cast<AbstractIntMechanic*>(Cell()->GetMechanic("TileCell"));
    ASSERT_NE(tile, nullptr);
    // A tile has three levels: none, gold, silver; the toggle cycles them and comes back to 0.
    for (int expected : {1, 2, 0}) {
        tile->Toggle();
        EXPECT_EQ(tile->IntValue(), expected);
    }

    // The test holds its own shared pointer, so the level can still be read after the token has
    // detached the mechanic.
    auto ladder = std::make_shared<LadderMechanic>(Token());
    Token()->AddMechanic("Ice", ladder);
    ladder->SetIntValue(3);
    // 3 + 5 would be 8, but the limit of four levels caps the result at 3 and the mechanic stays
    // attached.
    AbstractIntMechanic::ChangeLevel(ladder.get(), +5, Token());
    EXPECT_EQ(ladder->IntValue(), 3);
    EXPECT_TRUE(Token()->ContainsMechanic("Ice"));
    // 3 - 5 would be -2; it stops at 0, and reaching 0 also removes the mechanic from the token.
    AbstractIntMechanic::ChangeLevel(ladder.get(), -5, Token());
    EXPECT_EQ(ladder->IntValue(), 0);
    EXPECT_FALSE(Token()->ContainsMechanic("Ice")) << "level 0 detaches";

    auto* snow = dynamic_cast<SnowIntMechanic*>(Token()->GetMechanic("Snow"));
    snow->SetIntValue(2);
    // 2 - 5 would be -3, but snow sets its own minimum of 1, so it neither reaches 0 nor goes
    // through the detaching case above.
    AbstractIntMechanic::ChangeLevel(snow, -5, Token());
    EXPECT_EQ(snow->IntValue(), 1) << "an explicit minimum holds";
}

// The result says whether the pop may go on. The first call takes the only layer, 1 to 0, and
// answers false; the second finds no layer left and answers true.
TEST_F(MechanicFrameworkTest, CoverPopTakesOneLayerAndQueuesThePopAttempt) {
    AbstractToken* token = Token();
    token->SetLevel("Crate", 1);
    auto* crate = dynamic_cast<CrateIntMechanic*>(token->TryGetMechanic("Crate"));
    EXPECT_FALSE(crate->CoverPop(nullptr, nullptr));
    EXPECT_EQ(crate->IntValue(), 0);
    // Taking the layer also queues the token in the core, so that a pop can be tried on it
    // afterwards.
    EXPECT_TRUE(scene.core->GoingToPopAttempt.Contains(token));
    EXPECT_TRUE(crate->CoverPop(nullptr, nullptr));
}

// A token is free while no cover lies on it, and a single level of snow is enough to end that.
TEST_F(MechanicFrameworkTest, FreedomAndDespawnKeepMechanicsAttached) {
    EXPECT_TRUE(Token()->IsFree());
    Token()->SetLevel("Snow", 1);
    EXPECT_FALSE(Token()->IsFree());

    // Cover levels at the largest int still sum without wrapping (a level file once gave ice at INT_MAX plus snow).
    AbstractToken* heavy = scene.board->GetToken({2, 0});
    heavy->SetLevel("Ice", std::numeric_limits<int>::max());
    heavy->SetLevel("Snow", 1);
    EXPECT_FALSE(heavy->IsFree());

    AbstractToken* token = scene.board->GetToken({1, 0});
    auto ladder = std::make_shared<LadderMechanic>(token);
    token->AddMechanic("Ice", ladder);
    // Removal hands the token back to the pool rather than destroying it, so the pointer may still
    // be queried below.
    scene.board->RemoveToken(token);
    EXPECT_EQ(ladder->unsubscribed, 1) << "the pool's despawn notice unsubscribes";
    EXPECT_TRUE(token->ContainsMechanic("Ice")) << "but the mechanic stays until the token is reused";
}

// The typed lookup has three outcomes: a key holding another type throws bad_cast, an absent key
// throws out_of_range, and a key stored with null gives null without throwing.
TEST_F(MechanicFrameworkTest, TypedLookupsReportMisuse) {
    Token()->SetLevel("Snow", 1);
    EXPECT_NE(Token()->GetMechanic<SnowIntMechanic>("Snow"), nullptr);
    EXPECT_THROW(Token()->GetMechanic<CrateIntMechanic>("Snow"), std::bad_cast);
    EXPECT_THROW(Token()->GetMechanic<SnowIntMechanic>("Crate"), std::out_of_range);
    Token()->AddMechanic("Crate", nullptr);
    EXPECT_EQ(Token()->GetMechanic<CrateIntMechanic>("Crate"), nullptr) << "a stored empty entry";
    // The lazy value finds the mechanic by type and gives 0 when there is none, whereas the
    // keyless lookup below throws in the same situation.
    EXPECT_EQ(Token()->LazyIntMechanicValue<SnowIntMechanic>(), 1);
    EXPECT_EQ(Token()->LazyIntMechanicValue<IceIntMechanic>(), 0);
    EXPECT_THROW(Token()->GetMechanic<IceIntMechanic>(), std::out_of_range);
}

// Help is gathered from the token and its mechanics: without a crate the title is the token's own
// name, and the crate replaces it.
TEST_F(MechanicFrameworkTest, HelpListNamesTheHolderAndItsKeys) {
    Token()->SetLevel("Snow", 1);
    Quorvane::Match3::HelpData help;
    Token()->FillHelpList(help);
    EXPECT_EQ(help.title, "SimpleToken");
    EXPECT_EQ(help.dictionary.keys(), (std::vector<std::string>{"Shift+", "Shift-", "Колесико"}));

    Token()->SetLevel("Crate", 1);
    Quorvane::Match3::HelpData crated;
    Token()->FillHelpList(crated);
    EXPECT_EQ(crated.title, "Коробка") << "the crate names the help after itself";
    // The crate's two keys come first even though the snow was attached before it.
    EXPECT_EQ(crated.dictionary.keys(), (std::vector<std::string>{"PgUp", "PgDn", "Shift+", "Shift-", "Колесико"}));
}

TEST(MechRegistryTest, EveryKeyMakesItsMechanicForItsHolderKind) {
    // No board scene is set up in this test, so the mechanic types are registered here before the
    // first lookup.
    Quorvane::Match3::RegisterMechanicTypes();
    const std::vector<std::string_view> tokenKeys{MECH::Flasher, MECH::Ice,    MECH::Fixator, MECH::Crate,
                                                  MECH::Snow,    MECH::Beetle, MECH::Dirt,    MECH::RubberDuck};
    const std::vector<std::string_view> cellKeys{MECH::ArrowCell,
                                                 MECH::TreasureCell,
                                                 MECH::RocketTreasureCell,
                                                 MECH::CellDividers,
                                                 MECH::ProductiveCell,
                                                 MECH::CoverCell,
                                                 MECH::PathCell,
                                                 MECH::HollowCell,
                                                 MECH::EggExit,
                                                 MECH::TeleportExit,
                                                 MECH::TeleportEntry,
                                                 MECH::FixedColorCell,
                                                 MECH::TileCell,
                                                 MECH::TopCoverCell,
                                                 MECH::Carpet,
                                                 MECH::Generator,
                                                 MECH::Ivy};
    // Guards the two lists above: 8 token keys and 17 cell keys make 25.
    EXPECT_EQ(tokenKeys.size() + cellKeys.size(), 25u);
    for (auto key : tokenKeys) {
        // The holder is null, so the static type of the argument is all that tells a token from a
        // cell; the cast cannot be dropped.
        auto m = MECH::GetByKey(key, static_cast<AbstractToken*>(nullptr));
        ASSERT_NE(m, nullptr) << key;
        EXPECT_EQ(m->MechanicKey(), key);
        // Checked for token keys only, because a cell mechanic such as CellDividers has no integer
        // level.
        EXPECT_NE(dynamic_cast<AbstractTokenIntMechanic*>(m.get()), nullptr) << key;
        // A key belongs to one holder kind; asking for it with the other kind throws, just as an
        // unknown key does.
        EXPECT_THROW(MECH::GetByKey(key, static_cast<CellController*>(nullptr)), std::out_of_range) << key;
    }
    for (auto key : cellKeys) {
        auto m = MECH::GetByKey(key, static_cast<CellController*>(nullptr));
        ASSERT_NE(m, nullptr) << key;
        EXPECT_EQ(m->MechanicKey(), key);
        EXPECT_THROW(MECH::GetByKey(key, static_cast<AbstractToken*>(nullptr)), std::out_of_range) << key;
    }
    // The mechanic is a temporary that lives until the end of the full expression, so the cast has
    // to stay inside it.
    EXPECT_NE(dynamic_cast<TreasureCellIntMechanicBase*>(
                  MECH::GetByKey("RocketTreasureCell", static_cast<CellController*>(nullptr)).get()),
              nullptr);
    EXPECT_EQ(MECH::GetByKey("CellDividers", static_cast<CellController*>(nullptr))->SaveThisMechanicArgsImplicitly(),
              "CellDividers");
}

// Keys match exactly: a lower-case letter, a trailing space or an empty string is refused like an
// unknown word, and the message has to begin with "key".
TEST(MechRegistryTest, UnknownKeysAreOutOfRangeNamingTheKey) {
    for (std::string_view key : {"ice", "Ice ", "", "Unknown"}) {
        try {
            MECH::GetByKey(key, static_cast<AbstractToken*>(nullptr));
            FAIL() << "'" << key << "' was accepted";
        } catch (const std::out_of_range& e) {
            EXPECT_TRUE(StartsWithKey(e)) << e.what();
        }
    }
    OtherHolder other;
    EXPECT_EQ(MECH::GetByKey("Ice", &other), nullptr) << "a holder that is neither kind gets none";
    // Registration checks the key too, so a mechanic cannot be added under a name the registry
    // does not know.
    EXPECT_THROW(MECH::RegisterCellMechanic("NotACellKey", {}), std::out_of_range);
}

}  // namespace
