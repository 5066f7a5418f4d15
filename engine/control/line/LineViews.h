// What the line control shows through the line mode's display: the enemy spot, the hero list and the editor's
// enemy list. Declared with the control, which drives them; the line HUD and the editor panels implement them.
#pragma once

#include <vector>

namespace Quorvane::Match3::Control {

class EnemyController;
class HeroController;

// Where the current enemy stands.
class ILineEnemySpot {
public:
    virtual ~ILineEnemySpot() = default;
    /// Puts the first enemy of the queue on the spot and hands it the damage left over from the enemy before it
    /// (EnemyController::PutFirstOnSpot is the rule); an empty queue leaves the spot empty.
    virtual void UpdateEnemyView(const std::vector<EnemyController*>& enemies, int leftDmg) = 0;
};

// The five heroes with their bonus progress.
class ILineHeroList {
public:
    virtual ~ILineHeroList() = default;
    virtual void UpdateHeroes(const std::vector<HeroController*>& heroes) = 0;
    virtual void Clear() = 0;
};

// The editor's list of the queue's enemies with their health.
class ILineEnemyDetails {
public:
    virtual ~ILineEnemyDetails() = default;
    virtual void UpdateEnemiesDetailsView(const std::vector<EnemyController*>& enemies) = 0;
    virtual void Clear() = 0;
};

}  // namespace Quorvane::Match3::Control
