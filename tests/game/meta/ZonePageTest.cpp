// The map page of the main menu on small saves: the level marks' states, the zone page's title, level label, arrows
// and play button, the arrows' slide and the first visit of a new zone, the enemy preview, and the map dragged and
// pinched on the page by injected touches while the menu's pages hold still.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "game/meta/MetaComponents.h"
#include "game/meta/map/ChangeZoneButtonHandler.h"
#include "game/meta/map/DragScroll.h"
#include "game/meta/map/MapLevelButtons.h"
#include "game/meta/map/MapViewport.h"
#include "game/meta/map/VeskCloudWall.h"
#include "game/meta/map/ZonesUIHandler.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskKnightLocation.h"
#include "game/shell/VeskSaveJson.h"
#include "platform/core/Log.h"
#include "platform/draw/DrawComponent.h"
#include "platform/draw/TextLabel.h"
#include "platform/fs/FileSystem.h"
#include "platform/scene/SceneObject.h"
#include "tests/game/shell/MenuFixture.h"

namespace MetaTest {
namespace {

using Mirelock::App::Json::Persistence;
using Mirelock::App::Json::VeskKnightLocation;
using Mirelock::UI::Map::ChangeZoneButtonHandler;
using Mirelock::UI::Map::DragScroll;
using Mirelock::UI::Map::MapLevelButton;
using Mirelock::UI::Map::MapLevelPath;
using Mirelock::UI::Map::MapLevelState;
using Mirelock::UI::Map::MapViewport;
using Mirelock::UI::Map::ZoneHandler;
using Mirelock::UI::Map::ZonesUIHandler;
using Platform::Vec3;

// A location on `map` at `level` with the levels reached elsewhere and the maps opened.
VeskKnightLocation Location(int map, std::vector<std::pair<int, int>> levels, std::vector<int> opened) {
    VeskKnightLocation location;
    location.mapIndex = map;
    // A map listed twice keeps the last level given for it, and a map left out of `levels` gets no
    // entry from here, which the cases below use for "never played".
    for (auto [m, l] : levels) location.levels.insert_or_assign(m, l);
    location.openedMaps = std::move(opened);
    return location;
}

// The states are compared through these words so that a failed check prints, say, "Locked" against
// "Done" rather than two numbers.
const char* Name(MapLevelState s) {
    switch (s) {
        case MapLevelState::Locked:
            return "Locked";
        case MapLevelState::Open:
            return "Open";
        case MapLevelState::Done:
            return "Done";
        case MapLevelState::Current:
            return "Current";
    }
    // Reached only by a value outside the four cases. With no default label in the switch, the
    // compiler can warn when a state is added and not named here.
    return "?";
}

// One row for the mark rule. `map` and `level` name the mark asked about, and that map need not be
// the one the location stands on.
struct MarkCase {
    const char* name;
    VeskKnightLocation location;
    int map, level;
    MapLevelState expected;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// `MarkCase`. A failing row is then reported by its name instead of a dump of its bytes.
void PrintTo(const MarkCase& c, std::ostream* os) {
    *os << c.name;
}

class MapLevelStateTest : public ::testing::TestWithParam<MarkCase> {};

// The rule is a static function of the location, so these rows need neither a scene nor a save
// file.
TEST_P(MapLevelStateTest, TheMarkFollowsTheLocation) {
    const MarkCase& c = GetParam();
    EXPECT_STREQ(Name(MapLevelButton::StateOf(c.location, c.map, c.level)), Name(c.expected));
}

// With level 4 reached on map 0, mark 3 is done, mark 4 current and mark 5 locked. A map without a
// stored level counts as level 1. The opened list outranks the stored level: map 1 at level 3
// would make its mark 1 done, yet it stays locked while only map 0 is opened. The reached level is
// current only on the map the location stands on and merely open elsewhere, so at map index -1
// even level 1 of map 0 is open, not current.
INSTANTIATE_TEST_SUITE_P(
    Marks, MapLevelStateTest,
    ::testing::Values(
        MarkCase{"below the reached level", Location(0, {{0, 4}}, {0}), 0, 3, MapLevelState::Done},
        MarkCase{"the reached level here", Location(0, {{0, 4}}, {0}), 0, 4, MapLevelState::Current},
        MarkCase{"past the reached level", Location(0, {{0, 4}}, {0}), 0, 5, MapLevelState::Locked},
        MarkCase{"never played here: level 1", Location(0, {}, {0}), 0, 1, MapLevelState::Current},
        MarkCase{"a map not opened", Location(0, {{1, 3}}, {0}), 1, 1, MapLevelState::Locked},
        MarkCase{"reached on another opened map", Location(1, {{0, 11}, {1, 2}}, {0, 1}), 0, 10, MapLevelState::Done},
        MarkCase{"the reached level of a map not shown", Location(0, {{0, 3}, {1, 2}}, {0, 1}), 1, 2,
                 MapLevelState::Open},
        MarkCase{"the intro battle stands nowhere on the map", Location(-1, {}, {0}), 0, 1, MapLevelState::Open}));

TEST(MapLevelPathTest, MarksSpreadEvenlyAlongThePathFromEndToEnd) {
    // The path is 200 long with its corner halfway. Five marks leave four gaps of 50, so mark 3
    // lies at 150, which is 50 past the corner at (100, 50). A single mark has no gap to divide by
    // and stands at the start.
    const std::vector<Platform::Vec2> path{{0, 0}, {100, 0}, {100, 100}};
    struct Case {
        int n, count;
        Platform::Vec2 at;
    } cases[] = {{0, 5, {0, 0}},    {1, 5, {50, 0}},    {2, 5, {100, 0}},
                 {3, 5, {100, 50}}, {4, 5, {100, 100}}, {0, 1, {0, 0}}};
    for (const Case& c : cases) {
        const Platform::Vec2 at = MapLevelPath::PlaceOnPath(path, c.n, c.count);
        EXPECT_NEAR(at.x, c.at.x, 1e-3f) << c.n << " of " << c.count;
        EXPECT_NEAR(at.y, c.at.y, 1e-3f) << c.n << " of " << c.count;
    }
    // A path of one point has no length, so each mark falls on that point, even number 3 of 9.
    EXPECT_FLOAT_EQ(MapLevelPath::PlaceOnPath({{7, 8}}, 3, 9).x, 7.0f);
}

// The tests that read the save-driven page first put the save in place with `StandAt` and then
// build the menu with `OpenMap`, which also fills the pointers below. The order matters because
// the page decides at opening which zone to show and whether a first visit is due.
class ZonePageTest : public ShellTest::MenuTestBase {
protected:
    void SetUp() override {
        MenuTestBase::SetUp();
        Mirelock::UI::RegisterMetaComponentTypes();
        // A hero's introduction due at start-up is only recorded: no loading view comes over the map.
        Mirelock::App::ShellHooks::LoadWithPlayButton = nullptr;
        // The flag is static and outlives a test. If one ended in the middle of a slide, the next
        // would find its arrow touches ignored, so it is cleared both here and in `TearDown`.
        ChangeZoneButtonHandler::isMoving = false;
        // A battle start is only noted by its scene name. The menu therefore stays up, and a test
        // can tell from `loaded` whether a tap would have left it.
        Mirelock::App::ShellHooks::LoadSceneInBackground = [this](const std::string& scene) {
            loaded.push_back(scene);
        };
    }
    void TearDown() override {
        ChangeZoneButtonHandler::isMoving = false;
        MenuTestBase::TearDown();
    }
    // The attempts matter as much as the place: level 1 of a later map with 0 attempts counts as a
    // first visit and starts a slide by itself, while 1 attempt keeps the page still.
    void StandAt(const VeskKnightLocation& location, int attempts) {
        auto save = Save();
        *save->location = location;
        for (int i = 0; i < attempts; ++i) save->IncAttempt();
    }
    // GoogleTest's ASSERT macros need a function that returns void, so the objects found are
    // handed over through the fixture's members. The frames run here and in the menu's opening
    // already count towards the page's timers.
    void OpenMap() {
        OpenMenu();
        page = Engine().FindObjectOfType<ZonesUIHandler>();
        viewport = Engine().FindObjectOfType<MapViewport>();
        ASSERT_NE(page, nullptr);
        ASSERT_NE(viewport, nullptr);
        drag = viewport->dragScroll.Get();
        ASSERT_NE(drag, nullptr);
        Frames(2);
    }
    // A missing label turns into a text that matches no expected title, so the check fails with a
    // readable message instead of a null dereference.
    std::string Text(const Platform::TextLabel* label) const { return label ? label->Text() : "<none>"; }
    // Passing `true` has inactive objects searched too, so marks of zones that are not on show can
    // be read. The result is null for an unknown map and for a level past the map's last mark.
    MapLevelButton* Mark(int map, int level) {
        for (MapLevelPath* path : Engine().ActiveScene().FindObjectsOfType<MapLevelPath>(true))
            if (path->mapIndex == map) return path->Button(level);
        return nullptr;
    }
    // The direction is 1 for the right arrow and -1 for the left one. Hidden arrows are found as
    // well, which lets a test press one that a player could not touch.
    ChangeZoneButtonHandler* Arrow(int direction) {
        for (auto* arrow : Engine().ActiveScene().FindObjectsOfType<ChangeZoneButtonHandler>(true))
            if (arrow->direction == direction) return arrow;
        return nullptr;
    }
    // A point of the map window that no button, mark or label with a touch covers.
    Vec3 OpenSpot() {
        // `ItemAt` names the item that would receive a touch at a pixel. Getting the window itself
        // back means that nothing with a touch lies over it at that point.
        Platform::TouchItem* window = viewport->Object().GetComponent<Platform::TouchItem>();
        // The scan goes row by row over at most 11 by 21 points and returns the first open one, so
        // the spot depends on where the marks of the shown zone lie.
        for (float y = -150; y <= 250; y += 37)
            for (float x = -420; x <= 420; x += 41) {
                const Vec3 p{x, y, 0};
                if (Platform::TouchSystem::ItemAt(Pixel(p)) == window) return p;
            }
        // This function returns a value, so a fatal ASSERT cannot be used. The failure is recorded
        // and the test carries on with the origin.
        ADD_FAILURE() << "no open spot on the map";
        return {};
    }
    // Reads the save file back from disk instead of asking the live save, to tell a stored change
    // from one held in memory. A missing file gives -100, which cannot be mistaken for -1, the
    // index of the intro battle.
    int SavedMapIndex() {
        auto text = Platform::FileSystem::ReadAllText(Platform::FileSystem::PersistentFile(Persistence::SaveFile));
        return text ? Persistence::ReadSaveText(*text, "save")->location->mapIndex : -100;
    }

    // These three stay null until `OpenMap` has run, and they point at objects that belong to the
    // scene.
    ZonesUIHandler* page = nullptr;
    MapViewport* viewport = nullptr;
    DragScroll* drag = nullptr;
    // Scene names in the order they were requested, so comparing the whole vector also shows that
    // nothing was requested twice.
    std::vector<std::string> loaded;
};

// `left`, `right` and `play` tell whether each button is active, and `level` is the whole label,
// made of the reached level and the number of levels on the map.
struct ZoneCase {
    const char* name;
    VeskKnightLocation location;
    int attempts;
    const char* title;
    const char* level;
    bool left, right, play;
    std::vector<std::pair<int, MapLevelState>> marks;  // (level, state) on the location's map
};
void PrintTo(const ZoneCase& c, std::ostream* os) {
    *os << c.name;
}

// `ZonePageTest` is already a complete fixture, so the parameter comes in through
// `WithParamInterface`; `TestWithParam` would bring in a second `::testing::Test` base.
class ZonePageStateTest : public ZonePageTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(ZonePageStateTest, TheZonePageAndItsMarksFollowTheSave) {
    const ZoneCase& c = GetParam();
    StandAt(c.location, c.attempts);
    OpenMap();
    // The intro battle has map index -1, for which the page shows zone 0. The marks below are
    // looked up with the same clamp.
    EXPECT_EQ(page->index, std::max(0, c.location.mapIndex));
    EXPECT_EQ(Text(page->zoneTitle.Get()), c.title);
    EXPECT_EQ(Text(page->levelLabel.Get()), c.level);
    EXPECT_EQ(page->left->ActiveSelf(), c.left);
    EXPECT_EQ(page->right->ActiveSelf(), c.right);
    EXPECT_EQ(page->play->ActiveSelf(), c.play);
    for (auto [level, state] : c.marks) {
        MapLevelButton* mark = Mark(std::max(0, c.location.mapIndex), level);
        ASSERT_NE(mark, nullptr) << "level " << level;
        EXPECT_STREQ(Name(mark->state), Name(state)) << "level " << level;
    }
}

// A stored level one past the last mark means a finished map: 11 on the first map, which has 10
// levels. The "last map" row stands at level 1 of a later map and needs its 1 attempt, since with
// 0 the page would open on the zone before it. In the last row map 1 has no stored level, so the
// label reads 1 of 20, and it is not opened, so the play button is gone and mark 1 is locked.
INSTANTIATE_TEST_SUITE_P(
    Saves, ZonePageStateTest,
    ::testing::Values(ZoneCase{"first map, third level",
                               Location(0, {{0, 3}}, {0}),
                               0,
                               "1.Туманные топи",
                               "Уровень 3/10",
                               false,
                               true,
                               true,
                               {{1, MapLevelState::Done}, {3, MapLevelState::Current}, {4, MapLevelState::Locked}}},
                      ZoneCase{"second map, fifth level",
                               Location(1, {{0, 11}, {1, 5}}, {0, 1}),
                               1,
                               "2.Чёрный лес",
                               "Уровень 5/20",
                               true,
                               true,
                               true,
                               {{4, MapLevelState::Done}, {5, MapLevelState::Current}, {16, MapLevelState::Locked}}},
                      ZoneCase{"last map",
                               Location(2, {{0, 11}, {1, 17}, {2, 1}}, {0, 1, 2}),
                               1,
                               "3.Каменные пики",
                               "Уровень 1/1",
                               true,
                               false,
                               true,
                               {{1, MapLevelState::Current}}},
                      ZoneCase{"the intro battle shows the first zone",
                               Location(-1, {}, {0}),
                               0,
                               "1.Туманные топи",
                               "Уровень 1/10",
                               false,
                               true,
                               true,
                               {{1, MapLevelState::Open}}},
                      ZoneCase{"a map not opened shows no play button",
                               Location(1, {}, {0}),
                               1,
                               "2.Чёрный лес",
                               "Уровень 1/20",
                               true,
                               true,
                               false,
                               {{1, MapLevelState::Locked}}}));

TEST_F(ZonePageTest, TheFirstMapsMarksAreSetByTheSaveAndOtherMapsStayLocked) {
    StandAt(Location(0, {{0, 3}}, {0}), 0);
    OpenMap();
    // Level 10 is locked because only level 3 is reached, while level 1 of the other two maps is
    // locked because those maps are not opened.
    EXPECT_EQ(Mark(0, 10)->state, MapLevelState::Locked);
    EXPECT_EQ(Mark(1, 1)->state, MapLevelState::Locked);
    EXPECT_EQ(Mark(2, 1)->state, MapLevelState::Locked);
    EXPECT_EQ(Mark(0, 11), nullptr) << "one mark per level of the map";
    // A victory elsewhere moves the location on: the marks follow on the next frame.
    Save()->location->NextLevel();
    Frames(1);
    EXPECT_EQ(Mark(0, 3)->state, MapLevelState::Done);
    EXPECT_EQ(Mark(0, 4)->state, MapLevelState::Current);
}

TEST_F(ZonePageTest, AnArrowSlidesOnceToTheNextZoneAndStoresItInTheSave) {
    StandAt(Location(0, {{0, 3}}, {0}), 1);
    OpenMap();
    ChangeZoneButtonHandler* right = Arrow(1);
    ASSERT_NE(right, nullptr);
    ZoneHandler* before = page->zoneHandler.Get();
    // Remembered so that the zone which slides in can be checked to rest exactly where this one
    // stood.
    const float homeX = before->Node().LocalPosition().x;
    right->HandleClick();
    right->HandleClick();  // a second quick touch is ignored until the slide ends
    // Both effects are checked before any time passes: the press itself sets the flag and hides
    // the play button, which closes the gap for a second touch.
    EXPECT_TRUE(ChangeZoneButtonHandler::isMoving);
    EXPECT_FALSE(page->play->ActiveSelf());
    // In the middle of the slide the page already counts the new zone as its own, though the save
    // file still holds the old one.
    Engine().Advance(0.35f);
    EXPECT_FALSE(area->Enabled()) << "the menu's pages hold still during a slide";
    EXPECT_EQ(page->index, 1);
    EXPECT_EQ(SavedMapIndex(), 0) << "stored when the slide ends";
    // This makes 0.85 s since the press, enough for one slide. A queued second touch would show as
    // a set flag or as index 2.
    Engine().Advance(0.5f);
    EXPECT_FALSE(ChangeZoneButtonHandler::isMoving);
    EXPECT_EQ(page->index, 1) << "one slide for two touches";
    // The file and the live save are checked separately, because the slide has to change both.
    EXPECT_EQ(SavedMapIndex(), 1);
    EXPECT_EQ(Save()->location->mapIndex, 1);
    EXPECT_EQ(Text(page->zoneTitle.Get()), "2.Чёрный лес");
    EXPECT_EQ(Text(page->levelLabel.Get()), "Уровень 1/20") << "a map never played reads level 1";
    EXPECT_FALSE(page->play->ActiveSelf()) << "the second map is not opened";
    ZoneHandler* after = page->zoneHandler.Get();
    ASSERT_NE(after, nullptr);
    // Each zone has its own handler, so a pointer taken before a slide no longer stands for the
    // zone on show.
    EXPECT_NE(after, before);
    EXPECT_FLOAT_EQ(after->Node().LocalPosition().x, homeX);
    // The pages are given a couple of frames after the slide before paging is expected back.
    Frames(2);
    EXPECT_TRUE(area->Enabled());
    // Back to the first map: the play button shows again, the left arrow goes at the end.
    Arrow(-1)->HandleClick();
    Engine().Advance(0.8f);
    EXPECT_EQ(page->index, 0);
    EXPECT_TRUE(page->play->ActiveSelf());
    EXPECT_FALSE(page->left->ActiveSelf());
    Arrow(-1)->HandleClick();  // hidden, and past the end anyway
    EXPECT_FALSE(ChangeZoneButtonHandler::isMoving);
}

TEST_F(ZonePageTest, ANewlyReachedZoneIsShownFromThePreviousOneAndAnnounced) {
    // All the conditions for a first visit hold here: a later map, its level 1, and no attempt
    // yet.
    StandAt(Location(2, {{0, 11}, {1, 17}, {2, 1}}, {0, 1, 2}), 0);
    OpenMap();
    EXPECT_EQ(page->index, 1) << "the previous zone first";
    EXPECT_EQ(Text(page->zoneTitle.Get()), "2.Чёрный лес");
    // The menu has run about 0.23 s when the test gets it.
    Engine().Advance(0.6f);
    EXPECT_FALSE(ChangeZoneButtonHandler::isMoving);
    // The clock stood at about 0.83 s and now reaches about 1.13 s, so the one-second wait ends
    // inside this step.
    Engine().Advance(0.3f);
    EXPECT_TRUE(ChangeZoneButtonHandler::isMoving) << "the slide starts after a second";
    // About 1.58 s in, or 0.58 s after the arrow's press: still too early for the message.
    Engine().Advance(0.45f);
    EXPECT_TRUE(ShellTest::ToastTexts().empty());
    // About 1.88 s in, past the message's due time of 1.7 s. Comparing the whole list also proves
    // that it is shown once.
    Engine().Advance(0.3f);
    EXPECT_EQ(page->index, 2);
    EXPECT_EQ(Text(page->zoneTitle.Get()), "3.Каменные пики");
    EXPECT_EQ(ShellTest::ToastTexts(), std::vector<std::string>{"Доступна новая область!"})
        << "0.7 s after the arrow's press";
}

struct NoVisitCase {
    const char* name;
    VeskKnightLocation location;
    int attempts;
};
void PrintTo(const NoVisitCase& c, std::ostream* os) {
    *os << c.name;
}

class ZonePageNoVisitTest : public ZonePageTest, public ::testing::WithParamInterface<NoVisitCase> {};

TEST_P(ZonePageNoVisitTest, NoFirstVisitSwipe) {
    const NoVisitCase& c = GetParam();
    StandAt(c.location, c.attempts);
    OpenMap();
    EXPECT_EQ(page->index, c.location.mapIndex);
    // Two seconds cover both the one-second wait and the 0.7 s up to the message, so a visit
    // started by mistake would show in one of the checks below.
    Engine().Advance(2.0f);
    EXPECT_EQ(page->index, c.location.mapIndex);
    EXPECT_FALSE(ChangeZoneButtonHandler::isMoving);
    EXPECT_TRUE(ShellTest::ToastTexts().empty());
}

// Each row breaks one condition of the first visit and keeps the other two: the map is the first
// one, an attempt was made, or the level is past 1.
INSTANTIATE_TEST_SUITE_P(
    Saves, ZonePageNoVisitTest,
    ::testing::Values(NoVisitCase{"level 1 of the first map", Location(0, {{0, 1}}, {0}), 0},
                      NoVisitCase{"level 1 of a later map already tried", Location(1, {{0, 11}, {1, 1}}, {0, 1}), 1},
                      NoVisitCase{"a later level of a later map", Location(1, {{0, 11}, {1, 4}}, {0, 1}), 0}));

TEST_F(ZonePageTest, ThePreviewShowsTheCurrentLevelsDistinctEnemiesFadingIn) {
    StandAt(Location(0, {{0, 1}}, {0}), 1);  // "Slime" and "Slime", then "Bat", "Slime" and "Bat"
    OpenMap();
    ZoneHandler* zone = page->zoneHandler.Get();
    // The level's five enemies are of two kinds, shown in order of first appearance. Slime takes
    // point 0, Bat takes point 1, and point 2 stays empty.
    ASSERT_EQ(zone->enemyPreviewPoints.size(), 3u);
    EXPECT_EQ(zone->enemyPreviewPoints[0]->ChildCount(), 1u);
    EXPECT_EQ(zone->enemyPreviewPoints[1]->ChildCount(), 1u);
    EXPECT_EQ(zone->enemyPreviewPoints[2]->ChildCount(), 0u);
    Platform::SceneObject* slime = zone->enemyPreviewPoints[0]->Child(0);
    // `rfind` with position 0 tests for a prefix, so the copy's name may carry a suffix.
    EXPECT_EQ(slime->Name().rfind("Slime", 0), 0u) << slime->Name();
    EXPECT_EQ(zone->enemyPreviewPoints[1]->Child(0)->Name().rfind("Bat", 0), 0u);
    // The two counts agree only when every component in the copy is a drawing one; a script left
    // behind would raise the first count alone.
    EXPECT_EQ(slime->GetComponentsInChildren<Platform::SceneComponent>(true).size(),
              slime->GetComponentsInChildren<Platform::DrawComponent>(true).size())
        << "only the enemy's look is left";
    // A rebuild replaces the preview instead of adding to it.
    zone->UpdateItems();
    Frames(1);
    EXPECT_EQ(zone->enemyPreviewPoints[0]->ChildCount(), 1u);
}

TEST_F(ZonePageTest, DraggingTheMapMovesItAndTheMenuPagesHoldStill) {
    StandAt(Location(0, {{0, 3}}, {0}), 1);
    OpenMap();
    const int pageBefore = area->CurrentPage();
    const float offsetBefore = area->Offset();
    const Vec3 mapBefore = drag->Node().Position();
    const Vec3 at = OpenSpot();
    Press(at);
    // Without a held map the moves below would test nothing, so the test stops here if the press
    // did not land.
    ASSERT_TRUE(drag->IsPressed());
    Move({40, -300, 0}, 10);  // the map rests against its right edge: rightwards and down stay inside
    EXPECT_NEAR(drag->Node().Position().x - mapBefore.x, 40.0f, 2.0f);
    EXPECT_NEAR(drag->Node().Position().y - mapBefore.y, -300.0f, 2.0f);
    // The finger also went 40 units sideways, which is what a page swipe is made of, so the offset
    // must match exactly and not just roughly.
    EXPECT_FALSE(area->IsSwipeScrollingInProgress());
    EXPECT_FLOAT_EQ(area->Offset(), offsetBefore);
    Release();
    // Long enough for a late page turn or snap to show up before the page is compared.
    Engine().Advance(1.5f);
    EXPECT_EQ(area->CurrentPage(), pageBefore);
    EXPECT_FLOAT_EQ(area->Offset(), offsetBefore) << "the page never moved";
    EXPECT_TRUE(area->Enabled()) << "paging is back once the finger lifted";

    // The header strip of the page still turns the pages.
    Press({0, 655, 0});
    // The sideways drag that turns a page here also proves that paging works in this setup, so the
    // stillness above came from the map holding it.
    Move({-500, 0, 0}, 12);
    Release();
    Settle();
    EXPECT_EQ(area->CurrentPage(), pageBefore + 1);
}

TEST_F(ZonePageTest, PinchingTheMapOnThePageZoomsItWithinItsLimits) {
    StandAt(Location(0, {{0, 3}}, {0}), 1);
    OpenMap();
    Platform::SceneObject* scaled = drag->map.Get();
    ASSERT_NE(scaled, nullptr);
    const float scale = scaled->Node().LocalScale().x;
    const Vec3 at = OpenSpot();
    // Injected touches are given in screen pixels, while `Press` and `Move` take scene units,
    // hence the conversion. The fingers start 40 pixels apart around the open spot.
    const Platform::Vec2 a = Pixel(at) - Platform::Vec2{20, 0};
    const Platform::Vec2 b = Pixel(at) + Platform::Vec2{20, 0};
    In().InjectTouchBegin(0, a);
    In().InjectTouchBegin(1, b);
    Frames(1);
    ASSERT_TRUE(drag->IsPressed());
    // Spread by 2 pixels a side per frame: the scale grows, and stops short of 4.
    for (int i = 1; i <= 120; ++i) {
        In().InjectTouchMove(0, a - Platform::Vec2{2.0f * i, 0});
        In().InjectTouchMove(1, b + Platform::Vec2{2.0f * i, 0});
        Frames(1);
        // By the third frame the fingers are 52 pixels apart instead of 40, and the growth must
        // already be visible.
        if (i == 3) EXPECT_GT(scaled->Node().LocalScale().x, scale);
    }
    // At the end the fingers are 520 pixels apart, 13 times the start, so the limit is what holds
    // the scale. It must come close to the maximum without touching it.
    EXPECT_LT(scaled->Node().LocalScale().x, DragScroll::kPinchMaxScale);
    EXPECT_GT(scaled->Node().LocalScale().x, 3.5f);
    // Each finger travelled 240 pixels sideways, and the menu must not take that for a swipe away
    // from the map's page.
    EXPECT_EQ(area->CurrentPage(), 2);
    In().InjectTouchEnd(1, b);
    In().InjectTouchEnd(0, a);
    Frames(2);
}

TEST_F(ZonePageTest, TheCurrentLevelsMarkStartsItsBattleButADragOverItDoesNot) {
    StandAt(Location(0, {{0, 4}}, {0}), 1);  // no hero introduction is due here
    // A known amount of energy makes a battle's price visible: a start takes 1, and a touch that
    // starts nothing leaves 5.
    Save()->resources.insert_or_assign("VeskEnergy", 5);
    OpenMap();
    MapLevelButton* current = Mark(0, 4);
    ASSERT_EQ(current->state, MapLevelState::Current);
    const Vec3 mark = current->Node().Position();
    // The map came to the current level: its mark is in the window.
    EXPECT_LT(std::fabs(mark.x - viewport->Node().Position().x), 500.0f);
    EXPECT_LT(std::fabs(mark.y - viewport->Node().Position().y), 770.0f);

    Press(mark);
    Move({0, -200, 0}, 8);  // down: the map has room that way
    Release();
    // The wait gives a delayed start the time to show before the list is found empty.
    Engine().Advance(1.0f);
    EXPECT_TRUE(loaded.empty()) << "a drag that began on the mark is a drag";
    EXPECT_EQ(Save()->ValueOf(Mirelock::Json::Supplies::VeskEnergy), 5);

    // The position is read afresh, because the drag above moved the map together with its marks
    // and `mark` is out of date. The same holds for the tap on level 4.
    Tap(Mark(0, 3)->Node().Position());  // a done level
    Engine().Advance(1.0f);
    EXPECT_TRUE(loaded.empty());

    Tap(Mark(0, 4)->Node().Position());
    Engine().Advance(1.0f);
    EXPECT_EQ(loaded, std::vector<std::string>{"VeskMain"});
    EXPECT_EQ(Save()->ValueOf(Mirelock::Json::Supplies::VeskEnergy), 4);
}

TEST_F(ZonePageTest, OffItsPageTheMapNeitherDragsNorIsPushedBack) {
    StandAt(Location(0, {{0, 3}}, {0}), 1);
    OpenMap();
    // The local position is taken because turning the menu's pages moves the map's parents, which
    // would change its world position without any drag.
    const Vec3 local = drag->Node().LocalPosition();
    area->SetPage(1);
    Settle();
    Engine().Advance(1.0f);
    EXPECT_FALSE(drag->Enabled());
    // Compared exactly, since even a small push back towards the map's limits would be wrong while
    // the map is off its page.
    EXPECT_EQ(drag->Node().LocalPosition().x, local.x);
    EXPECT_EQ(drag->Node().LocalPosition().y, local.y);
    area->SetPage(2);
    Settle();
    Frames(2);
    EXPECT_TRUE(drag->Enabled());
}

TEST_F(ZonePageTest, TheZoneInterfaceToggleIsHiddenFirstAndHoldsDuringASlide) {
    Platform::SceneObject* ui = Engine().CreateObject("ZoneUI");
    Platform::SceneObject* button = Engine().CreateObject("Toggle");
    // The object is inactive while the handler is added and given its `zoneUI`, so the handler's
    // start-up code runs at `SetActive(true)` with the reference already set. The check right
    // after sees the interface hidden without a click.
    button->SetActive(false);
    button->AddComponent<Platform::TouchItem>()->SetSize({10, 10});
    auto* toggle = button->AddComponent<Mirelock::UI::Map::HighlightZoneButtonHandler>();
    toggle->zoneUI = Platform::Ref<Platform::SceneObject>(ui);
    button->SetActive(true);
    EXPECT_FALSE(ui->ActiveSelf());
    toggle->HandleClick();
    EXPECT_TRUE(ui->ActiveSelf());
    // The flag is set by hand, with no slide running, to test the guard alone. The click after it
    // is cleared toggles once, so the ignored one was dropped and not queued.
    ChangeZoneButtonHandler::isMoving = true;
    toggle->HandleClick();
    EXPECT_TRUE(ui->ActiveSelf()) << "no toggle while a zone slides";
    ChangeZoneButtonHandler::isMoving = false;
    toggle->HandleClick();
    EXPECT_FALSE(ui->ActiveSelf());
}

TEST_F(ZonePageTest, TheCloudWallOpensAndClosesOverTheMap) {
    OpenMap();
    Platform::SceneObject* root = Engine().CreateObject("Wall");
    auto* wall = root->AddComponent<Mirelock::UI::Map::VeskCloudWall>();
    wall->right = Platform::Ref<Platform::SceneObject>(root->CreateChild("Right"));
    wall->left = Platform::Ref<Platform::SceneObject>(root->CreateChild("Left"));
    wall->invisibleBg = Platform::Ref<Platform::SceneObject>(root->CreateChild("Bg"));
    wall->invisibleBg->SetActive(false);
    // The wall takes its shut state when it starts, which needs a frame after the references are
    // set.
    Frames(1);
    EXPECT_TRUE(wall->invisibleBg->ActiveSelf()) << "shut when it starts";
    wall->Init(false);
    // Capturing starts after `Init`, so the two messages looked for below can come only from
    // `Open` and `Close`.
    Platform::LogCapture log;
    wall->Open();
    // Halfway through the opening the right half is strictly between shut at 0 and open at 1200,
    // and the background still blocks; it is released only at the end.
    Engine().Advance(0.75f);
    EXPECT_GT(wall->right->Node().LocalPosition().x, 0.0f);
    EXPECT_LT(wall->right->Node().LocalPosition().x, 1200.0f);
    EXPECT_TRUE(wall->invisibleBg->ActiveSelf());
    Engine().Advance(0.8f);
    EXPECT_FLOAT_EQ(wall->right->Node().LocalPosition().x, 1200.0f);
    EXPECT_FLOAT_EQ(wall->left->Node().LocalPosition().x, -1200.0f);
    EXPECT_FALSE(wall->invisibleBg->ActiveSelf());
    EXPECT_TRUE(log.Contains("wall opened"));
    // The blocking is not symmetric: closing switches the background on before the halves have
    // moved, while opening keeps it on until they have arrived.
    wall->Close();
    EXPECT_TRUE(wall->invisibleBg->ActiveSelf()) << "blocks at once";
    Engine().Advance(1.6f);
    EXPECT_FLOAT_EQ(wall->right->Node().LocalPosition().x, 0.0f);
    EXPECT_TRUE(log.Contains("wall closed"));
    // `Init` places the halves at once: no frame runs between this call and the check.
    wall->Init(true);
    EXPECT_FLOAT_EQ(wall->left->Node().LocalPosition().x, -1200.0f);
}

}  // namespace
}  // namespace MetaTest
