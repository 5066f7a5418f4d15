/*
 * Plays the sequence that follows a level-up or a tempering. An opening call loads the card handle
 * and filter, builds the portrait, then starts a routine that sends copies of a hidden projectile
 * template along their waypoints, one per interval. A landing projectile punches the view's root
 * and destroys itself. Once the last flight has had time to finish, the shared final part runs the
 * caller's callback, shows the claim button and floats the new level as text. Claiming fades the
 * view out and destroys it.
 */
#include "game/meta/cards/LevelUpAnimation.h"

#include <nlohmann/json.hpp>

#include "game/meta/cards/CommonUIDetailsView.h"
#include "game/meta/cards/InventoryGrid.h"
#include "game/meta/cards/LevelUpWindow.h"
#include "game/shell/AudioManager.h"
#include "game/shell/CardHandles.h"
#include "game/shell/GameNodeFields.h"
#include "game/shell/Nodes.h"
#include "game/shell/TextUtils.h"
#include "game/shell/VeskText.h"
#include "game/shell/ui/SceneUtils.h"
#include "game/shell/ui/TemplateRefs.h"
#include "game/shell/ui/TouchHelpers.h"
#include "game/shell/windows/AbstractMessageWindow.h"
#include "game/shell/windows/MessageWindow.h"
#include "game/shell/windows/Windows.h"
#include "game/shell/windows/WindowsNode.h"
#include "platform/core/Log.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/text/TextFormat.h"
#include "platform/tween/Tweens.h"

namespace Mirelock::UI::Window::LevelUp {

namespace {

// A key without a text comes back as itself, so the caller always has something to format.
std::string WindowsText(const std::string& key) {
    return App::Utils::VeskText::Get(App::Utils::VeskText::Windows, key).value_or(key);
}

App::Audio::AudioManager* Audio() {
    return App::Audio::AudioManager::Instance();
}

}  // namespace

// ---------------------------------------------------------------- flying item

void LevelUpAnimProjectile::Clear() {
    // Used twice in a projectile's life: on a fresh copy, to drop the picture inherited from the
    // template, and on landing.
    Platform::Engine::Instance().DestroyChildren(&Object(), true);
}

void LevelUpAnimProjectile::DestroyThis() {
    Platform::Engine::Instance().Destroy(&Object());
}

bool LevelUpAnimProjectile::IsFlying() const {
    return flight.IsActive();
}

// Activation is what starts the flight, so everything the projectile carries must be in place
// before its object is switched on. Without waypoints no flight starts, and a flight already
// running is not doubled.
void LevelUpAnimProjectile::OnEnable() {
    if (waypoints.empty() || flight.IsActive()) return;
    flight = Platform::DOLocalPath(Node(), waypoints, duration, Platform::PathType::CatmullRom)
                 .SetLink(this)
                 .OnComplete([this] { OnLanded(); });
}

void LevelUpAnimProjectile::OnDisable() {
    flight.Kill();
}

// The view is reached through a reference that may be empty by now, hence the check. Destroying
// the object comes last because the earlier steps still use it.
void LevelUpAnimProjectile::OnLanded() {
    if (LevelUpAnimView* target = view.Get()) target->ShakeIt();
    Clear();
    DestroyThis();
}

// A copy takes over the path and the duration, but neither the running flight nor the view;
// EmitItem sets the view afterwards.
std::unique_ptr<Platform::SceneComponent> LevelUpAnimProjectile::CloneComponent() const {
    auto copy = std::make_unique<LevelUpAnimProjectile>();
    copy->waypoints = waypoints;
    copy->duration = duration;
    return copy;
}

void LevelUpAnimProjectile::Configure(const Platform::Json& d) {
    SceneComponent::Configure(d);
    duration = ReadNumber(d, "duration", duration);
    // A given array replaces the whole path, while a missing key keeps the present one. Points
    // with fewer than two numbers are skipped and a missing third is 0: [[1, 2], [5], [3, 4, 6]]
    // gives (1, 2, 0) and (3, 4, 6).
    if (auto it = d.find("waypoints"); it != d.end() && it->is_array()) {
        waypoints.clear();
        for (const auto& p : *it)
            if (p.is_array() && p.size() >= 2)
                waypoints.push_back({p[0].get<float>(), p[1].get<float>(), p.size() > 2 ? p[2].get<float>() : 0.0f});
    }
}

// ---------------------------------------------------------------- the view

LevelUpAnimView* LevelUpAnimView::Create() {
    // Null when there is no windows node, so callers must check before chaining.
    auto* node = App::Node::Nodes::Windows();
    return node ? Windows::OpenTemplate<LevelUpAnimView>(node->levelUpAnimView, "level-up animation") : nullptr;
}

// FinalPart reads the callback after the last flight, so setting it right after opening is still
// in time.
LevelUpAnimView* LevelUpAnimView::SetCallback(std::function<void()> action) {
    callback = std::move(action);
    return this;
}

// The projectile's own duration wins over the view's field, so that the wait in FinalPart matches
// the real flight.
float LevelUpAnimView::FlightDuration() const {
    const LevelUpAnimProjectile* projectile = projectileTemplate.Get();
    return projectile ? projectile->duration : flightDuration;
}

// Needs templateHolder and filter already set, since the portrait is built from both; the two
// opening methods call it after loading them.
void LevelUpAnimView::CommonInit() {
    if (Platform::SpriteDrawer* shade = bg.Get()) {
        // The shade's material alpha from 0 to 1; its own colour keeps its depth.
        AbstractMessageWindow::FadeImmediately(shade->Object());
        StartRoutine(AbstractMessageWindow::FadeRenderer(Platform::Ref<Platform::DrawComponent>(shade), 0.05f, 1.0f));
    }
    // The button stays hidden until FinalPart has run the callback, so the view can't be claimed
    // through it halfway.
    if (Platform::SceneObject* claim = button.Get()) {
        claim->SetActive(false);
        if (auto* handler = claim->GetComponent<DynamicButtonHandler>()) handler->clickAction = [this] { Claim(); };
    }
    if (Platform::SceneObject* shine = shining.Get()) shine->SetActive(false);
    if (Inventory::UIInventoryWizard* portrait = portraitWizard.Get(); portrait && templateHolder)
        portrait->InsertPortraitItem(*templateHolder, filter);
    // The loop runs on the music channel until OnDisable stops it.
    if (levelUpLoopSound.IsValid())
        if (auto* audio = Audio()) audio->PlayInBackground(kMusicChannel, levelUpLoopSound, 1.0f);
}

LevelUpAnimView* LevelUpAnimView::Open(LevelUpWindow& window) {
    levelUpWindow = Platform::Ref<LevelUpWindow>(&window);
    if (!templateHolder)
        templateHolder =
            Platform::Ref<CardUI::CardUITemplateHolder>(Object().AddComponent<CardUI::CardUITemplateHolder>());
    templateHolder->Load(window.templateHolder.Get());
    filter = window.filter;
    CommonInit();
    // The names are gathered now and handed over by value, so the routine doesn't depend on the
    // window's selection while it runs. An id without a record adds no name and so no flight.
    std::vector<std::string> names;
    for (const auto& [id, selected] : window.trinketIds)
        if (auto record = window.GetEntityJson(id)) names.push_back(record->name);
    StartRoutine(LevelUpRoutine(std::move(names), window.filter));
    return this;
}

// The tempering counterpart of Open: the flying items are the supply paid, one per unit of the
// price. Without a details view the filter keeps its current value.
LevelUpAnimView* LevelUpAnimView::OpenTemperUp(WeaponUITemperButtonHandler& handler) {
    temperButtonHandler = Platform::Ref<WeaponUITemperButtonHandler>(&handler);
    if (!templateHolder)
        templateHolder =
            Platform::Ref<CardUI::CardUITemplateHolder>(Object().AddComponent<CardUI::CardUITemplateHolder>());
    templateHolder->Load(handler.templateHolder.Get());
    if (CardUI::CommonUIDetailsView* details = handler.detailsView.Get()) filter = details->cardType;
    CommonInit();
    // The enum's name doubles as the supply name by which TemperRoutine finds the picture.
    const WeaponUI::SupplyPrice price = handler.Price();
    StartRoutine(TemperRoutine(price.amount, std::string(Platform::EnumName(price.supplyType))));
    return this;
}

// Makes a projectile ready to be filled but doesn't start it; Launch does that. Null when there is
// no template or the copy lacks the component.
LevelUpAnimProjectile* LevelUpAnimView::EmitItem() {
    if (emitItemSound.IsValid())
        if (auto* audio = Audio()) audio->PlayOneShot(&emitItemSound, 1.0f, kEmitInterval);
    const LevelUpAnimProjectile* model = projectileTemplate.Get();
    if (!model) return nullptr;
    Platform::SceneObject* copy = Platform::Engine::Instance().InstantiateCopy(model->Object(), &Object());
    // The copy hangs under the view, whatever the template's parent is, so the template's position
    // is carried over explicitly.
    copy->Node().SetPosition(model->Object().Node().Position());
    auto* projectile = copy->GetComponent<LevelUpAnimProjectile>();
    if (projectile) {
        projectile->Clear();
        projectile->view = Platform::Ref<LevelUpAnimView>(this);
    }
    ++emitted;
    return projectile;
}

// With no source the projectile still flies, just without a picture, and still shakes the view on
// landing.
void LevelUpAnimView::Launch(const Platform::SceneObject* source) {
    LevelUpAnimProjectile* projectile = EmitItem();
    if (!projectile) return;
    if (source) {
        Platform::SceneObject* picture = Platform::Engine::Instance().InstantiateCopy(*source, &projectile->Object());
        picture->SetActive(true);
        AdjustWeaponSprite(*picture);
        ResetWeaponSpriteScale(*picture);
        // The copied card is a mere picture here, so its game scripts are taken off.
        SceneObjectUtils::StripAllGameScripts(*picture);
    }
    Platform::Vec3 at = projectile->Node().LocalPosition();
    projectile->Node().SetLocalPosition({at.x, at.y, -1});
    // Must stay last: switching the object on runs OnEnable, which starts the flight from the
    // position set above.
    projectile->Object().SetActive(true);
}

// Centres the first drawable and its parent and removes their rotation, keeping each one's depth:
// a sprite at (3, 2, 5) ends at (0, 0, 5). The passed object itself is skipped.
void LevelUpAnimView::AdjustWeaponSprite(Platform::SceneObject& object) {
    auto* sprite = object.GetComponentInChildren<Platform::DrawComponent>(true);
    if (!sprite) return;
    Platform::SceneObject& first = sprite->Object();
    for (Platform::SceneObject* node : {&first, first.Parent()}) {
        if (!node || node == &object) continue;
        node->Node().SetLocalPosition({0, 0, node->Node().LocalPosition().z});
        node->Node().SetRotationZ(0);
    }
}

// Resets the sprite's own scale alone; scales of the nodes above it still apply.
void LevelUpAnimView::ResetWeaponSpriteScale(Platform::SceneObject& object) {
    if (auto* sprite = object.GetComponentInChildren<Platform::DrawComponent>(true))
        sprite->Node().SetLocalScale({1, 1, 1});
}

void LevelUpAnimView::ShakeIt() {
    if (Platform::SceneObject* target = root.Get())
        Platform::DOPunchScale(target->Node(), {0.1f, 0.1f, 0}, 0.15f, 0, 1.05f).SetLink(this);
}

// The names are taken by value because the routine outlives the call that starts it; a reference
// would dangle at the first wait. An empty list goes straight to FinalPart.
Platform::FrameRoutine LevelUpAnimView::LevelUpRoutine(std::vector<std::string> names, Filter family) {
    CardUI::VeskCardNode* cards = App::Node::Nodes::Cards();
    for (const std::string& name : names) {
        // The wait comes before each launch, so three names leave after about one, two and three
        // intervals, and the last lands one flight duration later.
        co_await Platform::WaitSeconds(kEmitInterval);
        Platform::SceneObject* source = cards ? cards->GetEntityByName(name, family) : nullptr;
        if (!source && cards) source = cards->GetInventoryItemByName(name);  // Meat and other supplies
        Launch(source);
    }
    co_await FinalPart("level_n");
}

// Launches the same supply picture once per item. A count of 0 launches nothing, yet the final
// part still runs.
Platform::FrameRoutine LevelUpAnimView::TemperRoutine(int items, std::string supply) {
    CardUI::VeskCardNode* cards = App::Node::Nodes::Cards();
    for (int i = 0; i < items; ++i) {
        co_await Platform::WaitSeconds(kEmitInterval);
        Launch(cards ? cards->GetInventoryItemByName(supply) : nullptr);
    }
    co_await FinalPart("temper_level_n");
}

Platform::FrameRoutine LevelUpAnimView::FinalPart(std::string key) {
    // Counted from the last launch, so the change is applied about when the last item lands.
    co_await Platform::WaitSeconds(FlightDuration());
    if (Platform::SceneObject* shine = shining.Get()) shine->SetActive(true);
    // Runs a copy of the callback, so it survives even if the member is replaced during the call.
    // It must come before the level is read below.
    if (auto action = callback) action();
    applied = true;
    if (Platform::SceneObject* claim = button.Get()) claim->SetActive(true);
    // Evaluated after the change: a tempered card is back at level 1, so it reads level + 1 = 2.
    int level = 0;
    if (LevelUpWindow* window = levelUpWindow.Get())
        level = window->templateHolder->weaponJson->level;
    else if (WeaponUITemperButtonHandler* temper = temperButtonHandler.Get())
        level = temper->templateHolder->weaponJson->level + 1;
    // Upper-casing follows formatting, so it covers the inserted values too. If "level_n" has no
    // text, the key itself is used and the result is "LEVEL_N!".
    finalText = Platform::ToUpperUtf8(Platform::FormatArgs(WindowsText(key), level)) + "!";
    App::Utils::TextUtils::ShowFloatingText(finalText);
    if (completeSound.IsValid())
        if (auto* audio = Audio()) audio->PlayOneShot(completeSound, 1.0f);
}

// The flag makes a second tap during the fade harmless. For a level-up, the window underneath is
// closed at once, so the fading view uncovers what lies behind it.
void LevelUpAnimView::Claim() {
    if (_claimed) return;
    _claimed = true;
    if (LevelUpWindow* window = levelUpWindow.Get())
        if (MessageWindow* frame = window->messageWindow.Get()) frame->CloseImmediate();
    AbstractMessageWindow::FadeTransform(*this, 0.45f, 0, false);
    StartRoutine(ClaimRoutine());
}

Platform::FrameRoutine LevelUpAnimView::ClaimRoutine() {
    // The same 0.45 as the fade in Claim; change both together, or the view vanishes early or
    // lingers after fading.
    co_await Platform::WaitSeconds(0.45f);
    Platform::Engine::Instance().Destroy(&Object());
}

void LevelUpAnimView::OnBackgroundTouch() {
    Platform::Log::Info("make it faster");
}

void LevelUpAnimView::Configure(const Platform::Json& d) {
    SceneComponent::Configure(d);
    // The order is a contract with Awake, which reads _paths by index: 0 is "bg", 5 is
    // "projectileTemplate". A new key needs the array, the loop bound and Awake changed together.
    const char* keys[] = {"bg", "button", "root", "shining", "portraitWizard", "projectileTemplate"};
    for (int i = 0; i < 6; ++i) _paths[i] = ReadText(d, keys[i], _paths[i]);
    flightDuration = ReadNumber(d, "flightDuration", flightDuration);
    using App::Node::NodeFields::ReadSound;
    ReadSound(d, "levelUpLoopSound", levelUpLoopSound);
    ReadSound(d, "emitItemSound", emitItemSound);
    ReadSound(d, "completeSound", completeSound);
}

void LevelUpAnimView::Awake() {
    const Platform::SceneObject& self = Object();
    ResolveRef(bg, self, _paths[0]);
    // The touch item sits on the shade's object, so bg has to be resolved first.
    if (Platform::SpriteDrawer* shade = bg.Get())
        bgUIItem = Platform::Ref<Platform::TouchItem>(shade->Object().GetComponent<Platform::TouchItem>());
    // References that are already set are kept; the path is a fallback.
    if (!button) button = Platform::Ref<Platform::SceneObject>(ObjectAtPath(self, _paths[1]));
    if (!root) root = Platform::Ref<Platform::SceneObject>(ObjectAtPath(self, _paths[2]));
    if (!shining) shining = Platform::Ref<Platform::SceneObject>(ObjectAtPath(self, _paths[3]));
    ResolveRef(portraitWizard, self, _paths[4]);
    ResolveRef(projectileTemplate, self, _paths[5]);
    // An active template would start its own flight in OnEnable and destroy itself on landing,
    // leaving nothing to copy.
    if (LevelUpAnimProjectile* model = projectileTemplate.Get()) model->Object().SetActive(false);
    // A handle already on the object is reused; otherwise the opening methods add one.
    if (!templateHolder)
        templateHolder = Platform::Ref<CardUI::CardUITemplateHolder>(self.GetComponent<CardUI::CardUITemplateHolder>());
}

// The subscription captures this view, so the token is kept for OnDisable to remove it.
void LevelUpAnimView::OnEnable() {
    if (Platform::TouchItem* item = bgUIItem.Get()) _bgToken = item->OnPress.Subscribe([this] { OnBackgroundTouch(); });
}

void LevelUpAnimView::OnDisable() {
    if (Platform::TouchItem* item = bgUIItem.Get()) item->OnPress.Unsubscribe(_bgToken);
    if (auto* audio = Audio()) audio->SmoothStop(kMusicChannel);
}

}  // namespace Mirelock::UI::Window::LevelUp
