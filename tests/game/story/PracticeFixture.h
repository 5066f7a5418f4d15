// The battle guides' world for tests: a map-0 battle of the shipped levels and story rows on a save a test shapes,
// the moves the board offers played by swipes until something shows, and readers of the story's clouds and focus
// overlays.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "BattleTouchFixture.h"
#include "engine/core/M3Core.h"
#include "game/battle/turn/VeskPointsDistributor.h"
#include "game/shell/VeskText.h"
#include "game/shell/windows/FocusWindow.h"
#include "game/shell/windows/MessageWindow.h"
#include "platform/draw/TextLabel.h"

#ifdef MIRELOCK_TEST_PICTURES
#include "platform/sdl/DesktopBackend.h"
#include "platform/sdl/Screenshot.h"
#endif

namespace StoryTest {

using Mirelock::Json::VeskSaveJson;
using Mirelock::UI::FocusWindow;
using Mirelock::UI::MessageWindow;
using Platform::GridPoint;
using Platform::Vec3;

inline std::string StoryText(const std::string& key) {
    return Mirelock::App::Utils::VeskTextTab::Story()[key].value_or("<no text " + key + ">");
}

class PracticeTestBase : public BattleTouchTestBase {
protected:
    // The battle of map 0's level on the player's save after the intro, changed by `edit`.
    BattleTest::BattleScene& Battle(int level, const std::function<void(VeskSaveJson&)>& edit = {}) {
        auto save = Mirelock::App::Json::DevSaveFactory::Get(0, level);
        if (edit) edit(*save);
        battle = &LoadBattle(save);
        return *battle;
    }
    static void EquipArrow(VeskSaveJson& save, Quorvane::Match3::TokenColor color) {
        auto arrow = save.AddArrow("VeskArrow");
        save.arrowsMap.insert_or_assign(std::to_string(static_cast<int>(color) - 1), arrow->id);
    }
    static void EquipSpell(VeskSaveJson& save, const std::string& shape, const std::string& spell) {
        save.AddTrinket(spell);
        save.trinketMap.insert_or_assign(shape, std::optional<std::string>(save.trinkets.back()->id));
    }

    // Plays the moves the board offers, by swipes, until `done` holds between moves (false when it never did).
    bool PlayUntil(const std::function<bool()>& done, int maxMoves = 60) {
        for (int moves = 0; !done(); ++moves) {
            if (moves >= maxMoves || battle->Result() != BattleTest::BattleScene::Outcome::Playing) return false;
            if (!Engine().RunUntil([&] { return done() || battle->CanMove(); }, 60.0f)) return false;
            if (done()) break;
            const auto move = battle->FindMove();
            if (!move) return false;
            Swipe(move->first, move->second);
        }
        return true;
    }
    // Runs frames until the condition holds, at most `seconds`; notes whether a board shot flew meanwhile.
    bool RunUntil(const std::function<bool()>& done, float seconds = 30.0f) {
        return Engine().RunUntil(
            [&] {
                shotSeen = shotSeen || !battle->projectiles->activeBombs.empty();
                return done();
            },
            seconds);
    }

    // --- what the story shows -----------------------------------------------------------------------------
    // The story's open text cloud, none without one (a closing cloud still counts until it is gone).
    MessageWindow* Cloud() {
        for (auto* w : Engine().ActiveScene().FindObjectsOfType<MessageWindow>())
            if (w->Object().Name().rfind("StoryCloud", 0) == 0) return w;
        return nullptr;
    }
    std::string CloudText() {
        MessageWindow* w = Cloud();
        return w && w->messageTextMesh ? w->messageTextMesh->Text() : std::string();
    }
    // Taps the cloud away and runs until it has gone.
    bool CloseCloud() {
        if (!Cloud()) return false;
        Tap(Vec3(300, 300, 0));  // anywhere on the screen
        return Engine().RunUntil([this] { return Cloud() == nullptr; }, 5.0f);
    }
    FocusWindow* Focus() { return Engine().FindObjectOfType<FocusWindow>(); }
    std::string FocusText() {
        FocusWindow* focus = Focus();
        auto* label =
            focus && focus->cloudText ? focus->cloudText->GetComponentInChildren<Platform::TextLabel>(true) : nullptr;
        return label ? label->Text() : std::string();
    }
    static int Turn() { return Mirelock::Battlefield::PlayerNextTurnDispatcher::turnNumber; }

    // With MIRELOCK_STORY_PICTURES set to a folder, the screen as a PNG there (to look at by eye).
    void Picture([[maybe_unused]] const std::string& name) {
#ifdef MIRELOCK_TEST_PICTURES
        if (const char* dir = std::getenv("MIRELOCK_STORY_PICTURES")) {
            Platform::InstallDesktopImaging();
            Platform::SaveScreenshot(Engine(), std::string(dir) + "/" + name + ".png", 720, 1280);
        }
#endif
    }

    bool shotSeen = false;
};

}  // namespace StoryTest
