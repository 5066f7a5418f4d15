// The line mode's feature node: the mode's piece, ray and marker templates, the hero and enemy rosters, and the
// per-token rule of the mode (each popped coloured token damages the current enemy, adds to the Points counter
// and advances its hero's bonus). A scene singleton loaded from "M3LineMechanics/LineMechanicNode" on first use.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MechanicNode.h"
#include "engine/core/TokenColor.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

class M3Core;

namespace Platform {
class DrawMaterial;
}

namespace Quorvane::Match3 {
class AbstractToken;
class JsonMechanic;
}  // namespace Quorvane::Match3

namespace Quorvane::Match3::Control {

class EnemyController;
class HeroController;

class LineMechanicNode : public MechanicNode<LineMechanicNode> {
    PLATFORM_TYPE(LineMechanicNode, AbstractMechanicBehaviour, "Quorvane.Match3.Control.LineMechanicNode")

public:
    /// A map from colour to int; a colour never written reads 0.
    class ColorBonusesBundle {
    public:
        int operator[](TokenColor color) const;
        int& operator[](TokenColor color) { return _values[color]; }

    private:
        std::map<TokenColor, int> _values;
    };

    static constexpr float PlasmaScrollSpeed = 0.5f;

    // ---- designer fields, in declared order ----
    std::shared_ptr<Platform::DrawMaterial> PlasmaMaterial;
    Platform::ObjectTemplate Plasma;
    Platform::ObjectTemplate HorLineBombToken;
    Platform::ObjectTemplate VertLineBombToken;
    Platform::ObjectTemplate XLineBombToken;
    Platform::ObjectTemplate CrossLineBombToken;
    Platform::ObjectTemplate AreaLineBombToken;
    Platform::ObjectTemplate LineConverterToken;
    Platform::ObjectTemplate Selection;
    Platform::ObjectTemplate BigBombToken;
    Platform::ObjectTemplate CoinsBarrelToken;
    Platform::ObjectTemplate CrystalTreasureToken;
    Platform::SoundClip* Whoosh = nullptr;
    std::vector<Platform::ObjectTemplate> Heroes;
    /// In generation order.
    std::vector<Platform::ObjectTemplate> Enemies;
    Platform::ObjectTemplate EmptyHeroController;
    Platform::ObjectTemplate EnemyTargetIcon;
    Platform::ObjectTemplate PointsTargetIcon;
    ColorBonusesBundle ColorBonuses;
    std::map<TokenColor, std::string> _bombsByColor;
    Platform::SoundClip* AddBonusSound = nullptr;

    LineMechanicNode();

    std::vector<NodeField> Fields() override;
    void Configure(const Platform::Json& description) override;
    void OnMechanicLoaded() override;

    /// The piece template of a token maker's name; empty for another name or an empty field.
    Platform::ObjectTemplate TokenTemplate(const std::string& kind) const;

    // The rosters as built copies (inactive, under the node), in the order of their template lists; a copy
    // answers for its template when the control makes heroes and enemies.
    const std::vector<HeroController*>& HeroPrototypes() const { return _heroPrototypes; }
    const std::vector<const EnemyController*>& EnemyPrototypes() const { return _enemyPrototypes; }
    /// The empty hero's copy; none when the node has no such template.
    HeroController* EmptyHero() const { return _emptyHero; }
    /// The template a hero or enemy copy was built from; empty for anything else.
    Platform::ObjectTemplate TemplateOf(const Platform::SceneComponent* prototype) const;
    /// The first enemy copy of that class name, or none.
    const EnemyController* GetEnemyTemplateByName(const std::string& name) const;

    /// Damage of one popped coloured token: the line's multiplier times its attack, doubled for a token caught in
    /// a bomb's blast; added to the Points counter and dealt to the current enemy; then the hero's bonus counts.
    void OnColorTokenPopped(AbstractToken* token);
    void IncBonusProgress(AbstractToken* token);
    /// The editor's Points setting: keeps the Points goal's amount in step with it, and offers the amount for
    /// editing.
    void OnChange(const std::string& key, const std::shared_ptr<JsonMechanic>& mechanic);
    /// The amount dialog's answer: the typed number becomes the setting's and the Points goal's amount.
    void OnAmountEntered(const std::string& text, JsonMechanic& setting);
    /// The editor's text dialog, opened with a text and the action its button runs on the typed text; none
    /// outside the editor.
    static inline std::function<void(const std::string&, std::function<void(const std::string&)>)> AmountDialog;
    void OnMoveComplete(const std::string&) {}
    void UpdatePlasmaOffset(float deltaTime);

    /// The damage a token of a pop deals: trunc(multiplier x attack), doubled when the pop has a host bomb.
    static int TokenDamage(float multiplier, int atk, bool byBlast);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void BuildPrototypes();

    Platform::Ref<M3Core> _changeSource;  // the core whose MechanicChangedEvent is listened to
    Platform::EventToken _changeToken = 0;
    Platform::EventToken _poppedToken = 0;
    Platform::EventToken _moveToken = 0;
    Platform::SceneObject* _prototypes = nullptr;
    std::vector<HeroController*> _heroPrototypes;
    std::vector<const EnemyController*> _enemyPrototypes;
    std::vector<std::pair<const Platform::SceneComponent*, Platform::ObjectTemplate>> _templatesOf;
    HeroController* _emptyHero = nullptr;
};

}  // namespace Quorvane::Match3::Control
