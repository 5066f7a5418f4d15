// The egg: a goal piece no pop destroys; it falls and is collected at an egg exit.
// Owned by the board pieces.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AbstractToken.h"
#include "engine/core/Capabilities.h"
#include "platform/core/Event.h"

namespace Quorvane::Match3 {

class EggToken : public AbstractToken,
                 public ICollectableMechanic,
                 public IClampedCollectable,
                 public IImmuneToPickaxe {
    PLATFORM_TYPE(EggToken, AbstractToken, "Quorvane.Match3.Mechanic.Token.EggToken")

public:
    // The editor's connected toolbar asks through it.
    static inline Platform::Event<> ToolbarEvent;
    // The editor's toolbar and palette hooks; the editor installs them (nothing on a device).
    static inline std::function<void(std::string_view tokenName, std::string_view cellMechanic)> ConnectToolbar;
    struct EditorTool {
        std::string caption;
        std::function<void()> action;
    };
    static inline std::function<void(const std::vector<EditorTool>&)> AddMechanicTools;
    /// "Яйцо +1", "Яйцо -1" (the Eggs goal through the display's ChangeEggs) and "Добавить яйце-выходы".
    static std::vector<EditorTool> EditorTools();

    bool CanBeRemovedByThisPop() const override { return false; }
    void OnSelectedInToolbar() override;

    Quorvane::Match3::PuzzleTargetType PuzzleTargetType() const override {
        return Quorvane::Match3::PuzzleTargetType::Eggs;
    }
    // [eggs on the board, largest int]: the Eggs goal cannot go below what the board holds.
    std::array<int, 2> GetClampRange() const override;

    void OnAdded();
    void OnRemoved();
    static void UpdateConnectedToolbar();
    // The editor's egg tools: the display's Eggs goal step.
    static void ChangeEggs(int value);
    // For every column, the lowest visible cell gets an egg exit.
    static void AddEggButtons();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::EventToken _addedToken{};
    Platform::EventToken _removedToken{};
    Platform::EventToken _toolbarToken{};
};

}  // namespace Quorvane::Match3
