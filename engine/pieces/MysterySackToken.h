// The mystery sack (goal MysterySacks): a coloured piece matched like a plain token; when a popped sack leaves the
// board one of nine contents, each as likely, takes its cell. Owned by the board pieces.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/AbstractColorToken.h"
#include "engine/core/Capabilities.h"

namespace Quorvane::Match3 {

class MysterySackToken : public AbstractColorToken, public ICollectableMechanic {
    PLATFORM_TYPE(MysterySackToken, AbstractColorToken, "Quorvane.Match3.Mechanic.Token.MysterySackToken")

public:
    // One content of a sack: its name and how it fills the freed cell.
    struct MysteryContent {
        std::string name;
        std::function<void(Platform::GridPoint point)> PlaceOnBoard;
    };
    /// The nine contents, in their fixed order.
    static const std::vector<MysteryContent>& MysteryContents();

    bool _poppped = false;

    void UpdateSpriteColor() override;
    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override {
        return Quorvane::Match3::PuzzleTargetType::MysterySacks;
    }
    JsonArgs GetArgs() const override;
    void Clear() override;
    void LoadArgsImpl(const JsonArgs& args) override;
    void OnPop() override;
    void Init() override;

    /// A popped sack leaving the board leaves one content in its cell and counts its goal.
    void OnRemove();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::EventToken _removedToken = 0;
};

}  // namespace Quorvane::Match3
