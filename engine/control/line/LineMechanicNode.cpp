/*
 * Applies the line mode's rule for popped tokens and holds the templates the mode builds from.
 * Once the template fields are filled, OnMechanicLoaded makes inactive copies of the heroes and
 * enemies, which can be queried and traced back to their templates. While enabled, the node turns
 * popped coloured tokens into damage, points and hero bonus progress, and keeps the Points goal in
 * step with the editor's setting. Its frame update scrolls the plasma texture.
 */
#include "engine/control/line/LineMechanicNode.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/control/line/EnemyController.h"
#include "engine/control/line/HeroController.h"
#include "engine/control/line/LineControl.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/M3Core.h"
#include "engine/core/NewPuzzleJson.h"
#include "engine/core/PopContext.h"
#include "engine/core/PuzzleTargetInst.h"
#include "engine/core/PuzzleValues.h"
#include "platform/core/Log.h"
#include "platform/draw/DrawMaterial.h"
#include "platform/json/Json.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3::Control {

// Looks up without inserting, unlike the non-const overload, which adds a zero entry for a colour
// it has not seen.
int LineMechanicNode::ColorBonusesBundle::operator[](TokenColor color) const {
    const auto it = _values.find(color);
    return it == _values.end() ? 0 : it->second;
}

// The names are kinds that TokenTemplate knows, so the spellings here and in its table must stay
// the same.
LineMechanicNode::LineMechanicNode()
    : _bombsByColor{{TokenColor::Blue, "LineConverterToken"},
                    {TokenColor::Green, "LineConverterToken"},
                    {TokenColor::Yellow, "HorLineBombToken"},
                    {TokenColor::Red, "HorLineBombToken"},
                    {TokenColor::Purple, "VertLineBombToken"}} {}

// Each row ties a name to the address of a member, and the slot used tells the kind: second for a
// single template, third for a list, last for a sound. The addresses point into this node, so the
// rows must not outlive it.
std::vector<NodeField> LineMechanicNode::Fields() {
    return {
        {"Plasma", &Plasma, nullptr, PoolIt{20}},
        {"HorLineBombToken", &HorLineBombToken, nullptr, PoolIt{}},
        {"VertLineBombToken", &VertLineBombToken, nullptr, PoolIt{}},
        {"XLineBombToken", &XLineBombToken, nullptr, PoolIt{}},
        {"CrossLineBombToken", &CrossLineBombToken, nullptr, PoolIt{}},
        {"AreaLineBombToken", &AreaLineBombToken, nullptr, PoolIt{}},
        {"LineConverterToken", &LineConverterToken, nullptr, PoolIt{}},
        {"Selection", &Selection, nullptr, PoolIt{20}},
        {"BigBombToken", &BigBombToken, nullptr, PoolIt{}},
        {"CoinsBarrelToken", &CoinsBarrelToken, nullptr, PoolIt{}},
        {"CrystalTreasureToken", &CrystalTreasureToken, nullptr, PoolIt{}},
        {"Whoosh", nullptr, nullptr, std::nullopt, &Whoosh},
        {"Heroes", nullptr, &Heroes, std::nullopt},
        {"Enemies", nullptr, &Enemies, std::nullopt},
        {"EmptyHeroController", &EmptyHeroController, nullptr, std::nullopt},
        {"EnemyTargetIcon", &EnemyTargetIcon, nullptr, std::nullopt},
        {"PointsTargetIcon", &PointsTargetIcon, nullptr, std::nullopt},
        {"AddBonusSound", nullptr, nullptr, std::nullopt, &AddBonusSound},
    };
}

void LineMechanicNode::Configure(const Platform::Json& description) {
    AbstractMechanicBehaviour::Configure(description);
    // Without a string here no material is made, and UpdatePlasmaOffset does nothing while there
    // is none.
    if (description.contains("PlasmaMaterial") && description["PlasmaMaterial"].is_string())
        PlasmaMaterial = Platform::DrawMaterial::Create(description["PlasmaMaterial"].get<std::string>());
}

void LineMechanicNode::OnMechanicLoaded() {
    MechanicNode<LineMechanicNode>::OnMechanicLoaded();
    BuildPrototypes();
}

void LineMechanicNode::BuildPrototypes() {
    // The holder doubles as the "already built" mark, so a repeated load adds no second set of
    // copies. Without an engine nothing is built and the rosters stay empty.
    if (_prototypes || !Platform::Engine::Exists()) return;
    auto& engine = Platform::Engine::Instance();
    // Under an inactive holder the copies neither wake nor listen: they only answer for their templates.
    _prototypes = engine.CreateObject("Prototypes", &Object());
    // Must come before the first Instantiate below, so that the copies are created under an
    // inactive parent.
    _prototypes->SetActive(false);
    // Builds one copy and remembers the template it answers for; none (and an error) when the template lacks T.
    const auto build = [&]<class T>(const Platform::ObjectTemplate& templ, T*) -> T* {
        Platform::SceneObject* object = templ ? engine.Instantiate(templ, _prototypes) : nullptr;
        T* unit = object ? object->GetComponent<T>() : nullptr;
        if (!unit) {
            // An empty template is passed over silently; only a filled one that yields no T is
            // reported.
            if (templ) Platform::Log::Error("LineMechanicNode: the template " + templ.Name() + " has no " +
                                            std::string(T::StaticType().name));
            return nullptr;
        }
        // The copy's address is the key that TemplateOf searches for later.
        _templatesOf.emplace_back(unit, templ);
        return unit;
    };
    // The null pointer argument only tells the lambda which T to use. A failed template leaves no
    // gap, so an index into _heroPrototypes need not match the index in Heroes.
    for (const Platform::ObjectTemplate& templ : Heroes)
        if (HeroController* hero = build(templ, static_cast<HeroController*>(nullptr))) _heroPrototypes.push_back(hero);
    for (const Platform::ObjectTemplate& templ : Enemies)
        if (EnemyController* enemy = build(templ, static_cast<EnemyController*>(nullptr)))
            _enemyPrototypes.push_back(enemy);
    // Kept out of _heroPrototypes, so a walk over the roster does not meet it, though TemplateOf
    // still finds its template.
    _emptyHero = build(EmptyHeroController, static_cast<HeroController*>(nullptr));
}

Platform::ObjectTemplate LineMechanicNode::TokenTemplate(const std::string& kind) const {
    const std::pair<const char*, const Platform::ObjectTemplate*> kinds[] = {
        {"HorLineBombToken", &HorLineBombToken},
        {"VertLineBombToken", &VertLineBombToken},
        {"XLineBombToken", &XLineBombToken},
        {"CrossLineBombToken", &CrossLineBombToken},
        {"LineConverterToken", &LineConverterToken},
        {"AreaLineBombToken", &AreaLineBombToken},
        {"BigBombToken", &BigBombToken},
        {"CoinsBarrelToken", &CoinsBarrelToken},
        {"CrystalTreasureToken", &CrystalTreasureToken},
    };
    // Compares the text exactly, case included; the table holds pointers, so only the matching
    // template is copied.
    for (const auto& [name, templ] : kinds)
        if (kind == name) return *templ;
    return {};
}

Platform::ObjectTemplate LineMechanicNode::TemplateOf(const Platform::SceneComponent* prototype) const {
    for (const auto& [built, templ] : _templatesOf)
        if (built == prototype) return templ;
    return {};
}

const EnemyController* LineMechanicNode::GetEnemyTemplateByName(const std::string& name) const {
    for (const EnemyController* enemy : _enemyPrototypes)
        if (enemy->Type().name == name) return enemy;
    return nullptr;
}

// ---- the per-token rule ----------------------------------------------------------------------------------------

int LineMechanicNode::TokenDamage(float multiplier, int atk, bool byBlast) {
    // Truncation comes before doubling: a multiplier of 1.5 with an attack of 5 gives 7.5, cut to
    // 7, and a blast makes that 14, not 15.
    int dmg = static_cast<int>(multiplier * static_cast<float>(atk));
    if (byBlast) dmg = static_cast<int>(2.0f * static_cast<float>(dmg));
    return dmg;
}

void LineMechanicNode::OnColorTokenPopped(AbstractToken* token) {
    if (!token) return;
    const std::shared_ptr<PopContext>& ctx = token->GetPopContext();
    const bool byBlast = ctx && ctx->host;
    if (byBlast)
        Platform::Log::Info("HERE: " + token->Point.ToString() + " host: " + std::string(ctx->host->TypeName()) + " " +
                            ctx->host->Point.ToString());
    // A token popped without a context deals 0, yet it still advances the hero's bonus below.
    const int dmg = ctx ? TokenDamage(ctx->multiplier, ctx->atk, byBlast) : 0;
    M3Core* core = M3Core::Instance();
    if (core && core->PuzzleValues()) core->PuzzleValues()->IncTarget(PuzzleTargetType::Points, TokenColor::All, dmg);
    LineControl* line = LineControl::Instance();
    if (line) line->DamageEnemy(dmg);
    IncBonusProgress(token);
}

void LineMechanicNode::IncBonusProgress(AbstractToken* token) {
    LineControl* line = LineControl::Instance();
    if (!line || !token) return;
    HeroController* hero = line->GetHeroByColor(token->Color());
    // A colour without a hero, or a hero without a Bonus, makes no progress.
    if (hero && hero->Bonus) hero->IncBonusPorgress();
}

// ---- the editor's Points setting -------------------------------------------------------------------------------

void LineMechanicNode::OnChange(const std::string& key, const std::shared_ptr<JsonMechanic>& mechanic) {
    if (key != "Points" || !mechanic) return;
    M3Core* core = M3Core::Instance();
    LineControl* line = LineControl::Instance();
    if (!core || !line) return;
    const int* stored = mechanic->Values.get("amount");
    // A setting without a stored amount counts as 0, which removes the goal below.
    const int amount = stored ? *stored : 0;
    PuzzleTargetInst* goal = line->FindPointsTarget();
    if (goal) {
        goal->amount = amount;
    } else {
        core->targets.push_back(PuzzleTargetInst::NewByType(PuzzleTargetType::Points, amount));
        // Points at the goal itself, which the list holds by shared pointer, so later growth of
        // the list does not move it.
        goal = core->targets.back().get();
    }
    // Also drops a goal added just above, so a setting of 0 ends with no Points goal. The raw
    // pointer must not be used after this.
    if (amount <= 0)
        std::erase_if(core->targets, [goal](const std::shared_ptr<PuzzleTargetInst>& t) { return t.get() == goal; });
    core->SetTargetsText();
    M3Core::MarkEditorDirty();
    if (amount > 0 && AmountDialog) {
        // The dialog may answer much later. A weak reference does not keep the setting alive, and
        // the node is looked up again at that time, so an answer that comes after either is gone
        // is dropped.
        std::weak_ptr<JsonMechanic> setting = mechanic;
        AmountDialog(std::to_string(amount), [setting](const std::string& text) {
            if (auto* node = LineMechanicNode::Instance())
                if (auto live = setting.lock()) node->OnAmountEntered(text, *live);
        });
    }
}

void LineMechanicNode::OnAmountEntered(const std::string& text, JsonMechanic& setting) {
    int amount = 0;
    try {
        // std::stoi throws when the text does not start with a number or the number does not fit
        // an int; the return below then leaves setting and goal untouched. Text after a leading
        // number is ignored, so "12 points" reads as 12.
        amount = std::stoi(text);
    } catch (const std::exception&) {
        Platform::Log::Warning("Points: \"" + text + "\" is not a number");
        return;
    }
    setting.Values["amount"] = amount;
    LineControl* line = LineControl::Instance();
    // Updates an existing goal only; adding and removing goals is left to OnChange.
    if (PuzzleTargetInst* goal = line ? line->FindPointsTarget() : nullptr) goal->amount = amount;
    if (M3Core* core = M3Core::Instance()) core->SetTargetsText();
    M3Core::OnMechanicListChanged();
    M3Core::MarkEditorDirty();
}

// ---- life cycle ------------------------------------------------------------------------------------------------

void LineMechanicNode::OnEnable() {
    _poppedToken = M3Core::ColorTokenPoppedEvent.Subscribe([this](AbstractToken* token) { OnColorTokenPopped(token); });
    _moveToken = M3Core::MoveCompletedEvent.Subscribe([this](const std::string& source) { OnMoveComplete(source); });
    if (M3Core* core = M3Core::Instance()) {
        // The change event belongs to one core, unlike the two static events above, so that core
        // is remembered for OnDisable. If there is no core yet, setting changes are not heard
        // until the node is enabled again.
        _changeSource = Platform::Ref<M3Core>(core);
        _changeToken = core->MechanicChangedEvent.Subscribe(
            [this](const std::string& key, std::shared_ptr<JsonMechanic> mechanic) { OnChange(key, mechanic); });
    }
}

void LineMechanicNode::OnDisable() {
    M3Core::ColorTokenPoppedEvent.Unsubscribe(_poppedToken);
    M3Core::MoveCompletedEvent.Unsubscribe(_moveToken);
    // Asks the remembered core rather than the current instance, since the token was issued by
    // that core's event; if it is gone, there is nothing to leave.
    if (M3Core* core = _changeSource.Get()) core->MechanicChangedEvent.Unsubscribe(_changeToken);
    _changeSource = {};
    _poppedToken = _moveToken = _changeToken = 0;
}

void LineMechanicNode::Update() {
    UpdatePlasmaOffset(Platform::FrameClock::DeltaTime());
}

void LineMechanicNode::UpdatePlasmaOffset(float deltaTime) {
    if (!PlasmaMaterial) return;
    Platform::Vec2 offset = PlasmaMaterial->MainTextureOffset();
    // Wrapping at 1 keeps the offset small, so float precision does not fade over a long session.
    // At 0.5 per second a full turn takes two seconds; for example, 0.9 plus a 0.4 second step
    // gives 1.1, which wraps to 0.1.
    offset.y = std::fmod(offset.y + deltaTime * PlasmaScrollSpeed, 1.0f);
    PlasmaMaterial->SetMainTextureOffset(offset);
}

}  // namespace Quorvane::Match3::Control
