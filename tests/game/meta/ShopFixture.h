// The menu world for the shop's tests: the menu fixture with the meta types, a seeded generator, the save as
// written on disk, the player's gems set outright, and the shop page reached by a tap on its bottom button.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/meta/MetaComponents.h"
#include "game/meta/chests/OpenChestView.h"
#include "game/meta/shop/ShopPage.h"
#include "game/shell/FileUtils.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/menu/BottomMenu.h"
#include "platform/random/EngineRandom.h"
#include "tests/game/shell/MenuFixture.h"

namespace MetaTest {

class ShopTestBase : public ShellTest::MenuTestBase {
protected:
    void SetUp() override {
        MenuTestBase::SetUp();
        Mirelock::UI::RegisterMetaComponentTypes();
        Platform::EngineRandom::Global().Seed(17);
    }

    // Frames of 1/60 s for `seconds` (the menu fixture's Frames counts frames).
    void Seconds(float seconds) { Engine().Advance(seconds); }
    // The save as written on disk.
    static nlohmann::json Written() {
        auto text = Mirelock::App::Utils::FileUtils::ReadPersistent(Mirelock::App::Json::Persistence::SaveFile);
        return text ? nlohmann::json::parse(*text) : nlohmann::json();
    }
    // Whether the file holds everything the in-memory save has.
    static bool AllWritten() {
        const nlohmann::json before = Written();
        Mirelock::App::Json::Persistence::Commit();
        return Written() == before;
    }
    static std::size_t Cards(const nlohmann::json& w) {
        return w["weapons"].size() + w["arrows"].size() + w["trinkets"].size();
    }
    void SetGems(int n) {
        auto save = Save();
        save->Spend(Mirelock::Json::Supplies::CrystalShards, save->ValueOf(Mirelock::Json::Supplies::CrystalShards));
        save->Add(Mirelock::Json::Supplies::CrystalShards, n);
        Mirelock::App::Json::Persistence::Commit();
    }
    std::vector<Mirelock::UI::Chests::OpenChestView*> Views() {
        return Engine().ActiveScene().FindObjectsOfType<Mirelock::UI::Chests::OpenChestView>();
    }
    // The menu, then the shop page by a tap on the first bottom button.
    void OpenShop() {
        OpenMenu();
        auto buttons = Engine().FindObjectOfType<Mirelock::UI::BottomMenuButtonsHandler>()->items->Items();
        ASSERT_FALSE(buttons.empty());
        Tap(buttons[0]->Node().Position() + Platform::Vec3(100, 0, 0));
        Settle();
        ASSERT_EQ(area->CurrentPage(), 0);
        shop = Engine().FindObjectOfType<Mirelock::UI::Shop::UIWizardShop>();
        ASSERT_NE(shop, nullptr);
        Frames(2);  // the rows start
    }
    // The first component T under the shop's rows.
    template <class T>
    T* InShop() {
        return shop->Object().GetComponentInChildren<T>();
    }

    Mirelock::UI::Shop::UIWizardShop* shop = nullptr;
};

}  // namespace MetaTest
