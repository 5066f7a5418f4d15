/*
 * Draws the parts of a card view from its save record and Stats: stars, tempering marks, level
 * number, stat rows and experience bar. Configure reads child paths from the template and Awake
 * turns them into references, after which an Init or Fill call supplies the data. The level label
 * also redraws itself on level-up events while enabled. The experience bar keeps a moving value
 * and a target, and Update brings the first to the second frame by frame.
 */
#include "game/meta/cards/CardDetailsParts.h"

#include <nlohmann/json.hpp>

#include "engine/goals_ui/SmallHelpers.h"
#include "game/shell/CardHandles.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/ui/TemplateRefs.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/TextLabel.h"
#include "platform/loop/Engine.h"
#include "platform/text/TextFormat.h"

namespace Mirelock::UI::CardUI {

using App::Json::VeskWeaponJson;

// ---------------------------------------------------------------- stars and marks

void StarItems::Init(const Stats& stats) {
    Clear();
    // The bound is inclusive, so the lowest rarity, value 0, still gets one star and value 2 gets
    // three.
    for (int i = 0; i <= static_cast<int>(stats.rarity); ++i) AddOne();
}

void TemperingHandler::SetIntegerValue(int n) {
    // Stored before the list is looked up, so IntegerValue is right even when there are no marks
    // to draw. Zero or a negative n leaves the list empty.
    integerValue = n;
    TemperItems* marks = items.Get();
    if (!marks) return;
    marks->Clear();
    for (int i = 0; i < n; ++i) marks->AddOne();
}

void TemperingHandler::Configure(const Platform::Json& description) {
    SceneComponent::Configure(description);
    _itemsPath = ReadText(description, "items", _itemsPath);
}

void TemperingHandler::Awake() {
    ResolveRef(items, Object(), _itemsPath);
    // A template that gives no usable path still works if a TemperItems exists among the children.
    if (!items) items = Platform::Ref<TemperItems>(Object().GetComponentInChildren<TemperItems>(true));
}

// ---------------------------------------------------------------- level label

void CardLevelLabelHandler::Init(const VeskWeaponJson& record) {
    // Looked up at the first Init, because Awake in this class resolves just the full mark. A
    // handler assigned earlier is kept.
    if (!temperingHandler)
        temperingHandler = Platform::Ref<TemperingHandler>(Object().GetComponentInChildren<TemperingHandler>(true));
    SetIntegerValue(record.level);
    if (TemperingHandler* marks = temperingHandler.Get()) marks->SetIntegerValue(record.tempering);
}

void CardLevelLabelHandler::SetMaxLevelMarkEnabled(bool on) {
    if (Platform::SceneObject* mark = maxLevelMark.Get()) mark->SetActive(on);
}

bool CardLevelLabelHandler::MaxLevelMarkShown() const {
    Platform::SceneObject* mark = maxLevelMark.Get();
    return mark && mark->ActiveSelf();
}

void CardLevelLabelHandler::SetVisible(bool on) {
    // The number's parent is switched, not the label alone, so whatever else stands under that
    // parent goes with it. The marks are reached only once temperingHandler is set, by Init or
    // from outside.
    if (textMesh)
        if (Platform::SceneObject* parent = textMesh->Object().Parent()) parent->SetActive(on);
    if (TemperingHandler* marks = temperingHandler.Get()) marks->Object().SetActive(on);
}

void CardLevelLabelHandler::Configure(const Platform::Json& description) {
    SimpleIntegerLabelHandler::Configure(description);
    _markPath = ReadText(description, "maxLevelMark", _markPath);
}

void CardLevelLabelHandler::Awake() {
    SimpleIntegerLabelHandler::Awake();
    if (!maxLevelMark) maxLevelMark = Platform::Ref<Platform::SceneObject>(ObjectAtPath(Object(), _markPath));
}

void CardLevelLabelHandler::OnEnable() {
    // The handler captures this, so OnDisable has to unsubscribe before the label goes away.
    // Level-ups that happen while it is disabled are missed, and the number stays old until the
    // next Init.
    _levelToken = Mirelock::Json::VeskSaveJson::WeaponLevelUpEvent.Subscribe(
        [this](const std::string& id, const std::shared_ptr<VeskWeaponJson>& record) { OnWeaponLevelUp(id, record); });
}

void CardLevelLabelHandler::OnDisable() {
    Mirelock::Json::VeskSaveJson::WeaponLevelUpEvent.Unsubscribe(_levelToken);
}

void CardLevelLabelHandler::OnWeaponLevelUp(const std::string& id, const std::shared_ptr<VeskWeaponJson>& record) {
    auto* holder = Object().GetComponent<CardUITemplateHolder>();
    // The event reaches each enabled label for whatever weapon levelled up, so the ids are
    // compared. A label whose object has no loaded card holder ignores it.
    if (!holder || !holder->template_ || !holder->weaponJson || holder->weaponJson->id != id || !record) return;
    Init(*record);
}

// ---------------------------------------------------------------- stat rows

void SkillItem::Init(const Stats& s, const Stat& st, const VeskWeaponJson& record, int plusLevel) {
    // Only the address is kept, so the Stats must outlive the row; the Stat itself is copied.
    stats = &s;
    stat = st;
    const std::string info = st.GetInfo();
    if (Platform::TextLabel* label = title.Get()) label->SetText(info);
    const int newValue = st.GetValueAtLevel(s.GetTotalLevel(record, plusLevel), s);
    const int oldValue = st.GetValueAtLevel(s.GetTotalLevel(record, 0), s);
    if (ResourcesUI::SimpleIntegerLabelHandler* label = value.Get()) {
        // With 40 now and 45 at the previewed level the row reads "45 (+5)"; with plusLevel 0 both
        // values agree. The empty postfix clears a gain left by an earlier Init. It is set before
        // the number because no refresh follows SetIntegerValue.
        label->postfix = newValue != oldValue ? " (" + Platform::FormatSigned(newValue - oldValue) + ")" : "";
        label->SetIntegerValue(newValue);
    }
}

int SkillItem::IntegerValue() const {
    return value ? value->IntegerValue() : 0;
}

std::string SkillItem::ValueText() const {
    return value ? value->Text() : std::string();
}

void SkillItem::SetIncreaseMark(bool on) {
    if (Platform::SceneObject* mark = increaseMark.Get()) mark->SetActive(on);
}

void SkillItem::SetDecreaseMark(bool on) {
    if (Platform::SceneObject* mark = decreaseMark.Get()) mark->SetActive(on);
}

void SkillItem::Configure(const Platform::Json& description) {
    ItemController::Configure(description);
    // The order here fixes the indices of _paths that Awake uses: 0 value, 1 title, 2 increase
    // mark, 3 decrease mark.
    const char* keys[] = {"value", "title", "increaseMark", "decreaseMark"};
    for (int i = 0; i < 4; ++i) _paths[i] = ReadText(description, keys[i], _paths[i]);
}

void SkillItem::Awake() {
    ResolveRef(value, Object(), _paths[0]);
    ResolveRef(title, Object(), _paths[1]);
    if (!increaseMark) increaseMark = Platform::Ref<Platform::SceneObject>(ObjectAtPath(Object(), _paths[2]));
    if (!decreaseMark) decreaseMark = Platform::Ref<Platform::SceneObject>(ObjectAtPath(Object(), _paths[3]));
    SetIncreaseMark(false);
    SetDecreaseMark(false);
}

void SkillItems::Fill(const Stats& stats, const VeskWeaponJson& record, int plusLevel) {
    // Rows are added to those already there, so the list has to be emptied before a refill or each
    // stat appears twice.
    for (const Stat& stat : stats.list)
        if (SkillItem* row = AddOne()) row->Init(stats, stat, record, plusLevel);
}

void SkillItems::ClearNow() {
    // Counted before Clear, which would make it zero in every case. Only a list that held no rows
    // has its node's children destroyed directly, which removes children the list does not know
    // of.
    const bool hadNoRows = Count() == 0;
    Clear([](SkillItem* row) { Platform::Engine::Instance().DestroyNow(&row->Object()); });
    if (hadNoRows) Platform::Engine::Instance().DestroyChildren(&Object(), true);
}

// ---------------------------------------------------------------- experience bar

void ProgressBarAnimator::InitExpBar(CardUITemplateHolder& holder) {
    templateHolder = Platform::Ref<CardUITemplateHolder>(&holder);
    // Both calculators have to exist before SetCurrentTarget, which otherwise stores the target
    // and returns without setting the speed. A card without a record starts at 0 experience.
    xpCalculator = std::make_unique<XPCalculator>(holder);
    finalXpCalculator = std::make_unique<XPCalculator>(holder);
    const int experience = holder.weaponJson ? holder.weaponJson->experience : 0;
    current = static_cast<float>(experience);
    SetCurrentTarget(experience);
    UpdateProgressBar();
}

void ProgressBarAnimator::SetCurrentTarget(int target) {
    currentTarget = target;
    if (!finalXpCalculator || !xpCalculator) return;
    finalXpCalculator->UpdateProgressBar(static_cast<float>(target));
    // With a cap of 200 the bar gains 200 experience a second, so a target 100 higher is reached
    // in half a second.
    speed = static_cast<float>(xpCalculator->GetMax(0));
}

void ProgressBarAnimator::UpdateProgressBar() {
    if (!xpCalculator) return;
    xpCalculator->UpdateProgressBar(current);
    if (auto* bar = progressBar.Get()) bar->SetValue(xpCalculator->ProgressBarValue());
    if (Platform::TextLabel* label = textLabel.Get()) label->SetText(xpCalculator->ProgressText());
}

float ProgressBarAnimator::BarValue() const {
    return xpCalculator ? xpCalculator->ProgressBarValue() : 0.0f;
}

std::string ProgressBarAnimator::Text() const {
    return xpCalculator ? xpCalculator->ProgressText() : std::string();
}

void ProgressBarAnimator::Update() {
    const float target = static_cast<float>(currentTarget);
    if (current == target || !xpCalculator) return;
    const float dt = Platform::FrameClock::DeltaTime();
    // The clamp lands exactly on the target, which is what lets the equality test above end the
    // motion. At speed 200 and a frame of 0.1 s, 90 goes to 100, not 110, for a target of 100;
    // downward, 100 goes to 60 for a target of 50, then to 50.
    if (current < target)
        current = std::min(current + speed * dt, target);
    else
        current = std::max(current - 2 * speed * dt, target);
    UpdateProgressBar();
}

void ProgressBarAnimator::Configure(const Platform::Json& description) {
    SceneComponent::Configure(description);
    _paths[0] = ReadText(description, "progressBar", _paths[0]);
    _paths[1] = ReadText(description, "textLabel", _paths[1]);
}

void ProgressBarAnimator::Awake() {
    ResolveRef(progressBar, Object(), _paths[0]);
    ResolveRef(textLabel, Object(), _paths[1]);
    // The bar's two sprites, as the loading view's bar has them.
    if (auto* bar = progressBar.Get()) {
        // These two paths are fixed, not read from the template: the bar needs a child "BG" that
        // itself has a child "FG".
        ResolveRef(bar->_background, bar->Object(), "BG");
        ResolveRef(bar->_foreground, bar->Object(), "BG/FG");
    }
}

}  // namespace Mirelock::UI::CardUI
