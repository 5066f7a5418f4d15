// The line mode's enemy line as the Enemies goal writes and reads it: the goal saves one record per enemy and, when
// a level loads, puts the enemies of its records on the line. Owned by the match-3 core; the line control
// registers itself while it runs (none outside the line mode).
#pragma once

#include <string>

#include "engine/core/PuzzleTarget.h"

namespace Quorvane::Match3 {

class ILineEnemies {
public:
    virtual ~ILineEnemies() = default;
    virtual int EnemyCount() const = 0;
    /// The record the enemy at `index` writes: "type" its kind name, "points" when above 0.
    virtual JsonTargetArgs EnemyArgs(int index) const = 0;
    /// Whether the line mode has an enemy template of that kind name.
    virtual bool HasEnemyTemplate(const std::string& typeName) const = 0;
    /// Replaces the line by one enemy per kind name, in order.
    virtual void LoadEnemies(const std::vector<std::string>& typeNames) = 0;
    /// Gives the enemy at `index` its record (it takes "points" when above 0).
    virtual void LoadEnemyArgs(int index, const JsonTargetArgs& args) = 0;
    virtual void UpdateEnemyView() = 0;
};

/// The running line control's enemies, or none.
ILineEnemies* LineEnemies();
/// The line control registers itself when it starts and passes none when it goes; not owned.
void RegisterLineEnemies(ILineEnemies* enemies);

}  // namespace Quorvane::Match3
