// The experience bookkeeping of the level-up window for one card: how many levels the offered experience buys, what
// is left over, and the bar's fill and text. Made for one card handle by the window that levels it; the save's
// level-up reads its result (levels gained, experience left).
#pragma once

#include <memory>
#include <string>

#include "game/shell/VeskWeaponJson.h"

namespace Mirelock::UI::CardUI {
class CardUITemplateHolder;
class Stats;
}  // namespace Mirelock::UI::CardUI

namespace Mirelock::UI::Window::LevelUp::XP {

class XPCalculator {
public:
    /// A finished result: `newLevels` levels gained with `xp` left over (no card behind it).
    XPCalculator(int newLevelsGained, int xpLeft) : newLevels(newLevelsGained), xp(xpLeft) {}
    /// For the card of the handle (its template's stats and its record); the handle must outlive the calculator.
    explicit XPCalculator(CardUI::CardUITemplateHolder& holder);

    CardUI::CardUITemplateHolder* templateHolder = nullptr;
    int maxLevel = 0;
    int newLevels = 0;  // levels gained by the last experience amount
    int xp = 0;         // experience left over inside the reached level
    float progressBarValue = 0;
    std::string progressText;

    /// The card template's stats, looked up on first use; none without a card.
    CardUI::Stats* Stats();
    /// A private copy of the record (through the JSON writer and reader), made on first use.
    App::Json::VeskWeaponJson& JsonClone();
    bool IsMaxLevel() const;
    float ProgressBarValue() const { return progressBarValue; }
    const std::string& ProgressText() const { return progressText; }
    int XP() const { return xp; }
    int NewLevels() const { return newLevels; }

    /// The experience cap of the record's level + plusLevel (the clone keeps the record's tempering).
    int GetMax(int plusLevel);
    int GetMaxAtLevel(int level);
    int GetMaxXPAtMaxLevel() { return GetMaxAtLevel(maxLevel - 1); }
    /// `current`: the card's experience plus everything offered to it. Levels are bought while the experience
    /// reaches the next cap (exactly the cap counts); once the card is at its cap the bar is full.
    void UpdateProgressBar(float current);

private:
    int RecordLevel() const;
    CardUI::Stats* _stats = nullptr;
    std::unique_ptr<App::Json::VeskWeaponJson> _clone;
};

}  // namespace Mirelock::UI::Window::LevelUp::XP
