// The chest opening: grants a chest's content at once, then flies the chest in, opens it and reveals the rewards
// card by card into the reward grid; a touch on the background speeds the rest up. Owns the chest object it was
// given; destroys itself after the claim.
#pragma once

#include <array>
#include <memory>

#include "game/shell/ChestContent.h"
#include "platform/core/Ref.h"
#include "platform/routine/FrameRoutine.h"
#include "platform/scene/SceneComponent.h"
#include "platform/tween/Tween.h"

namespace Mirelock::UI::Inventory {
class UIInventoryWizard;
}

namespace Mirelock::UI::Chests {

class OpenChestView : public Platform::SceneComponent {
    PLATFORM_TYPE(OpenChestView, Platform::SceneComponent, "Mirelock.UI.Chests.OpenChestView")

public:
    Platform::Ref<Platform::SceneObject> bg, chestRoot, button, grid;
    Platform::Ref<Platform::SceneObject> chestObject;
    std::vector<Platform::Ref<Platform::SceneObject>> revealed;  // grid places in the order they were revealed
    int prizeIndex = 0;
    static constexpr std::array<int, 6> order{0, 2, 1, 3, 4, 5};
    float animationDelay = 1.0f, animationSpeed = 2.0f, chestAnimSpeed = 1.0f;
    float positionZOverBg = 0.0f;
    bool claimShown = false;

    /// A new view under the scene's top level, opened with the content.
    static OpenChestView* OpenNew(const VeskChestContentDataObj& content, Platform::SceneObject* chest);
    /// Grants the content (one commit), fills the grid and starts the reveal.
    void Open(Platform::SceneObject* chest, const VeskChestContentDataObj& content);
    /// The grid place of the n-th reward among `count`.
    static int GridIndexOf(int n, int count);
    /// Ends the chest's flight at once and switches to the fast speeds.
    void BgClick();
    void Claim();
    std::size_t RewardCount() const { return _places.size(); }
    /// The grid's elements in grid order, as filled before the reveal.
    const std::vector<Platform::Ref<Platform::SceneObject>>& Places() const { return _places; }

private:
    Platform::FrameRoutine Reveal();
    Platform::FrameRoutine ClaimRoutine();
    void BuildParts();
    std::vector<Platform::Ref<Platform::SceneObject>> _places;
    Platform::Sequence _seq;
    bool _claimed = false;
};

}  // namespace Mirelock::UI::Chests
