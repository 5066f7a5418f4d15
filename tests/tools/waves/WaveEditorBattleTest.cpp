// A level tested from the wave editor: the battle plays the record as edited, runs on the developer save placed at
// that level while the player's own save stays as it was, and its back button leads back to the editor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WaveEditorFixture.h"
#include "game/battle/end/BackToMenuButtonHandler.h"
#include "game/battle/turn/VeskKnightsWaveHandler.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskSaveJson.h"
#include "platform/fs/FileSystem.h"

namespace WavesTest {
namespace {

using Mirelock::App::Json::Persistence;
using Mirelock::Battlefield::BattleScene;

std::vector<std::string> EnemyNames(const BattleScene& battle) {
    std::vector<std::string> names;
    // The list holds references that may have lost their unit, and those are skipped. The names
    // therefore describe the units still present, in the order of the list.
    for (const auto& ref : battle.waves->enemies)
        if (const auto* unit = ref.Get()) names.push_back(unit->knightName);
    return names;
}

TEST_F(WaveEditorTest, AnEditedLevelPlaysAsEditedOnTheDeveloperSaveAndLeadsBackToTheEditor) {
    // The player's own save, on another map and level.
    auto player = UsePreset(0, 4);
    // The save must be on disk before its text is read, as this text is the reference for the
    // check at the very end.
    ASSERT_TRUE(Persistence::Commit());
    const std::string savePath = Platform::FileSystem::PersistentFile(Persistence::SaveFile);
    const auto before = Platform::FileSystem::ReadAllText(savePath);
    ASSERT_TRUE(before);

    PutLevel(1, 2, MakeLevel({{"Bat"}, {"Golem"}}));
    OpenScene();
    Browser()->Close();
    Editor()->ShowEnemyPreview(2);
    Click(Card(0, 0)->duplicateButton);
    // Wave 0 grows in two steps: the duplicate button turns Bat into Bat, Bat, and this call
    // appends Slime. The record is then read back from the store, which shows that edits are
    // written without a separate save.
    Editor()->AddEnemy("Slime", 0);
    ASSERT_EQ(WavesOf(ReadLevel(1, 2)), (Waves{{"Bat", "Bat", "Slime"}, {"Golem"}}));
    ASSERT_TRUE(Persistence::IsEditorMapTest());
    EXPECT_EQ(Persistence::Save()->location->mapIndex, 1);
    EXPECT_EQ(Persistence::Save()->location->level(), 2);

    Key(Platform::KeyCode::Space);
    // Scene changes take an unknown number of frames, so the test waits on the condition, with a
    // limit of ten seconds.
    ASSERT_TRUE(Engine().RunUntil([this] { return Engine().Scenes().ActiveSceneName() == "VeskMain"; }, 10.0f));
    const BattleScene* battle = BattleScene::Current();
    ASSERT_NE(battle, nullptr);
    ASSERT_TRUE(Engine().RunUntil([battle] { return battle->IsBuilt(); }, 10.0f));
    Engine().Advance(2.0f);
    EXPECT_EQ(EnemyNames(*battle), (std::vector<std::string>{"Bat", "Bat", "Slime"})) << "the first wave as edited";
    // Two edited waves plus the chest make three. The first wave is already on the field, so the
    // queue's front is the second one, Golem.
    EXPECT_EQ(battle->waves->totalWaves, 3) << "the edited waves and the chest";
    ASSERT_FALSE(battle->waves->waveQueue.empty());
    EXPECT_EQ(battle->waves->waveQueue.front(), (std::vector<std::string>{"Golem"}));
    EXPECT_NE(Persistence::Save(), player) << "the battle runs on the developer save";

    battle->backButton->HandleClick();
    ASSERT_TRUE(Engine().RunUntil([this] { return Engine().Scenes().ActiveSceneName() == "VeskMap"; }, 10.0f));
    Engine().AdvanceFrames(2);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_TRUE(LevelViewShown()) << "back on the level tested";
    EXPECT_EQ(Editor()->location->level(), 2);
    // Compares the whole file, so even a rewrite that changed a single value would show.
    EXPECT_EQ(Platform::FileSystem::ReadAllText(savePath), before) << "the player's save.json is untouched";
}

TEST_F(WaveEditorTest, BeforeAnyLevelIsShownTheSaveGameServesADeveloperSaveAndWritesNothing) {
    auto player = UsePreset(0, 4);
    ASSERT_TRUE(Persistence::Commit());
    const std::string savePath = Platform::FileSystem::PersistentFile(Persistence::SaveFile);
    const auto before = Platform::FileSystem::ReadAllText(savePath);
    OpenScene();
    ASSERT_TRUE(BrowserShown());
    ASSERT_TRUE(Persistence::IsEditorMapTest());
    auto served = Persistence::Save();
    ASSERT_NE(served, nullptr);
    EXPECT_NE(served, player);
    // Changes the served save first, so that Commit has something new to write. It must still
    // refuse by returning false, and the file must keep its text.
    served->resources["VeskEnergy"] = 0;
    EXPECT_FALSE(Persistence::Commit());
    EXPECT_EQ(Platform::FileSystem::ReadAllText(savePath), before);
}

}  // namespace
}  // namespace WavesTest
