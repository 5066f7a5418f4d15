// The game's small text services: floating texts and icons that pop in, rise 10 units and fade over the menus and
// the battle (pooled, white, sorting order 50), alpha setters, the info toast, the price text that shows in red
// what the player owns, and the coin fan. Static; the floating templates are the main game node's.
#pragma once

#include <functional>
#include <string>

#include "game/shell/SupplyPrice.h"
#include "platform/math/Vec.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/tween/Tween.h"

namespace Platform {
class SceneObject;
class SpriteDrawer;
class SpriteView;
class TextLabel;
}  // namespace Platform

namespace Mirelock::UI {
class MessageWindow;
}

namespace Mirelock::App::Utils {

class TextUtils {
public:
    /// Units above a unit's position where texts over it show (3 x 90 along up).
    static constexpr float kOverKnightHeight = 270.0f;
    static constexpr float kIconHeight = 90.0f;
    static constexpr int kSortingOrder = 50;

    /// At the world origin, scale 1, the node's Text template.
    static void ShowFloatingText(const std::string& text);
    /// With the node's Text template; its label, for restyling (none without the node or a label).
    static Platform::TextLabel* ShowFloatingTextAt(const std::string& text, Platform::Vec3 position, float scale);
    /// 270 units above the unit's node, with the node's SkillNameText template.
    static void ShowTextOverKnight(const Platform::SceneObject& unit, const std::string& text, float scale);
    /// The pooled floating text: the label pops from (15, 15) to (18, 18) while fading in (0.1 s), the object
    /// rises 10 units (1.5 s), the label fades out (0.6 s); back to the pool when the sequence is killed.
    static Platform::TextLabel* ShowFloatingText(const std::string& text, Platform::Vec3 position,
                                                 const Platform::ObjectTemplate& templ, float scale);
    /// The same on a fresh copy of the template, destroyed at the end.
    static void ShowFloatingTextNoPool(const std::string& text, Platform::Vec3 position,
                                       const Platform::ObjectTemplate& templ, float scale);
    /// The pooled floating icon: its first sprite drawer pops from (0.3, 0.3) to (0.4, 0.4), then the same rise.
    static void ShowFloatingSceneObject(Platform::Vec3 position, const Platform::ObjectTemplate& templ, float scale);
    /// A floating icon 90 units above the node, scale 1.
    static void ShowIcon(const Platform::SceneObject& node, const Platform::ObjectTemplate& icon);
    /// A pooled copy at the origin without rotation, under the pool's root.
    static Platform::SceneObject* Spawn(const Platform::ObjectTemplate& templ);

    /// Keep red, green and blue; replace alpha. A missing object is ignored.
    static void SetAlpha(Platform::TextLabel* label, float alpha);
    static void SetAlpha(Platform::SpriteView* view, float alpha);
    static void SetAlpha(Platform::SpriteDrawer* drawer, float alpha);

    /// The toast with the text (Windows::OpenToast).
    static UI::MessageWindow* ShowInfo(const std::string& text);
    /// "30 (<color=#FF3F56>12</color> )": the price, then the amount owned in red. Creates the supply's key.
    static std::string GenerateNicePriceText(const UI::WeaponUI::SupplyPrice& price);
    /// The coin fan of the engine's effects with coins of the game's pool; the two flags are not used.
    static Platform::Sequence CreateCoins(const Platform::ObjectTemplate& coin, Platform::Vec3 start,
                                          Platform::Vec3 target, int amount, bool isSoundOff, bool isInShopView,
                                          std::function<void()> onComplete, std::function<void()> perCoin);
};

}  // namespace Mirelock::App::Utils
