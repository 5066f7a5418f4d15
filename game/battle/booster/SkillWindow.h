// The target picker for a hero's special skill: the booster window offering the skill's targets, whose button casts
// the skill on the chosen unit (the hero's mana empties) and spends nothing. Static; the hero's touch opens it.
#pragma once

namespace Mirelock::UI {
class BoosterWindow;
}
namespace Mirelock::Battlefield::Board::Knight {
class VeskKnight;
}  // namespace Mirelock::Battlefield::Board::Knight

namespace Mirelock::Battlefield::Board::Booster {

class SkillWindow {
public:
    /// The picker for a player knight whose skill is ready; none (nothing opens) otherwise.
    static UI::BoosterWindow* OpenSpecialSkillWindow(Knight::VeskKnight& hero);
};

}  // namespace Mirelock::Battlefield::Board::Booster
