// The editor's palette: its tiles in order, what a click puts into the copy buffer, the extra buttons of the
// chosen tile, the wall strengths, the generator window and the token chooser's list.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/AbstractToken.h"
#include "engine/core/CellController.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3FileUtils.h"
#include "engine/core/M3Templates.h"
#include "engine/goals_ui/EditorHooks.h"
#include "engine/goals_ui/GeneratorView.h"
#include "engine/goals_ui/M3UIController.h"
#include "engine/goals_ui/M3Windows.h"
#include "engine/mechanics/CellDividersMechanic.h"
#include "engine/mechanics/CellDividersMechanicNode.h"
#include "engine/mechanics/GeneratorCellIntMechanic.h"
#include "engine/mechanics/GeneratorMechanicNode.h"
#include "platform/draw/TextSprite.h"
#include "platform/input/TouchItem.h"
#include "platform/json/JsonRecord.h"
#include "platform/resources/ResourceStore.h"
#include "platform/scene/SceneObject.h"
#include "tests/tools/editor/EditorTestScene.h"
#include "tools/StandaloneSettings.h"
#include "tools/editor/BoardEditControls.h"
#include "tools/editor/M3Launcher.h"

namespace Mirelock::Tools::EditorTest {
namespace {

namespace M3 = Quorvane::Match3;
using M3::M3EditorUI::AbstractToolbarTile;
using M3::M3EditorUI::ToolbarTiles;
using DividersNode = M3::Mechanic::Cell::CellDividersMechanicNode;

// A tile as text: a token tile by its kind and levels, a cell tile by its mechanics' records, a tool by its name.
std::string TileText(const AbstractToolbarTile& tile) {
    // The first match decides the text, so a tile with a tool name reads as a tool whatever
    // records it holds. TileOf finds tiles by this exact text, which means a change of format here
    // breaks the lookups and expected lists of the whole suite.
    if (tile.specialToolName) return "tool " + *tile.specialToolName;
    if (tile._jsonCell) return "cell " + Platform::ToJsonText(tile._jsonCell->args.mechArgs);
    if (tile._jsonToken) {
        // A token's args are optional, and a plain token gives only its kind. With both parts
        // present the levels come first: the crate tile reads token EmptyToken {"CrateLevel":1}
        // {"Crate":{"color":0}}.
        const auto& args = tile._jsonToken->args;
        std::string text = "token " + tile._jsonToken->KindName();
        if (args && !args->ints.empty()) text += " " + Platform::ToJsonText(args->ints);
        if (args && !args->mechArgs.empty()) text += " " + Platform::ToJsonText(args->mechArgs);
        return text;
    }
    return "empty";
}

// The kinds a palette never shows, though the chooser does.
const std::set<std::string> kHiddenKinds = {"EmptyToken",
                                            "BombMatch5",
                                            "BombMatch6",
                                            "BombMatch7",
                                            "BoomBombFinal",
                                            "GlassBlockToken",
                                            "GlassBlockToken2",
                                            "HoneyCombToken",
                                            "HoneyJarToken",
                                            "PinjataNutToken",
                                            "PinjataCandyToken",
                                            "RocketBasket",
                                            "CocosNutToken",
                                            "BagOfLeaves",
                                            "SackOfIvy",
                                            "DogBoneToken",
                                            "DogTreatToken",
                                            "BlackieOnCarpet",
                                            "RefrigeratorBottleToken"};

class PaletteTest : public ::testing::Test {
protected:
    PaletteTest() : s(kSmallLevel, true) {}

    ToolbarTiles& Palette() const { return *s.scene->palette; }
    std::vector<AbstractToolbarTile*> Tiles() const { return Palette().Items(); }
    // Walks the palette in order and returns the first tile with this text. A miss is recorded as
    // a failure without stopping the test, and the null result is then caught by the check in
    // Click.
    AbstractToolbarTile* TileOf(const std::string& text) const {
        for (AbstractToolbarTile* tile : Tiles())
            if (TileText(*tile) == text) return tile;
        ADD_FAILURE() << "no tile " << text;
        return nullptr;
    }
    // Raises the same event a pointer click would, without going through screen coordinates. The
    // ASSERT macros leave only this function, which is why it returns void, and the calling test
    // runs on after a failed click.
    static void Click(AbstractToolbarTile* tile) {
        ASSERT_NE(tile, nullptr);
        ASSERT_TRUE(tile->UIItem);
        tile->UIItem->OnClick.Raise();
    }
    std::vector<std::string> ToolCaptions() const {
        std::vector<std::string> captions;
        auto* tools = s.scene->hud->MechanicTools->GetComponent<M3::M3EditorUI::MechanicTools>();
        // A button without a title still adds a "?", so the length of the list stays equal to the
        // number of buttons.
        for (auto* tool : tools->Items()) captions.push_back(tool->Title ? tool->Title->Text() : "?");
        return captions;
    }
    // The wall between two neighbours: -1 none, -2 unlimited, else its life.
    int WallBetween(Platform::GridPoint a, Platform::GridPoint b) const {
        // The wall may be kept by either neighbour, so both are asked about the other. An answer
        // of -1 from the first only passes the question on, and the result is -1 when neither cell
        // has a wall there.
        for (auto [p, q] : {std::pair{a, b}, std::pair{b, a}})
            if (auto* walls = s.Cell(p)->TryGetMechanicByType<M3::CellDividersMechanic>())
                if (const int lives = walls->GetBorderLivesWith(q); lives != -1) return lives;
        return -1;
    }

    // GoogleTest builds a new fixture for each test, so each one starts on a newly loaded small
    // level and no board edit carries over through this scene.
    EditorScene s;
};

TEST_F(PaletteTest, TilesFollowTheFactoryThenOverlaysCellMechanicsWallsAndTools) {
    std::vector<std::string> tokenKinds;
    std::vector<std::string> rest;
    for (AbstractToolbarTile* tile : Tiles()) {
        const std::string text = TileText(*tile);
        // Overlay tiles are EmptyToken records with a level or mechanic on top, so they are sorted
        // with the cell and tool tiles. Cell and tool tiles have no token record and fall through
        // to the same list. Each list keeps palette order.
        if (tile->_jsonToken && tile->_jsonToken->KindName() != "EmptyToken")
            tokenKinds.push_back(tile->_jsonToken->KindName());
        else
            rest.push_back(text);
    }
    // The expectation is built from the factory's own keys. A kind newly registered there must
    // therefore show up as a tile in the same place, or be added to kHiddenKinds.
    std::vector<std::string> expectedKinds;
    for (const std::string& kind : M3Templates::Instance().TokenMakers().keys())
        if (!kHiddenKinds.contains(kind)) expectedKinds.push_back(kind);
    EXPECT_EQ(tokenKinds, expectedKinds) << "every kind of the factory in its order, the hidden ones left out";

    // These are compared as exact text, so the order of fields within a record counts as well as
    // the order of tiles. The two wall tiles differ only by lifeOf_0: without it the wall is
    // unlimited, with it the wall has one life.
    const std::vector<std::string> expectedRest = {
        R"(token EmptyToken {"CrateLevel":1} {"Crate":{"color":0}})",
        R"(token EmptyToken {"IceLevel":1})",
        R"(token EmptyToken {"FixatorLevel":1})",
        R"(token EmptyToken {"FlasherLevel":1})",
        R"(token EmptyToken {"Beetle":{"level":1}})",
        R"(token EmptyToken {"Dirt":{"level":1}})",
        R"(cell {"TeleportEntry":{"level":1,"teleportNumber":1}})",
        R"(cell {"TileCell":{"level":1}})",
        R"(cell {"ArrowCell":{"level":1,"arrowDirection":0,"closedLevel":0}})",
        R"(cell {"CoverCell":{"level":1}})",
        R"(cell {"FixedColorCell":{"level":1}})",
        R"(cell {"ProductiveCell":{"level":1}})",
        R"(cell {"CellDividers":{"border_0":0}})",
        R"(cell {"CellDividers":{"border_0":0,"lifeOf_0":1}})",
        R"(cell {"HollowCell":{"level":1}})",
        R"(cell {"TopCoverCell":{"level":1,"height":1,"width":1,"target0_color":1,"target0_value":10}})",
        R"(cell {"Carpet":{"level":1}})",
        R"(cell {"Generator":{"level":1}})",
        R"(cell {"Ivy":{"level":1}})",
        "tool eraseAll",
        "tool eraseTokens",
    };
    EXPECT_EQ(rest, expectedRest);
    // The small level has 25 cells. If the cells pictured on tiles were registered with the board,
    // this count would grow with every cell tile.
    EXPECT_EQ(s.Board().Cells().size(), 25u) << "palette cells are no board cells";
}

TEST_F(PaletteTest, TheSnowFamilyShowsOneLayerWithoutTheCreature) {
    for (const char* kind : {"SnowToken", "GrassToken"}) {
        SCOPED_TRACE(kind);
        const auto tiles = Tiles();
        // Cell and tool tiles carry no token record, so the record is tested before its kind is
        // read.
        auto it = std::find_if(tiles.begin(), tiles.end(), [kind](const AbstractToolbarTile* tile) {
            return tile->_jsonToken && tile->_jsonToken->KindName() == kind;
        });
        ASSERT_NE(it, tiles.end());
        ASSERT_TRUE((*it)->_jsonToken->args);
        const auto& args = *(*it)->_jsonToken->args;
        // The lookup gives a null pointer for a missing key, so an absent level is told apart from
        // a wrong one. Both kinds of the family use the key SnowLevel, the grass one too.
        const int* snow = args.ints.get("SnowLevel");
        ASSERT_NE(snow, nullptr) << Platform::ToJsonText(args);
        EXPECT_EQ(*snow, 1);
        // A missing flag counts as no creature; only a flag that is present and true fails.
        const bool* creature = args.flags.get("HasBlackie");
        EXPECT_TRUE(!creature || !*creature) << Platform::ToJsonText(args);
    }
}

TEST_F(PaletteTest, AClickPutsTheTilesRecordOrToolAloneIntoTheBuffer) {
    // A null in token, cell or tool means that part of the buffer must be empty after the click,
    // not that it goes unchecked.
    const struct Case {
        const char* tile;
        const char* token;  // kind in LastJsonToken, or none
        const char* cell;   // mechArgs of LastJsonCell, or none
        const char* tool;
    } cases[] = {
        {R"(token EmptyToken {"IceLevel":1})", "EmptyToken", nullptr, nullptr},
        {R"(cell {"TileCell":{"level":1}})", nullptr, R"({"TileCell":{"level":1}})", nullptr},
        {"tool eraseAll", nullptr, nullptr, "eraseAll"},
        {"tool eraseTokens", nullptr, nullptr, "eraseTokens"},
        {R"(cell {"Carpet":{"level":1}})", nullptr, R"({"Carpet":{"level":1}})", nullptr},
    };
    // The rows share one scene and their order matters, because each click must also clear what
    // the previous one left. The second row has to drop the first row's token, the third the
    // second row's cell, and the last the tool chosen before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tile);
        AbstractToolbarTile* tile = TileOf(c.tile);
        Click(tile);
        EXPECT_EQ(AbstractToolbarTile::Current.Get(), tile);
        // This has to be an ASSERT: the next line reads through the optional, which is only valid
        // when the row expects a token and one is there. The cell below is handled in the same
        // way.
        ASSERT_EQ(s.selection->LastJsonToken.has_value(), c.token != nullptr);
        if (c.token) EXPECT_EQ(s.selection->LastJsonToken->KindName(), c.token);
        ASSERT_EQ(s.selection->LastJsonCell.has_value(), c.cell != nullptr);
        if (c.cell) EXPECT_EQ(Platform::ToJsonText(s.selection->LastJsonCell->args.mechArgs), c.cell);
        EXPECT_EQ(s.selection->_specialTool.value_or(""), c.tool ? c.tool : "");
        // Only the chosen tile carries the mark.
        for (AbstractToolbarTile* each : Tiles())
            if (each->Selection) EXPECT_EQ(each->Selection->ActiveSelf(), each == tile) << TileText(*each);
    }

    // "eraseAll" paints by erasing: the selected cell loses everything and is hidden.
    Click(TileOf("tool eraseAll"));
    // With a tool in the buffer, the ordinary paint call erases. Both effects are checked, since a
    // hidden cell could still hold its token.
    s.PaintAt({2, 2});
    EXPECT_FALSE(s.Cell({2, 2})->IsVisible());
    EXPECT_EQ(s.Token({2, 2}), nullptr);
}

TEST_F(PaletteTest, ChoosingATileAgainKeepsItAndReplacesItsExtraButtons) {
    AbstractToolbarTile* grass = TileOf(R"(cell {"CoverCell":{"level":1}})");
    Click(grass);
    EXPECT_EQ(ToolCaptions(), (std::vector<std::string>{"Трава +1", "Трава -1"}));
    // The record is kept as text because the second click writes the buffer again. Comparing the
    // texts shows that choosing the same tile twice does not change the copied record.
    const auto firstRecord = Platform::ToJsonText(*s.selection->LastJsonCell);
    Click(grass);
    // Were the new buttons added without removing the old ones, this list would hold four captions
    // instead of two.
    EXPECT_EQ(ToolCaptions(), (std::vector<std::string>{"Трава +1", "Трава -1"})) << "the old buttons went first";
    EXPECT_EQ(Platform::ToJsonText(*s.selection->LastJsonCell), firstRecord);
    EXPECT_EQ(AbstractToolbarTile::Current.Get(), grass);
    EXPECT_TRUE(grass->Selection->ActiveSelf());

    Click(TileOf(R"(cell {"Ivy":{"level":1}})"));
    // Moving to another tile swaps the two grass buttons for the single ivy one. The tile layer
    // that follows has no buttons of its own, so the list must then be empty rather than keep the
    // ivy button.
    EXPECT_EQ(ToolCaptions(), (std::vector<std::string>{"Добавить плющ в задания"}));
    Click(TileOf(R"(cell {"TileCell":{"level":1}})"));
    EXPECT_TRUE(ToolCaptions().empty());

    // A button acts: the grass step covers every visible cell without an arrow.
    Click(grass);
    // The grass tile had to be chosen again first: the tile layer left no buttons, and front() on
    // an empty list is undefined. The first button is the +1 step, so cell {0, 0} is expected to
    // end at cover level 1 although it was never selected.
    auto* tools = s.scene->hud->MechanicTools->GetComponent<M3::M3EditorUI::MechanicTools>();
    tools->Items().front()->UIItem->OnClick.Raise();
    EXPECT_EQ(s.Cell({0, 0})->GetLevel("CoverCell"), 1);
}

TEST_F(PaletteTest, OneTileIsChosenAcrossThePaletteAndTheConnectedOne) {
    // Despite its name, this is just the level 1 tile layer in the main palette. Its family has a
    // second variant, which gives the connected palette something else to choose.
    AbstractToolbarTile* main = TileOf(R"(cell {"TileCell":{"level":1}})");
    Click(main);
    ASSERT_NE(s.selection->LastJsonCell, std::nullopt);
    // The HUD shows the copied cell and fills its connected palette with the family's variants.
    s.scene->hud->SetToClipboard(*s.selection->LastJsonCell);
    ToolbarTiles* connected = s.scene->hud->connectedToolbar.Get();
    ASSERT_NE(connected, nullptr);
    const auto variants = connected->Items();
    // The count is asserted because variants[1] is read next. Index 1 is the level 2 variant, as
    // the buffer's record confirms at the end.
    ASSERT_EQ(variants.size(), 2u);
    Click(variants[1]);
    // Current is one static value shared by both palettes. That is how a choice in one can take
    // the mark off a tile in the other.
    EXPECT_EQ(AbstractToolbarTile::Current.Get(), variants[1]);
    EXPECT_FALSE(main->Selection->ActiveSelf()) << "the mark moved to the connected palette";
    EXPECT_TRUE(variants[1]->Selection->ActiveSelf());
    EXPECT_EQ(Platform::ToJsonText(s.selection->LastJsonCell->args.mechArgs), R"({"TileCell":{"level":2}})");
}

TEST_F(PaletteTest, TheWallTilesChooseTheStrengthOfTheNextWallDrawn) {
    const struct Case {
        const char* tile;
        // Two scales meet in this table. In InitBorderValue -1 stands for an unlimited wall, while
        // WallBetween gives -2 for unlimited and keeps -1 for no wall at all.
        int initBorderValue;
        Platform::GridPoint cell;
        int wall;  // -2: unlimited
    } cases[] = {
        {R"(cell {"CellDividers":{"border_0":0,"lifeOf_0":1}})", 1, {1, 3}, 1},
        {R"(cell {"CellDividers":{"border_0":0}})", -1, {3, 3}, -2},
    };
    // The rows use different cells so that the second wall is drawn on a side the first has not
    // touched. InitBorderValue is static and holds the last choice, so the second click must
    // overwrite the 1 set by the first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tile);
        Click(TileOf(c.tile));
        EXPECT_EQ(DividersNode::InitBorderValue, c.initBorderValue);
        ASSERT_TRUE(s.selection->LastJsonCell);
        EXPECT_TRUE(DividersNode::IsDividerInBuffer());
        // A press on the cell's centre marks its south side, where the new wall is drawn.
        s.selection->_dividersControl->OnDown(c.cell, s.Cell(c.cell)->Node().Position());
        // South is one step down in y: pressing {1, 3} puts the wall between it and {1, 2}, and
        // pressing {3, 3} puts it between that cell and {3, 2}.
        EXPECT_EQ(WallBetween(c.cell, c.cell + Platform::GridPoint{0, -1}), c.wall);
    }
}

TEST_F(PaletteTest, TheGeneratorWindowSetsTheProducedTokenAndCloses) {
    AbstractToolbarTile* generatorTile = TileOf(R"(cell {"Generator":{"level":1}})");
    Click(generatorTile);
    s.PaintAt({2, 4});
    auto* generator = s.Cell({2, 4})->TryGetMechanicByType<M3::GeneratorCellIntMechanic>();
    ASSERT_NE(generator, nullptr);
    // A newly painted generator already has a kind, BombMatch4. The change to ConeToken further
    // down is therefore a real replacement and not the filling of an empty name.
    EXPECT_EQ(generator->TokenName(), "BombMatch4");
    // Kept as text for the end of the test, where picking a kind in the window must leave the
    // palette's copied record as it was.
    const std::string buffered = Platform::ToJsonText(*s.selection->LastJsonCell);

    // A click on the generator's mark opens the window with one tile per kind it can make.
    auto* mark = s.Cell({2, 4})->Object().GetComponentInChildren<M3::GeneratorBehaviour>(true);
    ASSERT_NE(mark, nullptr);
    ASSERT_TRUE(mark->uiItem);
    mark->uiItem->OnClick.Raise();
    M3::M3EditorUI::GeneratorView* view = M3::M3EditorUI::GeneratorView::instance.Get();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->Object().ActiveSelf());
    std::vector<std::string> kinds;
    for (AbstractToolbarTile* tile : view->toolbarTiles->Items())
        kinds.push_back(tile->_jsonToken ? tile->_jsonToken->KindName() : "?");
    // The comparison covers order as well as content. The next steps rely on it, since they pick
    // kinds by index: 1 is BombMatch5 and 2 is ConeToken.
    EXPECT_EQ(kinds, M3::M3EditorUI::GeneratorView::PossibleTokens);

    int dirty = 0;
    const Platform::EventToken dirtyToken = M3Core::MarkEditorDirtyEvent.Subscribe([&dirty] { ++dirty; });
    Click(view->toolbarTiles->Items()[2]);
    // The event is shared by the whole process and the handler refers to a local counter, so the
    // handler is removed as soon as the click has been measured.
    M3Core::MarkEditorDirtyEvent.Unsubscribe(dirtyToken);
    EXPECT_EQ(generator->TokenName(), "ConeToken");
    EXPECT_GT(dirty, 0);
    EXPECT_NE(s.scene->core->Mechanics.get("ConeTokenGenerator"), nullptr) << "the kind's weight is registered";
    // The window's tiles are of the same type as the palette's and are clicked in the same way,
    // yet they must not take over Current. Otherwise the designer's next paint would no longer
    // place a generator.
    EXPECT_EQ(AbstractToolbarTile::Current.Get(), generatorTile) << "the palette's choice stays";
    EXPECT_EQ(Platform::ToJsonText(*s.selection->LastJsonCell), buffered);

    // Closing is not checked right after the click. Sixty frames of 1/60 s give the window one
    // second of engine time to go away, after which the static instance must read as null.
    for (int i = 0; i < 60; ++i) s.engine->RunFrame(1.0f / 60.0f);
    EXPECT_EQ(M3::M3EditorUI::GeneratorView::instance.Get(), nullptr) << "the window is gone once closed";
    const std::string document = s.Document();
    EXPECT_NE(document.find("ConeToken"), std::string::npos) << "the level keeps the generator's kind";
}

TEST_F(PaletteTest, AGeneratorErasedWhileItsWindowIsOpenIsLeftAlone) {
    Click(TileOf(R"(cell {"Generator":{"level":1}})"));
    s.PaintAt({2, 4});
    auto* generator = s.Cell({2, 4})->TryGetMechanicByType<M3::GeneratorCellIntMechanic>();
    ASSERT_NE(generator, nullptr);
    // The window is opened directly with the mechanic, without a click on the generator's mark.
    // From here on it has to cope with that mechanic disappearing; the test itself does not use
    // the pointer again after the erase.
    M3::M3EditorUI::GeneratorView* view = M3::UI::M3Windows::OpenGeneratorView(generator);
    ASSERT_NE(view, nullptr);
    // The window stays open while the designer erases the cell (its mechanics go with it).
    Click(TileOf("tool eraseAll"));
    s.PaintAt({2, 4});
    // Makes sure the erase really took the generator away. If it were still there, the click below
    // would be an ordinary choice and prove nothing.
    ASSERT_EQ(s.Cell({2, 4})->TryGetMechanicByType<M3::GeneratorCellIntMechanic>(), nullptr);
    // Index 1 is BombMatch5. With its generator gone, the choice must neither crash nor register a
    // BombMatch5Generator weight in the level.
    Click(view->toolbarTiles->Items()[1]);
    EXPECT_EQ(s.scene->core->Mechanics.get("BombMatch5Generator"), nullptr) << "no generator was there to set";
}

TEST_F(PaletteTest, TheLauncherOpensTheFirstPuzzleOnlyOnceThePaletteIsBuilt) {
    // A fresh scene that starts as a loaded scene does: the settings name a shipped level.
    s.scene.reset();
    // The settings must be on disk before the new scene is built, because they tell it which
    // puzzle to open. The puzzle folder in them is the scratch folder itself.
    s.temp.Put("standalone-settings.json", R"({"PuzzleName":"blocks-1","PuzzlesPersistentDataPath":")" + s.temp.Path() +
                                               R"(","LoadColors":false})");
    // Stays at -1 if the event never comes, which fails the check on the tile count below.
    int tilesWhenLoaded = -1;
    // The handler reads s.scene, which is null until the new scene is assigned. That works because
    // the load waits for a frame and does not happen while the scene is being built.
    const Platform::EventToken token = M3Core::PuzzleLoadedEvent.Subscribe(
        [&] { tilesWhenLoaded = static_cast<int>(s.scene->palette->Items().size()); });
    StandaloneSceneOptions options;
    options.editor = true;
    options.palette = true;
    // Leaves the start to the first frame. The board can then be seen empty after construction and
    // filled after a single RunFrame.
    options.startNow = false;
    s.scene = std::make_unique<StandaloneScene>(*s.engine, options);
    EXPECT_FALSE(s.scene->board->HasCells());
    s.engine->RunFrame(1.0f / 60.0f);
    M3Core::PuzzleLoadedEvent.Unsubscribe(token);
    EXPECT_EQ(s.scene->core->puzzleName, "blocks-1");
    EXPECT_TRUE(s.scene->board->HasCells());
    // The overlays, cell tiles and tools come to 21, so a count above 40 can only be reached once
    // the token kinds are in the palette too.
    EXPECT_GT(tilesWhenLoaded, 40) << "the palette was complete before the puzzle came";
    EXPECT_EQ(s.scene->core->colors, 4) << "the puzzle's colours replace the palette's placeholder five";
    EXPECT_FALSE(s.scene->hud->saveButton->ActiveSelf()) << "building the palette is no edit of the level";
}

TEST_F(PaletteTest, TheChooserListsEveryKindHiddenOnesIncludedAndPaintsTheClickedOne) {
    s.selection->SelectCellByPoint({2, 2});
    s.selection->ChooseToken();
    Platform::SceneObject* view = s.selection->ChooseTokenViewInstance();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Parent(), s.scene->root);
    auto* items = view->FindChild("Items")->GetComponent<M3::M3EditorUI::TokenViewItemsController>();
    ASSERT_NE(items, nullptr);
    const std::vector<std::string> kinds = M3Templates::Instance().TokenMakers().keys();
    const auto listed = items->Items();
    // The sizes must match before the loop, which uses one index for both lists: entry i of the
    // chooser stands for kind i of the factory.
    ASSERT_EQ(listed.size(), kinds.size());
    std::vector<std::string> selected;
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (listed[i]->IsSelected()) selected.push_back(kinds[i]);
    EXPECT_EQ(selected, std::vector<std::string>{"SimpleToken"}) << "the token on the cell is marked";
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "BombMatch5"), kinds.end());

    const auto bomb = static_cast<std::size_t>(std::find(kinds.begin(), kinds.end(), "BombMatch5") - kinds.begin());
    // One click both closes the chooser and paints the selected cell. BombMatch5 is among the
    // kinds hidden from the palette, so this also shows that a hidden kind can still be placed
    // from here.
    listed[bomb]->Object().GetComponent<Platform::TouchItem>()->OnClick.Raise();
    EXPECT_FALSE(s.selection->IsChooserShown());
    EXPECT_EQ(s.KindAt({2, 2}), "BombMatch5");
}

}  // namespace
}  // namespace Mirelock::Tools::EditorTest

namespace Mirelock::Tools::EditorTest {
namespace {

TEST(EditorPuzzleFolderTest, AWindowsFolderOfTheSettingsGivesTheShippedLevels) {
    EditorScene s;
    const std::string shipped = Platform::ResourceStore::ResourcesFolder() + "/M3Puzzles/set-9.json";
    // The first two rows are Windows paths, one with forward slashes and one with backslashes, and
    // both must lead to the shipped file. The third is a folder of the running system and is used
    // as given, with M3Puzzles added below it.
    const struct Case {
        std::string folder;
        std::string file;
    } cases[] = {
        {"c:/Dropbox/M3", shipped},
        {"D:\\Levels", shipped},
        {s.temp.Path(), s.temp / "M3Puzzles/set-9.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        auto settings = std::make_shared<StandaloneSettings>(StandaloneSettings::Defaults());
        settings->PuzzlesPersistentDataPath = c.folder;
        // Each row installs its own settings object made from the defaults, so nothing from the
        // previous folder remains. The path is worked out on each request from the settings held
        // by the core.
        s.scene->core->StandaloneSettings = settings;
        EXPECT_EQ(Quorvane::Match3::M3FileUtils::PuzzleFilePath("set-9"), c.file);
        EXPECT_EQ(settings->PuzzlesPersistentDataPath, c.folder) << "the record stays as read";
    }
}

}  // namespace
}  // namespace Mirelock::Tools::EditorTest
