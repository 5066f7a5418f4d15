/*
 * Sets up the battlefield each time the match-3 core reports its puzzle loaded. LoadVeskScene then
 * runs the steps in order: clearing, the grid, the pools for arrows and trinkets, the waves, the
 * controls and the music. The pools are filled from what the save has equipped, with templates
 * from the cards node. A routine started last writes a summary of knights and trinkets to a
 * developer label.
 */
#include "game/battle/field/BattlefieldHandler.h"

#include "engine/core/M3Core.h"
#include "engine/core/M3Pool.h"
#include "engine/core/TokenColor.h"
#include "game/battle/field/VeskBoard.h"
#include "game/battle/launcher/VeskM3Launcher.h"
#include "game/battle/turn/VeskKnightsWaveHandler.h"
#include "game/battle/unit/VeskKnight.h"
#include "game/battle/weapon/VeskWeapon.h"
#include "game/shell/AudioManager.h"
#include "game/shell/Nodes.h"
#include "game/shell/Persistence.h"
#include "game/shell/VeskCardNode.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/VeskStoryNode.h"
#include "platform/core/Log.h"
#include "platform/draw/TextLabel.h"
#include "platform/random/EngineRandom.h"

namespace Mirelock::Battlefield::Board {

using Quorvane::Match3::TokenColor;

namespace {

constexpr float kDeveloperTextDelay = 0.01f;

// Looked up anew on each call, and null while there is no core or the core has no pool.
M3Pool* BoardPool() {
    M3Core* core = M3Core::Instance();
    return core ? core->Pool.Get() : nullptr;
}

}  // namespace

void BattlefieldHandler::OnEnable() {
    // The event is static and the handler captures this, so OnDisable must unsubscribe or the
    // event would call into an object that may be gone.
    _loadedToken = M3Core::PuzzleLoadedEvent.Subscribe([this] { LoadVeskScene(); });
}

void BattlefieldHandler::OnDisable() {
    M3Core::PuzzleLoadedEvent.Unsubscribe(_loadedToken);
}

void BattlefieldHandler::Start() {
    if (auto* story = App::Node::Nodes::Story()) story->CreateStoryObjIfAny();
}

void BattlefieldHandler::LoadVeskScene() {
    // Listeners clear first, so that what they drop belongs to the old battle and not to the one
    // loaded below.
    ClearEvent.Raise();
    if (VeskBoard* grid = board.Get()) grid->LoadGrid();
    FillArrowPools();
    FillTrinketPools();
    if (VeskKnightsWaveHandler* waves = knightsWaveHandler.Get()) waves->SetUp();
    if (VeskControlHandler* control = veskControlHandler.Get()) control->SetUp();
    PlayMusic();
    // The routine waits before it writes, so loading does not wait for the text.
    StartRoutine(WriteDeveloperText());
}

void BattlefieldHandler::FillArrowPools() {
    auto save = App::Json::Persistence::Save();
    auto* cards = App::Node::Nodes::Cards();
    M3Pool* pool = BoardPool();
    // The pool belongs to the core, so without a core, a save or the cards node no bins are made
    // and loading simply goes on.
    if (!save || !cards || !pool) return;
    for (TokenColor color :
         {TokenColor::Red, TokenColor::Green, TokenColor::Blue, TokenColor::Purple, TokenColor::Yellow}) {
        auto arrow = save->GetArrowJsonByTokenColor(color);
        // A colour with no arrow in the save, or with a name that has no template, gets no bin;
        // the other colours still get theirs.
        if (!arrow) continue;
        if (Platform::ObjectTemplate templ = cards->GetArrowTemplateByName(arrow->name))
            pool->AddRecycleBin(templ, kArrowPreload);
    }
}

void BattlefieldHandler::FillTrinketPools() {
    auto save = App::Json::Persistence::Save();
    auto* cards = App::Node::Nodes::Cards();
    M3Pool* pool = BoardPool();
    if (!save || !cards || !pool) return;
    // The shot of a one-projectile trinket gets its bin with the trinkets themselves.
    for (std::string_view shape : Json::VeskSaveJson::shapes) {
        auto trinket = save->GetTrinketJson(shape);
        // A shape without a trinket is skipped in the same way as a colour without an arrow.
        if (!trinket) continue;
        if (Platform::ObjectTemplate templ = cards->GetTrinketTemplateByName(trinket->name))
            pool->AddRecycleBin(templ, kTrinketPreload);
    }
}

void BattlefieldHandler::PlayMusic() {
    // Has to come before the draw below, since an empty list has no index to pick.
    if (music.empty()) return;
    const Platform::SoundClip& clip =
        music[static_cast<std::size_t>(Platform::Random::Range(0, static_cast<int>(music.size())))];
    if (auto* audio = App::Audio::AudioManager::Instance()) audio->PlayInBackground(0, clip, -1.0f);
}

Platform::FrameRoutine BattlefieldHandler::WriteDeveloperText() {
    co_await Platform::WaitSeconds(kDeveloperTextDelay);
    // The references are read after the wait, so a label or wave handler that went away in the
    // meantime ends the routine quietly.
    Platform::TextLabel* label = levelData.Get();
    const VeskKnightsWaveHandler* waves = knightsWaveHandler.Get();
    if (!label || !waves) co_return;
    std::string text = "Knights:\n\n";
    for (const auto& ref : waves->knights) {
        const Knight::VeskKnight* knight = ref.Get();
        // An entry's unit may be gone already; it is left out of the text.
        if (!knight) continue;
        text += knight->Object().Name() + " lvl " + std::to_string(knight->level) + "\n";
        // The weapon's level comes from its save record, or 1 without one; a knight without a
        // weapon gets only its own line.
        if (const auto* weapon = knight->weaponInst.Get())
            text += knight->weapon.Name() + " lvl " +
                    std::to_string(weapon->weaponJson ? weapon->weaponJson->level : 1) + "\n\n";
    }
    text += "\n\nTrinkets\n\n";
    // Without a save the trinket heading stays with nothing under it, and the knights are still
    // shown.
    if (auto save = App::Json::Persistence::Save())
        for (std::string_view shape : Json::VeskSaveJson::shapes)
            if (auto trinket = save->GetTrinketJson(shape))
                text += trinket->name + " lvl " + std::to_string(trinket->level) + "\n";
    label->SetText(text);
}

}  // namespace Mirelock::Battlefield::Board
