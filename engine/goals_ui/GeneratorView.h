// The editor's small window that chooses the token a generator cell produces: one tile per kind a generator can
// make. Owned by the goals and board UI subsystem; one window per opening, destroyed once closed.
#pragma once

#include <string>
#include <vector>

#include "engine/core/JsonArgs.h"
#include "engine/goals_ui/AnimatedView.h"
#include "engine/goals_ui/EditorHooks.h"
#include "platform/core/Ref.h"

namespace Quorvane::Match3 {
class CellController;
class GeneratorCellIntMechanic;
}  // namespace Quorvane::Match3

namespace Quorvane::Match3::M3EditorUI {

// The generator window's tile: a click hands its token record to the open window and closes it.
class GeneratorToolbarTile : public AbstractToolbarTile {
    PLATFORM_TYPE(GeneratorToolbarTile, AbstractToolbarTile, "Quorvane.Match3.GeneratorToolbarTile")

public:
    void OnClick() override;
};

class GeneratorView : public AnimatedView::AbstractAnimatedView {
    PLATFORM_TYPE(GeneratorView, AnimatedView::AbstractAnimatedView, "Quorvane.Match3.GeneratorView")

public:
    // The kinds a generator can make, in the window's order.
    static const std::vector<std::string> PossibleTokens;
    // The window last created.
    static inline Platform::Ref<GeneratorView> instance;

    Platform::Ref<ToolbarTiles> toolbarTiles;

    using AbstractAnimatedView::Open;
    /// Remembers the generator and shows the window, filled.
    void Open(GeneratorCellIntMechanic* mechanic);
    void InitContent() override;
    /// The generator now makes the record's kind; nothing when its cell has lost the generator meanwhile.
    void SetToken(const JsonToken& record);
    void DoWhenClosed() override;

    /// The generator being edited, while its cell still carries it.
    GeneratorCellIntMechanic* Generator() const;

    // "toolbarTiles", "CloseButton", "BgButton": child paths.
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;

private:
    GeneratorCellIntMechanic* _generatorCellIntMechanic = nullptr;
    Platform::Ref<CellController> _cell;  // the generator's cell: the mechanic lives only as long as it holds it
    std::string _tilesPath = "Tiles";
    std::string _closePath;
    std::string _bgPath;
};

}  // namespace Quorvane::Match3::M3EditorUI
