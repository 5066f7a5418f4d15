// The editor pieces the board UI works with: its view of the editor's selection, the undo history, counters, panel
// rows and palettes. Owned by the goals and board UI subsystem; the editor's tools implement the selection.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/IEditorSession.h"
#include "engine/core/JsonArgs.h"
#include "engine/goals_ui/ItemsController.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/grid/GridPoint.h"
#include "platform/scene/ObjectTemplate.h"

class M3Core;

namespace Platform {
class TextSprite;
class TouchItem;
}  // namespace Platform

namespace Quorvane::Match3 {

class AbstractToken;
class CellController;
class IMechanic;

// One undoable edit of the live board.
class M3Command {
public:
    virtual ~M3Command() = default;
    virtual void Execute() = 0;
    virtual void Undo() = 0;
    /// Does the edit again on whatever stands there now.
    virtual void Redo() { Execute(); }
};

// The undo and redo histories; UpdateUI tells the HUD's undo and redo buttons what is possible.
class CommandManager {
public:
    /// A new command discards the redo history.
    void ExecuteCmd(std::shared_ptr<M3Command> command);
    /// Nothing (buttons left as they are) with an empty history.
    void Undo();
    void Redo();
    /// Empties both histories; the buttons are told only when something was dropped.
    void Clear();
    void UpdateUI();
    bool CanUndo() const { return !_undoStack.empty(); }
    bool CanRedo() const { return !_redoStack.empty(); }
    int UndoCount() const { return static_cast<int>(_undoStack.size()); }
    int RedoCount() const { return static_cast<int>(_redoStack.size()); }

    // Set by the HUD: called by UpdateUI with whether undo and redo would do something.
    std::function<void(bool canUndo, bool canRedo)> onUpdateUI;

private:
    std::vector<std::shared_ptr<M3Command>> _undoStack;
    std::vector<std::shared_ptr<M3Command>> _redoStack;
};

// What the board UI asks of the level editor's selection (the selected cell, the copy buffer, the history). The
// editor's selection handler implements it and registers with the core while it lives.
class IEditorSelection : public IEditorSession {
public:
    /// The selected cell; none when nothing is selected.
    virtual CellController* SelectedCell() const = 0;
    /// The token on the selected cell; none without a selection or on an empty cell.
    virtual AbstractToken* GetSelectedToken() const = 0;
    virtual void SelectCellByPoint(Platform::GridPoint point) = 0;
    /// Drops the selection and unmarks the cell; nothing when none is selected.
    virtual void ClearSelection() = 0;
    /// Replaces the copy buffer: one record (token or cell) or a special tool; a tool's picture goes to the HUD's
    /// clipboard preview.
    virtual void SaveToBuffer(std::optional<JsonToken> token, std::optional<NewJsonCell> cell,
                              std::optional<std::string> specialTool = std::nullopt,
                              const Platform::ObjectTemplate* specialToolTemplate = nullptr) = 0;
    virtual Quorvane::Match3::CommandManager& Commands() = 0;
    /// Raised each time a cell becomes the selected cell.
    virtual Platform::Event<>& CellSelectedEvent() = 0;
    /// The token record the copy buffer holds, or none.
    virtual const std::optional<JsonToken>& CopiedToken() const = 0;
    /// Clears the whole level: tokens, cell mechanics, hidden cells, level-wide mechanics and goals.
    virtual void RemoveAll() = 0;
    /// The page keys on the selected cell: the token's colour, else the cell mechanics' step.
    virtual void PageUp() = 0;
    virtual void PageDown() = 0;
};

/// The editor selection of the scene's core, else the registered editor session when it is one; none outside the
/// editor.
IEditorSelection* EditorSelection();

}  // namespace Quorvane::Match3

namespace Quorvane::Match3::M3EditorUI {

// A HUD counter that can be selected for editing; the HUD's ChangeUIItem applies ChangeValue to the selected one.
// Its marker is the child named "0,0", shown while selected.
class SelectableUIItem : public Platform::SceneComponent {
    PLATFORM_TYPE(SelectableUIItem, Platform::SceneComponent, "Quorvane.Match3.Code.Mock.SelectableUIItem")

public:
    std::function<void(int)> ChangeValue;

    // Becomes the one selected item; selecting the selected item again only unselects it.
    void Select();
    void UnSelect();
    bool IsSelected() const;
    Platform::SceneObject* Marker() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowMarker(bool show);
    IEditorSelection* _listened = nullptr;
    Platform::EventToken _cellToken = 0;
    bool _selected = false;
};

// A row of the mechanics panel: one named integer with less and more buttons.
class MechanicValueItemController : public Items::Common::ItemController {
    PLATFORM_TYPE(MechanicValueItemController, Items::Common::ItemController,
                  "Quorvane.Match3.M3EditorUI.Mock.UIComponent.Mechanics.MechanicValueItemController")

public:
    // Found among the children by these names when not set.
    Platform::Ref<Platform::TextSprite> title;
    Platform::Ref<Platform::TextSprite> value;
    Platform::Ref<Platform::TouchItem> lessButton;
    Platform::Ref<Platform::TouchItem> moreButton;
    std::function<void()> OnLess;
    std::function<void()> OnMore;

    std::string Title() const;
    void SetTitle(const std::string& text);
    int Value() const { return _value; }
    void SetValue(int number);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int _value = 0;
    Platform::EventToken _lessToken = 0;
    Platform::EventToken _moreToken = 0;
};

class MechanicValueItemsController : public Items::Common::ItemsController<MechanicValueItemController> {
    PLATFORM_TYPE(MechanicValueItemsController, Platform::SceneComponent,
                  "Quorvane.Match3.M3EditorUI.Mock.UIComponent.Mechanics.MechanicValueItemsController")
};

// A block of the mechanics panel: one level-wide mechanic with its picture (child "Sprite"), rows and removal.
class MechanicViewItemController : public Items::Common::ItemController {
    PLATFORM_TYPE(MechanicViewItemController, Items::Common::ItemController,
                  "Quorvane.Match3.M3EditorUI.Mock.UIComponent.Mechanics.MechanicViewItemController")

public:
    // Found among the children ("title", "removeButton", "Items") when not set.
    Platform::Ref<Platform::TextSprite> title;
    Platform::Ref<Platform::TouchItem> removeButton;
    Platform::Ref<MechanicValueItemsController> Items;
    std::function<void()> Remove;

    std::string Title() const;
    void SetTitle(const std::string& text);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::EventToken _removeToken = 0;
};

class MechanicViewItemsController : public Items::Common::ItemsController<MechanicViewItemController> {
    PLATFORM_TYPE(MechanicViewItemsController, Platform::SceneComponent,
                  "Quorvane.Match3.M3EditorUI.Mock.UIComponent.Mechanics.MechanicViewItemsController")
};

// A tile of a palette: the record it puts into the copy buffer, or a special tool, with the picture of it under
// the child "Item". The live copy the picture was taken from stays under the tile, asleep, so that the piece or
// mechanic it shows can still answer when the tile is chosen.
class AbstractToolbarTile : public Items::Common::ItemController {
    PLATFORM_TYPE(AbstractToolbarTile, Items::Common::ItemController, "Quorvane.Match3.AbstractToolbarTile")

public:
    // Found on the tile's object or its children ("UIItem", "Selection") when not set.
    Platform::Ref<Platform::TouchItem> UIItem;
    Platform::Ref<Platform::SceneObject> Selection;
    // The tile chosen last in any palette.
    static inline Platform::Ref<AbstractToolbarTile> Current;
    std::optional<std::string> specialToolName;
    Platform::ObjectTemplate specialToolTemplate;
    std::optional<JsonToken> _jsonToken;
    std::optional<NewJsonCell> _jsonCell;
    std::function<void()> OnClickCallback;
    Platform::Event<> SelectedInToolbarEvent;

    virtual void OnClick() {}
    virtual void OnSelectedInToolbarEvent() { SelectedInToolbarEvent.Raise(); }

    /// Takes the token copy as the tile's record and picture; the token answers the tile's choice.
    void Init(AbstractToken& token);
    /// Takes the cell copy as the tile's record and picture.
    void Init(CellController& cell);
    /// The picture of a special tool: a copy of `picture`, placed as it is.
    void InitPicture(Platform::SceneObject& picture);

    /// The child "Item" the picture sits under (made when the template has none).
    Platform::SceneObject& ItemRoot();
    /// The live copy behind the picture, asleep; none for a special tool.
    Platform::SceneObject* Source() const { return _source.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Resolve();
    void KeepAsSource(Platform::SceneObject& live);

    Platform::Ref<Platform::SceneObject> _source;
    Platform::EventToken _clickToken = 0;
    Platform::Ref<Platform::TouchItem> _clickSource;
};

// The palette's tile: a click makes it the chosen tile and puts its record or tool into the copy buffer.
class ToolbarTile : public AbstractToolbarTile {
    PLATFORM_TYPE(ToolbarTile, AbstractToolbarTile, "Quorvane.Match3.ToolbarTile")

public:
    void OnClick() override;
};

// A palette: the editor's tile bar, or the HUD's connected bar of variants of the copied piece.
class ToolbarTiles : public Items::Common::ItemsController<AbstractToolbarTile> {
    PLATFORM_TYPE(ToolbarTiles, Platform::SceneComponent, "Quorvane.Match3.ToolbarTiles")

public:
    static inline Platform::Event<> ToolbarCreatedEvent;

    /// Builds the editor's main palette from the token factory and the board mechanics, then raises
    /// ToolbarCreatedEvent.
    void CreateToolbar();

    /// A tile of a palette-only copy of the token template; `init` adjusts the copy first. None (nothing added)
    /// when the template makes no token.
    AbstractToolbarTile* AddToken(const Platform::ObjectTemplate& templ,
                                  const std::function<void(AbstractToken*)>& init = {});
    /// AddToken for the factory's template of the kind; none for a kind without a template.
    AbstractToolbarTile* AddTokenToToolbar(const std::string& kind,
                                           const std::function<void(AbstractToken*)>& init = {});
    /// A tile of a palette-only cell carrying the cell mechanic of `key`, switched on once; `init` then adjusts the
    /// mechanic. None when the cell template or the key is unknown.
    AbstractToolbarTile* AddMechOnCell(const std::string& key, const std::function<void(IMechanic*)>& init = {});
    /// A tile of a palette-only placeholder token carrying the overlay of `key` at level 1.
    AbstractToolbarTile* AddMechOnToken(const std::string& key);
    /// A placeholder token in a one-layer crate of a random colour.
    AbstractToolbarTile* AddColoredCrate();
    /// A special tool's tile: the picture is a copy of `templ`, or without one the caption in the cell node's text.
    AbstractToolbarTile* AddEraseAllTool(const std::string& specialToolName, const std::string& caption,
                                         const Platform::ObjectTemplate* templ);
    /// The plain and the wooden wall tiles; their clicks also set the strength of the next wall drawn (-1 and 1).
    void AddWallTiles();

    /// Points the board mechanics' palette hooks at this palette and their tool buttons at `tools`; Disconnect
    /// leaves them empty again when they still point here.
    void Connect(Platform::SceneObject* tools);
    void Disconnect();

    /// Empties the HUD's list of extra buttons for the chosen tile.
    static void ClearMechanicTools();

    /// A new tile of the list's template; without one a plain tile of the given kind (tests, bare scenes).
    AbstractToolbarTile* NewTile(bool generatorTile = false);

protected:
    void OnDestroy() override;

private:
    AbstractToolbarTile* AddTokenCopy(Platform::SceneObject* copy, bool paletteOnly,
                                      const std::function<void(AbstractToken*)>& init);
    bool _ownsEditorHooks = false;
};

// One button of the HUD's mechanic tools: a caption and an action.
class MechanicTool : public Items::Common::ItemController {
    PLATFORM_TYPE(MechanicTool, Items::Common::ItemController, "Quorvane.Match3.MechanicTool")

public:
    // Found among the children ("Title", "UIItem") when not set.
    Platform::Ref<Platform::TextSprite> Title;
    Platform::Ref<Platform::TouchItem> UIItem;

    void Init(const std::string& caption, std::function<void()> action);

private:
    void Resolve();
    std::function<void()> _action;
    Platform::EventToken _clickToken = 0;
};

class MechanicTools : public Items::Common::ItemsController<MechanicTool> {
    PLATFORM_TYPE(MechanicTools, Platform::SceneComponent, "Quorvane.Match3.MechanicTools")
};

// One kind of the editor's token chooser: its mark and what a click does.
class TokenViewItemController : public Items::Common::ItemController {
    PLATFORM_TYPE(TokenViewItemController, Items::Common::ItemController, "Quorvane.Match3.TokenViewItemController")

public:
    // Found among the children ("selection") when not set.
    Platform::Ref<Platform::SceneObject> selection;
    std::function<void()> OnClick;

    void SetIsSelected(bool value);
    bool IsSelected() const;
    /// The child "Item" the kind's picture sits under (made when the template has none).
    Platform::SceneObject& ItemRoot();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::EventToken _clickToken = 0;
    Platform::Ref<Platform::TouchItem> _clickSource;
};

class TokenViewItemsController : public Items::Common::ItemsController<TokenViewItemController> {
    PLATFORM_TYPE(TokenViewItemsController, Platform::SceneComponent, "Quorvane.Match3.TokenViewItemsController")
};

// Lets JSON templates name these components; safe to call more than once.
void RegisterEditorHookTypes();

}  // namespace Quorvane::Match3::M3EditorUI
