// The target picker for a hero's special skill: the booster window offering the skill's targets, whose button casts
// the skill on the chosen unit (the hero's mana empties) and spends nothing. Static; the hero's touch opens it.
#pragma once

#include <string>

namespace Mirelock::UI {
class BoosterWindow;
}
namespace Mirelock::Battlefield::Board::Knight {
class VeskKnight;
namespace SpecialSkill {
class AbstractSpecialSkill;
}
}  // namespace Mirelock::Battlefield::Board::Knight

namespace Mirelock::Battlefield::Board::Booster {

class SkillWindow {
public:
    /// The picker for a player knight whose skill is ready; none (nothing opens) otherwise.
    static UI::BoosterWindow* OpenSpecialSkillWindow(Knight::VeskKnight& hero);
    /// The "Skills" text under the skill object's name (without "(Clone)"); empty without one.
    static std::string Title(const Knight::SpecialSkill::AbstractSpecialSkill& skill);
    /// The description with {0} as the percent and "%" ("25%").
    static std::string DescriptionFormatted(const Knight::SpecialSkill::AbstractSpecialSkill& skill);
};

}  // namespace Mirelock::Battlefield::Board::Booster
