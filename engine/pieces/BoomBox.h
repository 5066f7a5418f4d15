// The colour box: a 2 by 2 box showing the level's colours; each distinct pop request beside it of a colour still
// shown takes that colour away, and with the last colour the box bursts and pops every visible cell of the board
// outside the boxes. Bursts of several boxes run one after another. Owned by the board pieces.
#pragma once

#include <set>
#include <vector>

#include "engine/pieces/MultiCellToken.h"
#include "platform/core/Ref.h"

namespace Platform {
class SceneObject;
}

namespace Quorvane::Match3 {

class BoomBox : public MultiCellToken {
    PLATFORM_TYPE(BoomBox, MultiCellToken, "Quorvane.Match3.Code.Mechanic.Token.BoomBox")

public:
    std::vector<Platform::SceneObject*> colorParts;   // "Scaler/Bg/Colors/<n>": Red, Green, Blue, Purple, Yellow
    std::vector<Platform::SceneObject*> colorParts4;  // "Scaler/Bg4/Colors/<n>": Red, Green, Blue, Purple
    std::vector<Platform::SceneObject*> _colorParts;
    Platform::SceneObject* bg = nullptr;
    Platform::SceneObject* bg4 = nullptr;
    std::set<TokenColor> _colors;
    /// Boxes whose burst runs or waits; the running one bursts, the last stacked waits on top.
    static inline std::vector<Platform::Ref<BoomBox>> Stack;

    void Clear() override;
    /// With its last colour: a new free hit of that colour, or no colour left at all.
    bool CanBeRemovedByThisPop() const override;
    /// The full colour set of the level's colour count, every marker shown.
    void InitColors();
    /// The editor's hit of a part with a given request.
    void PartPop(const std::shared_ptr<PopContext>& request);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnHit(const std::shared_ptr<PopContext>& request) override;
    void OnRemovedByPop() override;
    /// The tile's colour markers sit on its lower left at half size.
    void UpdateToolbarTile() override;

private:
    void Boom();
    /// Pops every visible cell outside the boxes' blocks; the next waiting box follows when the pop has ended.
    void Burst();
    static void OnBurstEnded(const Platform::Ref<BoomBox>& box);

    Platform::EventToken _colorsToken = 0;
};

}  // namespace Quorvane::Match3
