// A top cover: a blanket over a rectangle of cells whose tokens are frozen until enough tokens of its goal colour
// pop anywhere on the board. The anchor cell owns the goal and the blanket; the other covered cells carry a
// dependant mechanic that only marks them. Owned by each covered cell's mechanics ("TopCoverCell").
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AbstractMechanic.h"
#include "engine/core/TokenColor.h"
#include "engine/mechanics/MechanicSubscriptions.h"

namespace Platform {
class SceneObject;
class TextLabel;
}  // namespace Platform

namespace Quorvane::Match3 {

class AbstractToken;

class TopCoverCellIntMechanic : public AbstractCellIntMechanic {
public:
    explicit TopCoverCellIntMechanic(CellController* cell);

    Platform::TextLabel* textLabel = nullptr;   // the goal text of a drawn anchor
    Platform::SceneObject* targetTr = nullptr;  // the goal group of a drawn anchor
    bool isDependant = false;
    std::map<TokenColor, int> _targets{{TokenColor::Red, 10}};  // always one entry: the goal colour and amount
    std::map<TokenColor, int> _values;                           // progress by colour
    int height = 1;                                              // rows beyond the anchor, northward
    int width = 1;                                               // columns beyond the anchor, eastward
    // The covered cells' mechanics; a cell can lose its mechanic before the anchor does, so none is kept alive.
    std::vector<std::weak_ptr<IMechanic>> dependants;

    int ValuesLimit() const override { return 2; }
    /// A covered cell is not free.
    int ContainerLevel() const override { return _intValue; }
    std::string MechanicKey() const override { return "TopCoverCell"; }
    void UpdateMechanicView() override;
    void SetArgs(JsonArgs& args) override;
    void LoadArgsInternal(const JsonArgs& args) override;
    void Clear() override;
    void OnShiftPlus() override;
    void OnShiftMinus() override;
    void OnCtrlMinus() override;

    TokenColor GoalColor() const { return _targets.begin()->first; }
    int GoalAmount() const { return _targets.begin()->second; }
    int Progress() const;
    /// The dependants that are still attached to their cells.
    std::vector<TopCoverCellIntMechanic*> Dependants() const;

    /// A token of some colour popped: an anchor of that goal colour counts it and lifts at its amount.
    void ColorTokenPopped(AbstractToken* token);
    /// The covered cells follow the anchor's size; the goal group sits at the rectangle's centre.
    void Redraw();
    void ChangeHeight(int n);
    void ChangeWidth(int n);
    void ColorUp();
    void ColorDown();
    void SetDependant() { isDependant = true; }

private:
    void SetGoal(TokenColor color, int amount);
    void UpdateText();
    void BuildGoalGroup(Platform::SceneObject& part);
    void OnChangedNumbersOfColors();
    bool IsPaletteCell() const;

    MechanicSubscriptions _events;
};

}  // namespace Quorvane::Match3
