// The still picture of the outgoing board and the slide between the two parts of a level.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BoardSceneFixture.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/CellController.h"
#include "engine/core/M3FileUtils.h"
#include "platform/core/Ref.h"
#include "platform/draw/SpriteView.h"
#include "platform/resources/ResourceStore.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "tools/StandaloneSettings.h"

namespace CoreTest {
namespace {

using Quorvane::Match3::M3FileUtils;

class PartSwitchPictureTest : public BoardSceneTest {
protected:
    // A board of 4 x 3 squares, which gives the twelve tokens counted below.
    void SetUp() override { ASSERT_TRUE(scene.LoadText("part-5", PlainLevel(4, 3, 9))); }

    // Counts the sprites under a root that satisfy the predicate. Comparing such counts stands in
    // for comparing the pictures themselves.
    static int Count(Platform::SceneObject& root, auto predicate) {
        int n = 0;
        for (auto* view : root.GetComponentsInChildren<Platform::SpriteView>()) n += predicate(*view) ? 1 : 0;
        return n;
    }
    float CoreX() const { return scene.coreObject->Node().LocalPosition().x; }
};

TEST_F(PartSwitchPictureTest, ClonePicturesTheBoardWithoutItsBehaviours) {
    // Moves the core off its place first, so that the picture's x of 0 cannot simply have been
    // copied from it.
    scene.coreObject->Node().SetLocalX(300);
    Platform::SceneObject* clone = M3FileUtils::CreateM3CoreClone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->Name(), "Core(Clone)");
    EXPECT_EQ(clone->Parent(), scene.coreObject->Parent()) << "beside the core, sliding on the same axis";
    EXPECT_FLOAT_EQ(clone->Node().LocalPosition().x, 0);

    const auto any = [](const Platform::SpriteView&) { return true; };
    // Guards the next check, which would also hold if neither object had any sprites.
    EXPECT_GT(Count(*scene.coreObject, any), 0);
    EXPECT_EQ(Count(*clone, any), Count(*scene.coreObject, any)) << "every visible sprite of the board is pictured";

    // The picture must carry no game logic: none of these four components may be found on it or
    // below it, or it would act as a second board.
    EXPECT_EQ(clone->GetComponentInChildren<M3Core>(true), nullptr);
    EXPECT_EQ(clone->GetComponentInChildren<Quorvane::Match3::Board>(true), nullptr);
    EXPECT_EQ(clone->GetComponentInChildren<Quorvane::Match3::AbstractToken>(true), nullptr);
    EXPECT_EQ(clone->GetComponentInChildren<Quorvane::Match3::CellController>(true), nullptr);
    EXPECT_EQ(M3Core::Instance(), scene.core) << "the picture is no second core";
    EXPECT_EQ(scene.TokenCount(), 12) << "the live board is untouched";
}

// The core starts 1200 units to one side and comes in to 0 while the picture leaves to the
// opposite side. The sign chooses the side: +1 brings the core in from positive x.
TEST_F(PartSwitchPictureTest, SlideMovesBothAndDropsThePictureAtTheEnd) {
    struct Case {
        int sign;
        float coreStart;
        float cloneEnd;
    };
    for (const Case& c : {Case{+1, 1200.0f, -1200.0f}, Case{-1, -1200.0f, 1200.0f}}) {
        Platform::SceneObject* clone = M3FileUtils::CreateM3CoreClone();
        // The reference turns false once the object is destroyed, so the end of the slide can be
        // tested without touching a dead pointer.
        Platform::Ref<Platform::SceneObject> picture(clone);
        M3FileUtils::DoAppearanceAnimation(clone, c.sign);
        // The core is put at its start at once, before any time passes, so it is not seen at its
        // final place during the wait.
        EXPECT_FLOAT_EQ(CoreX(), c.coreStart);
        scene.Advance(0.05f);
        EXPECT_FLOAT_EQ(picture->Node().LocalPosition().x, 0) << "both wait 0.1 s";
        scene.Advance(0.6f);
        // Must stop the test if the picture is already gone, because the next check reads its
        // position.
        ASSERT_TRUE(picture);
        // A product above zero means both numbers have the same sign, so one check serves both
        // directions.
        EXPECT_GT(picture->Node().LocalPosition().x * c.cloneEnd, 0) << "the picture leaves the other way";
        EXPECT_GT(CoreX() * c.coreStart, 0) << "the core is still coming in";
        // The three steps add up to 1.25 s, by which time the slide is over.
        scene.Advance(0.6f);
        EXPECT_FLOAT_EQ(CoreX(), 0);
        EXPECT_FALSE(picture) << "the picture is destroyed when the slide ends";
    }
}

// Stopping the slide at 0.3 s, long before its end, must still remove the picture; otherwise it
// would stay beside the live board.
TEST_F(PartSwitchPictureTest, KilledSlideStillDropsThePicture) {
    Platform::Ref<Platform::SceneObject> picture(M3FileUtils::CreateM3CoreClone());
    Platform::Sequence slide = M3FileUtils::DoAppearanceAnimation(picture.Get(), 1);
    scene.Advance(0.3f);
    slide.Kill();
    // One short step gives the removal time to take effect.
    scene.Advance(0.05f);
    EXPECT_FALSE(picture);
}

// Runs the whole switch from level files, with the second part named after the first plus "-1".
// LoadNextPart has to replace the live board and start the slide by itself.
TEST_F(PartSwitchPictureTest, SwitchingPartsSlidesThePictureOfTheOldPartOut) {
    Platform::ResourceStore::SetRoot(scene.temp.Path());
    auto settings = std::make_shared<Mirelock::Tools::StandaloneSettings>();
    settings->PuzzlesPersistentDataPath = scene.temp / "resources";
    scene.core->StandaloneSettings = settings;
    scene.temp.Put("resources/M3Puzzles/part-5.json", PlainLevel(4, 3, 9));
    scene.temp.Put("resources/M3Puzzles/part-5-1.json", PlainLevel(3, 3, 9));
    // Loads the first part again, this time from its file, so that the next part is looked up in
    // the same place.
    ASSERT_TRUE(M3FileUtils::LoadPuzzle("part-5"));

    M3FileUtils::LoadNextPart();
    EXPECT_EQ(scene.core->puzzleName, "part-5-1");
    // Found by name under the core's parent, since LoadNextPart is not asked for the picture here.
    Platform::Ref<Platform::SceneObject> picture(scene.m3->FindChild("Core(Clone)"));
    ASSERT_TRUE(picture) << "the old part stays on screen as a picture";
    // The picture shows the old 4 x 3 board while the live one has 3 x 3.
    EXPECT_EQ(scene.TokenCount(), 9);
    // Twelve tokens against nine: a picture taken after the new part was loaded would not have
    // more sprites than the live board.
    EXPECT_GT(Count(*picture, [](const Platform::SpriteView&) { return true; }),
              Count(*scene.coreObject, [](const Platform::SpriteView&) { return true; }));
    scene.Advance(1.3f);
    EXPECT_FALSE(picture);
    EXPECT_FLOAT_EQ(CoreX(), 0);
    // The root is static and points into this test's temporary folder, so it is cleared for the
    // tests that follow.
    Platform::ResourceStore::SetRoot({});
}

}  // namespace
}  // namespace CoreTest
