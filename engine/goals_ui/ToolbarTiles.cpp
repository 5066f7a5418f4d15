// The palettes' tiles (a token, an overlay on a placeholder token, a cell with one mechanic, an erase tool), the
// editor's main palette in its fixed order, and the hooks through which the board mechanics fill the HUD's
// connected palette and its mechanic tool buttons.
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/AbstractColorToken.h"
#include "engine/core/AbstractMechanic.h"
#include "engine/core/AbstractMechanicsHolder.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/Capabilities.h"
#include "engine/core/CellController.h"
#include "engine/core/CellMechanicNode.h"
#include "engine/core/IMechanic.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Templates.h"
#include "engine/core/MECH.h"
#include "engine/core/TemplateNodes.h"
#include "engine/core/TemplatePictures.h"
#include "engine/goals_ui/EditorHooks.h"
#include "engine/goals_ui/GeneratorView.h"
#include "engine/goals_ui/M3UIController.h"
#include "engine/goals_ui/M3Windows.h"
#include "engine/mechanics/CellDividersMechanic.h"
#include "engine/mechanics/CellDividersMechanicNode.h"
#include "engine/mechanics/CrateIntMechanic.h"
#include "engine/mechanics/GeneratorMechanicNode.h"
#include "engine/mechanics/MechanicPalette.h"
#include "engine/mechanics/TopCoverBehaviour.h"
#include "engine/pieces/EggToken.h"
#include "engine/pieces/SnowToken.h"
#include "platform/core/Log.h"
#include "platform/draw/TextLabel.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/LayoutBox.h"

namespace Quorvane::Match3::M3EditorUI {

namespace {

// Given to palette tokens and cells before their hooks run, so those hooks see a position far from
// the usual board cells.
const Platform::GridPoint kOffBoard{99, 99};
const Platform::Vec3 kPictureAt{0, 0, -1};
// A tile made without a template (bare scenes, tests): its touch area and layout step.
constexpr float kBareTileSize = 110.0f;
const char* const kEmptyToken = "EmptyToken";

// The palette the board mechanics' hooks fill now, and the tool buttons' parent.
Platform::Ref<ToolbarTiles> g_connected;
Platform::Ref<Platform::SceneObject> g_tools;

// The HUD's list of extra buttons: the connected palette's, else the scene HUD's.
MechanicTools* ToolsList() {
    Platform::SceneObject* parent = g_tools.Get();
    if (!parent)
        if (UI::M3UIController* hud = UI::M3UIController::Instance()) parent = hud->MechanicTools.Get();
    return parent ? parent->GetComponent<MechanicTools>() : nullptr;
}

// Without a list, or when the list yields no button, the request is dropped silently, so a
// mechanic can offer its tools in a scene that has no HUD.
void AddToolButton(const std::string& caption, const std::function<void()>& action) {
    if (MechanicTools* tools = ToolsList())
        if (MechanicTool* tool = tools->AddOne()) tool->Init(caption, action);
}

// Both CreateToolbar and Connect come here. Installing twice just assigns the same functions
// again, so the order of those two calls does not matter.
void InstallToolHooks() {
    MechanicPalette::AddMechanicTool = AddToolButton;
    EggToken::AddMechanicTools = [](const std::vector<EggToken::EditorTool>& tools) {
        for (const auto& tool : tools) AddToolButton(tool.caption, tool.action);
    };
}

void RemoveToolHooks() {
    MechanicPalette::AddMechanicTool = nullptr;
    EggToken::AddMechanicTools = nullptr;
}

// A palette picture is no edit of the level: switching its mechanic on marks the editor dirty, so the HUD's save
// button is put back as it was.
class KeepSaveButton {
public:
    // Notes the button's own active flag when the scope opens; the destructor writes it back on
    // whichever return path is taken. With no HUD or no button the reference stays empty and
    // nothing is restored.
    KeepSaveButton() {
        UI::M3UIController* hud = UI::M3UIController::Instance();
        _button = hud ? hud->saveButton : Platform::Ref<Platform::SceneObject>();
        _wasShown = _button && _button->ActiveSelf();
    }
    ~KeepSaveButton() {
        if (Platform::SceneObject* button = _button.Get()) button->SetActive(_wasShown);
    }
    // A copy would write the old flag back a second time, over changes made in between.
    KeepSaveButton(const KeepSaveButton&) = delete;
    KeepSaveButton& operator=(const KeepSaveButton&) = delete;

private:
    Platform::Ref<Platform::SceneObject> _button;
    bool _wasShown = false;
};

// Places `object` under `parent` at `at`, unrotated, unit scale.
void PlaceUnder(Platform::SceneObject& object, Platform::SceneObject& parent, Platform::Vec3 at) {
    object.SetParent(&parent, false);
    Platform::SceneNode& node = object.Node();
    node.SetLocalRotationZ(0);
    node.SetLocalScale(Platform::Vec3(1, 1, 1));
    node.SetLocalPosition(at);
}

// A behaviour-free copy of a live object, built asleep so nothing of it wakes, under `parent` where the live one
// stands now.
void PlaceStrippedCopy(const Platform::SceneObject& live, Platform::SceneObject& parent) {
    auto& engine = Platform::Engine::Instance();
    // The holder exists to keep the copy asleep while its scripts are removed. The copy must move
    // to its real parent before the holder is destroyed, or it would go with it.
    Platform::SceneObject* holder = engine.CreateObject("ToolbarPictureHolder");
    holder->SetActive(false);
    Platform::SceneObject* copy = engine.InstantiateCopy(live, holder);
    if (copy) {
        UI::StripAllGameScripts(*copy);
        for (auto* touch : copy->GetComponentsInChildren<Platform::TouchItem>(true)) engine.DestroyNow(touch);
        // Wakes nothing yet, since the holder above is inactive; the picture shows once it is
        // moved under an active parent.
        copy->SetActive(true);
        const Platform::SceneNode& from = live.Node();
        const Platform::Vec3 position = from.LocalPosition();
        const Platform::Vec3 scale = from.LocalScale();
        const float rotation = from.LocalRotationZ();
        copy->SetParent(&parent, false);
        // Placement is written after the move, so the picture keeps the offset, scale and rotation
        // that the live object's hooks may have given it.
        copy->Node().SetLocalPosition(position);
        copy->Node().SetLocalScale(scale);
        copy->Node().SetLocalRotationZ(rotation);
    }
    engine.DestroyNow(holder);
}

// What the factory's template makes, read from a sleeping build (nothing wakes or registers).
struct TemplateKind {
    bool token = false;
    bool hidden = false;  // IHideInToolbar
    bool snowFamily = false;
    bool grass = false;
    bool snow = false;
};

// Builds the template into a local object and copies the answers out as plain flags, because the
// token dies with that object on return. A template without a token comes back with its flags
// false, which makes CreateToolbar skip it.
TemplateKind KindOf(const Platform::ObjectTemplate& templ) {
    TemplateKind kind;
    Platform::SceneObject probe(templ.Name());
    probe.SetActive(false);
    templ.Build(probe);
    auto* token = probe.GetComponent<AbstractToken>();
    if (!token) return kind;
    kind.token = true;
    kind.hidden = dynamic_cast<IHideInToolbar*>(token) != nullptr;
    kind.snowFamily = dynamic_cast<AbstractSnowToken*>(token) != nullptr;
    kind.grass = dynamic_cast<GrassToken*>(token) != nullptr;
    kind.snow = dynamic_cast<SnowToken*>(token) != nullptr;
    return kind;
}

// The snow family's palette picture: one layer of snow and no creature inside.
void OneLayerOfSnow(AbstractToken* token) {
    // The level is set on whatever token is passed; the creature flag is touched just when the
    // token belongs to the snow family.
    token->SetLevel("Snow", 1);
    if (auto* snow = dynamic_cast<AbstractSnowToken*>(token)) snow->SetHasBlackie(false);
}

}  // namespace

// ---- AbstractToolbarTile -------------------------------------------------------------------------------------

void AbstractToolbarTile::Resolve() {
    // Fields already set are kept, so an assigned touch item wins over one on the tile itself, and
    // that one over a child named "UIItem". Awake and OnEnable both call this, and the second run
    // changes nothing that was found before.
    if (!UIItem) UIItem = Object().GetComponent<Platform::TouchItem>();
    if (!UIItem)
        if (Platform::SceneObject* child = Object().FindChild("UIItem"))
            UIItem = child->GetComponent<Platform::TouchItem>();
    if (!Selection) Selection = Object().FindChild("Selection");
}

void AbstractToolbarTile::Awake() {
    Resolve();
    if (Platform::SceneObject* mark = Selection.Get()) mark->SetActive(false);
}

void AbstractToolbarTile::OnEnable() {
    Resolve();
    // Remembers which item was subscribed. UIItem is a replaceable field, and OnDisable has to
    // unsubscribe from the item that issued the token.
    _clickSource = UIItem;
    if (Platform::TouchItem* item = UIItem.Get()) _clickToken = item->OnClick.Subscribe([this] { OnClick(); });
}

void AbstractToolbarTile::OnDisable() {
    if (Platform::TouchItem* item = _clickSource.Get()) item->OnClick.Unsubscribe(_clickToken);
    _clickToken = 0;
    _clickSource = nullptr;
}

void AbstractToolbarTile::OnDestroy() {
    // Clears the shared selection just when this tile holds it, so destroying another tile leaves
    // the user's choice in place.
    if (Current.Unchecked() == this) Current = nullptr;
}

Platform::SceneObject& AbstractToolbarTile::ItemRoot() {
    if (Platform::SceneObject* item = Object().FindChild("Item")) return *item;
    return *Object().CreateChild("Item");
}

void AbstractToolbarTile::KeepAsSource(Platform::SceneObject& live) {
    // Asleep under the tile: it draws nothing and hears no board event, yet its hooks answer the tile's choice.
    Platform::SceneObject* keep = Object().FindChild("Source");
    if (!keep) {
        keep = Object().CreateChild("Source");
        keep->SetActive(false);
    }
    // The picture is copied while the live object still stands in its place under the item root;
    // after that the live one goes to sleep under "Source".
    PlaceStrippedCopy(live, ItemRoot());
    live.SetParent(keep, false);
    _source = Platform::Ref<Platform::SceneObject>(&live);
}

void AbstractToolbarTile::Init(AbstractToken& token) {
    token.Point = kOffBoard;
    PlaceUnder(token.Object(), ItemRoot(), kPictureAt);
    // Saved before the two view hooks run, so the buffer gets the token as the init callback left
    // it, without changes the hooks make for the picture.
    _jsonToken = token.ToJson();
    token.OnUpdateForToolbarTileViewEvent();
    token.OnVisualPositionChangedEvent(true, false);
    // The tile's event can outlast the token, so the subscription holds a reference that is
    // checked at the click.
    Platform::Ref<AbstractToken> live(&token);
    SelectedInToolbarEvent.Subscribe([live] {
        if (AbstractToken* source = live.Get()) source->OnSelectedInToolbar();
    });
    // The hooks above may have moved or scaled the token; it is put back to the tile's centre at
    // unit scale before KeepAsSource copies it.
    token.Node().SetLocalScale(Platform::Vec3(1, 1, 1));
    token.Node().SetLocalPosition(kPictureAt);
    KeepAsSource(token.Object());
}

void AbstractToolbarTile::Init(CellController& cell) {
    PlaceUnder(cell.Object(), ItemRoot(), kPictureAt);
    // Unlike for a token, the view hook comes before the save here, so what the hook changes
    // becomes part of the saved cell.
    cell.OnUpdateForToolbarTileViewEvent();
    _jsonCell = cell.ToJson();
    // When the cell saves to nothing, a default record takes its place, so a click still hands
    // over a cell and not an empty choice.
    if (!_jsonCell) _jsonCell = NewJsonCell{};
    KeepAsSource(cell.Object());
}

void AbstractToolbarTile::InitPicture(Platform::SceneObject& picture) {
    UI::StripAllGameScripts(picture);
    picture.SetParent(&ItemRoot(), false);
    // The picture keeps its own x and y and just gets a new depth: (5, 8, 0) becomes (5, 8, -1).
    Platform::Vec3 position = picture.Node().LocalPosition();
    position.z = -1;
    picture.Node().SetLocalPosition(position);
}

// ---- ToolbarTile ---------------------------------------------------------------------------------------------

void ToolbarTile::OnClick() {
    // The old mark goes off before the new one goes on. In the reverse order, clicking the tile
    // that is already selected would hide its mark.
    if (AbstractToolbarTile* previous = Current.Get())
        if (Platform::SceneObject* mark = previous->Selection.Get()) mark->SetActive(false);
    if (Platform::SceneObject* mark = Selection.Get()) mark->SetActive(true);
    Current = Platform::Ref<AbstractToolbarTile>(this);
    if (IEditorSelection* selection = EditorSelection())
        selection->SaveToBuffer(_jsonToken, _jsonCell, specialToolName,
                                specialToolTemplate ? &specialToolTemplate : nullptr);
    if (OnClickCallback) OnClickCallback();
    // Buttons of the previous choice are removed before the selection event, because the newly
    // chosen piece may add its own tool buttons in answer to it and a later clear would drop them.
    ToolbarTiles::ClearMechanicTools();
    OnSelectedInToolbarEvent();
}

// ---- ToolbarTiles: tiles -------------------------------------------------------------------------------------

AbstractToolbarTile* ToolbarTiles::NewTile(bool generatorTile) {
    // With a tile template the generatorTile flag plays no part; it picks the component for bare
    // tiles alone.
    if (Item) {
        AbstractToolbarTile* tile = AddOne();
        if (!tile) Platform::Log::WarningOnce("Palette: the tile template has no tile component");
        return tile;
    }
    auto& engine = Platform::Engine::Instance();
    Platform::SceneObject* object = engine.CreateObject("Tile");
    // Kept inactive until the touch area, the item child and the tile component are there. The
    // tile's Awake and OnEnable then run on activation and Resolve finds the touch item to
    // subscribe to.
    object->SetActive(false);
    // Centred on the tile's origin: 110 units wide runs from -55 to 55.
    object->AddComponent<Platform::LayoutBox>()->SetBounds(Platform::Vec3(-kBareTileSize / 2, -kBareTileSize / 2, 0),
                                                           Platform::Vec3(kBareTileSize / 2, kBareTileSize / 2, 0));
    object->AddComponent<Platform::TouchItem>()->SetSize(Platform::Vec2(kBareTileSize, kBareTileSize));
    object->CreateChild("Item");
    AbstractToolbarTile* tile = generatorTile
                                    ? static_cast<AbstractToolbarTile*>(object->AddComponent<GeneratorToolbarTile>())
                                    : object->AddComponent<ToolbarTile>();
    object->SetActive(true);
    return AddInstance(tile);
}

AbstractToolbarTile* ToolbarTiles::AddTokenCopy(Platform::SceneObject* copy, bool paletteOnly,
                                                const std::function<void(AbstractToken*)>& init) {
    // Takes over the copy: it ends up inside the new tile or is destroyed here. A null copy, or
    // one without a token, yields no tile.
    AbstractToken* token = copy ? copy->GetComponent<AbstractToken>() : nullptr;
    if (!token) {
        if (copy) Platform::Engine::Instance().DestroyNow(copy);
        return nullptr;
    }
    // Flag and position are set before the init callback, so the levels it sets are applied to a
    // piece already marked for the palette.
    if (paletteOnly) token->IsForToolbarOnly = true;
    token->Point = kOffBoard;
    // Lives to the end of the function, so it covers the init callback as well as the view hooks
    // run by the tile's Init.
    const KeepSaveButton keep;
    if (init) init(token);
    AbstractToolbarTile* tile = NewTile();
    if (!tile) {
        Platform::Engine::Instance().DestroyNow(copy);
        return nullptr;
    }
    tile->Init(*token);
    return tile;
}

AbstractToolbarTile* ToolbarTiles::AddToken(const Platform::ObjectTemplate& templ,
                                            const std::function<void(AbstractToken*)>& init) {
    if (!templ || !Platform::Engine::Exists()) return nullptr;
    return AddTokenCopy(Platform::Engine::Instance().Instantiate(templ), true, init);
}

AbstractToolbarTile* ToolbarTiles::AddTokenToToolbar(const std::string& kind,
                                                     const std::function<void(AbstractToken*)>& init) {
    const Platform::ObjectTemplate templ = M3Templates::Instance().GetTokenByName(kind);
    if (!templ) {
        Platform::Log::WarningOnce("Palette: no token template \"" + kind + "\"");
        return nullptr;
    }
    return AddToken(templ, init);
}

AbstractToolbarTile* ToolbarTiles::AddMechOnCell(const std::string& key, const std::function<void(IMechanic*)>& init) {
    CellMechanicNode* node = CellMechanicNode::Instance();
    if (!node || !node->Cell || !Platform::Engine::Exists()) return nullptr;
    auto& engine = Platform::Engine::Instance();
    // Its own copy, not a pooled cell: the picture is stripped, and a stripped cell must never serve a board.
    Platform::SceneObject* object = engine.Instantiate(node->Cell);
    auto* cell = object ? object->GetComponent<CellController>() : nullptr;
    if (!cell) {
        if (object) engine.DestroyNow(object);
        return nullptr;
    }
    object->Node().SetLocalPosition(Platform::Vec3(0, 0, 0));
    object->Node().SetLocalRotationZ(0);
    object->Node().SetLocalScale(Platform::Vec3(1, 1, 1));
    cell->Clear(false);
    if (cell->sprite) cell->sprite->SetActive(false);
    cell->SetIsInEditorSelected(false);
    // Set before the mechanic is fetched and switched on, so its code finds a cell that is already
    // marked as a palette piece and off the board.
    cell->IsForToolbarOnly = true;
    cell->Point = kOffBoard;
    IMechanic* mechanic = nullptr;
    try {
        // An unknown key throws; catching it here costs the palette one tile and lets the rest be
        // built. The pointer stays null and the branch below destroys the cell.
        mechanic = cell->GetMechanic(key);
    } catch (const std::out_of_range&) {
        Platform::Log::WarningOnce("Palette: no cell mechanic \"" + key + "\"");
    }
    if (!mechanic) {
        engine.DestroyNow(object);
        return nullptr;
    }
    const KeepSaveButton keep;
    // Switches the mechanic on before init refines it, so a callback that wants to start from
    // nothing has to toggle it again, as the wooden wall does.
    mechanic->Toggle();
    if (init) init(mechanic);
    AbstractToolbarTile* tile = NewTile();
    if (!tile) {
        engine.DestroyNow(object);
        return nullptr;
    }
    // The mechanic is looked up at the choice: the live cell behind the picture keeps it.
    Platform::Ref<CellController> live(cell);
    tile->SelectedInToolbarEvent.Subscribe([live, key] {
        // A cell that is gone, or a mechanic of another base class, makes the choice pass without
        // a call.
        CellController* source = live.Get();
        if (auto* chosen = dynamic_cast<AbstractMechanic*>(source ? source->TryGetMechanic(key) : nullptr))
            chosen->OnSelectedInToolbar();
    });
    tile->Init(*cell);
    return tile;
}

AbstractToolbarTile* ToolbarTiles::AddMechOnToken(const std::string& key) {
    // The key can be captured by reference because the callback runs within this call and is not
    // stored. After an unknown key the tile is still made, showing the bare placeholder.
    return AddTokenToToolbar(kEmptyToken, [&key](AbstractToken* token) {
        try {
            token->SetLevel(key, 1);
        } catch (const std::out_of_range&) {
            Platform::Log::WarningOnce("Palette: no token overlay \"" + key + "\"");
        }
    });
}

AbstractToolbarTile* ToolbarTiles::AddColoredCrate() {
    return AddTokenToToolbar(kEmptyToken, [](AbstractToken* token) {
        // The level comes first, so that the lookup below can find the crate to colour. The colour
        // is drawn when the tile is built and then stays in its saved token.
        token->SetLevel(MECH::Crate, 1);
        if (auto* crate = dynamic_cast<CrateIntMechanic*>(token->TryGetMechanic(MECH::Crate)))
            crate->SetColor(AbstractColorToken::RandomColor());
    });
}

AbstractToolbarTile* ToolbarTiles::AddEraseAllTool(const std::string& toolName, const std::string& caption,
                                                   const Platform::ObjectTemplate* templ) {
    if (!Platform::Engine::Exists()) return nullptr;
    auto& engine = Platform::Engine::Instance();
    AbstractToolbarTile* tile = NewTile();
    if (!tile) return nullptr;
    // An erase tile skips Init and so saves no token or cell; a click hands over this name and, if
    // there is one, the template.
    tile->specialToolName = toolName;
    // Both a null pointer and an empty template lead on to the text caption.
    if (templ && *templ) {
        tile->specialToolTemplate = *templ;
        if (Platform::SceneObject* picture = engine.Instantiate(*templ)) tile->InitPicture(*picture);
        return tile;
    }
    CellMechanicNode* node = CellMechanicNode::Instance();
    Platform::SceneObject* text = node && node->Text ? engine.Instantiate(node->Text) : nullptr;
    // Without a text template the tile stays blank but works, since its tool name is already set.
    if (!text) return tile;
    if (auto* label = text->GetComponentInChildren<Platform::TextLabel>(true)) label->SetText(caption);
    // The cell node's text is sized in scene units already: at unit scale the caption fits the tile.
    tile->InitPicture(*text);
    return tile;
}

void ToolbarTiles::AddWallTiles() {
    using Mechanic::Cell::CellDividersMechanicNode;
    // The plain wall: the next wall drawn is unlimited.
    if (AbstractToolbarTile* plain = AddMechOnCell(std::string(MECH::CellDividers)))
        plain->OnClickCallback = [] { CellDividersMechanicNode::InitBorderValue = -1; };
    // The wooden wall of life 1: switched off again, then stepped up from none twice.
    AbstractToolbarTile* wooden = AddMechOnCell(std::string(MECH::CellDividers), [](IMechanic* mechanic) {
        mechanic->Toggle();
        if (auto* walls = dynamic_cast<CellDividersMechanic*>(mechanic)) {
            walls->IncBorderIndex(0, 1);
            walls->IncBorderIndex(0, 1);
        }
    });
    // InitBorderValue is shared by both wall tiles, so each sets its own on a click: -1 for the
    // plain wall, 1 for this one. The value then stays until the other wall tile is chosen.
    if (wooden) wooden->OnClickCallback = [] { CellDividersMechanicNode::InitBorderValue = 1; };
}

// ---- ToolbarTiles: the main palette --------------------------------------------------------------------------

void ToolbarTiles::CreateToolbar() {
    if (M3Core* core = M3Core::Instance()) core->SetDummyValues();
    struct Entry {
        Platform::ObjectTemplate templ;
        TemplateKind kind;
    };
    // Templates are gathered in full before the first tile is made, because a snow family entry
    // may need one that comes later in the list.
    std::vector<Entry> templates;
    for (const auto& [name, maker] : M3Templates::Instance().TokenMakers()) {
        Platform::ObjectTemplate templ = maker ? maker() : Platform::ObjectTemplate();
        if (!templ) continue;
        const TemplateKind kind = KindOf(templ);
        if (!kind.token || kind.hidden) continue;
        templates.push_back({std::move(templ), kind});
    }
    // The flag is a pointer to member, so one search serves both grass and snow. The returned
    // pointer goes into the vector, which must not grow after this point.
    auto firstOf = [&templates](bool TemplateKind::*flag) -> const Platform::ObjectTemplate* {
        for (const Entry& entry : templates)
            if (entry.kind.*flag) return &entry.templ;
        return nullptr;
    };

    Clear();
    // Repeated calls install the hooks once. The flag also tells Disconnect to leave the tool
    // hooks in place and OnDestroy to remove them.
    if (!_ownsEditorHooks) {
        _ownsEditorHooks = true;
        InstallToolHooks();
        GeneratorBehaviour::OpenGeneratorView = [](GeneratorCellIntMechanic* mechanic) {
            UI::M3Windows::OpenGeneratorView(mechanic);
        };
    }

    for (const Entry& entry : templates) {
        if (entry.kind.snowFamily) {
            // The entry's own template is not shown: a grass entry uses the first grass template,
            // another one the first snow template. If none is found the entry adds no tile.
            const Platform::ObjectTemplate* first =
                firstOf(entry.kind.grass ? &TemplateKind::grass : &TemplateKind::snow);
            if (first) AddToken(*first, OneLayerOfSnow);
            continue;
        }
        // Plain tokens go straight to AddTokenCopy with false, so they are not flagged as
        // palette-only the way AddToken flags its copies.
        AddTokenCopy(Platform::Engine::Instance().Instantiate(entry.templ), false, {});
    }
    // The calls from here on run in palette order; moving one moves its tile.
    for (const char* overlay : {"Crate", "Ice", "Fixator", "Flasher", "Beetle", "Dirt"}) AddMechOnToken(overlay);
    for (const char* key : {"TeleportEntry", "TileCell", "ArrowCell", "CoverCell", "FixedColorCell", "ProductiveCell"})
        AddMechOnCell(key);
    AddWallTiles();
    AddMechOnCell("HollowCell");
    AddMechOnCell("TopCoverCell", [](IMechanic* mechanic) {
        // The picture's cover must not count the board's pops.
        auto* cover = dynamic_cast<AbstractCellMechanic*>(mechanic);
        CellController* cell = cover ? cover->Cell : nullptr;
        if (!cell) return;
        // Done in the init callback, before the tile's Init makes the picture copy and puts the
        // live cell to sleep.
        for (auto* listener : cell->Object().GetComponentsInChildren<TopCoverBehaviour>(true))
            listener->SetEnabled(false);
    });
    for (const char* key : {"Carpet", "Generator", "Ivy"}) AddMechOnCell(key);
    AddEraseAllTool("eraseAll", "Удал.кл.", nullptr);
    auto* editorNode = EditorMechanicNode::Instance();
    // AddEraseAllTool copies the template into the tile, so this pointer need not outlast the
    // call. Without an editor node the caption is shown instead.
    AddEraseAllTool("eraseTokens", "Очист.кл.", editorNode ? &editorNode->Eraser : nullptr);
    // Raised last, so listeners find the palette complete.
    ToolbarCreatedEvent.Raise();
}

void ToolbarTiles::ClearMechanicTools() {
    if (MechanicTools* tools = ToolsList()) tools->Clear();
}

// ---- ToolbarTiles: the connected palette's hooks -------------------------------------------------------------

void ToolbarTiles::Connect(Platform::SceneObject* tools) {
    // One palette is connected at a time. The hooks below capture nothing and look it up when
    // called, so a later Connect redirects them to the new palette, and they do nothing once it is
    // gone.
    g_connected = Platform::Ref<ToolbarTiles>(this);
    g_tools = Platform::Ref<Platform::SceneObject>(tools);
    MechanicPalette::AddMechOnCell = [](const std::string& key, const std::function<void(IMechanic*)>& init) {
        if (ToolbarTiles* palette = g_connected.Get()) palette->AddMechOnCell(key, init);
    };
    MechanicPalette::AddMechOnToken = [](const std::string& key) {
        if (ToolbarTiles* palette = g_connected.Get()) palette->AddMechOnToken(key);
    };
    MechanicPalette::AddTokenToToolbar = [](const std::string& kind, const std::function<void(AbstractToken*)>& init) {
        if (ToolbarTiles* palette = g_connected.Get()) palette->AddTokenToToolbar(kind, init);
    };
    MechanicPalette::AddWallTiles = [] {
        if (ToolbarTiles* palette = g_connected.Get()) palette->AddWallTiles();
    };
    InstallToolHooks();
}

void ToolbarTiles::Disconnect() {
    // A palette already replaced by a later Connect stops here and leaves the newer one's hooks
    // alone.
    if (g_connected.Unchecked() != this) return;
    g_connected = {};
    g_tools = {};
    MechanicPalette::AddMechOnCell = nullptr;
    MechanicPalette::AddMechOnToken = nullptr;
    MechanicPalette::AddTokenToToolbar = nullptr;
    MechanicPalette::AddWallTiles = nullptr;
    // A palette that built the main toolbar keeps the tool hooks until it is destroyed. With
    // g_tools cleared, its buttons then go to the scene HUD's list.
    if (!_ownsEditorHooks) RemoveToolHooks();
}

void ToolbarTiles::OnDestroy() {
    // Comes first to drop the shared references; the tool hooks it spares for an owning palette
    // are removed just below, together with the generator window hook that CreateToolbar
    // installed.
    Disconnect();
    if (_ownsEditorHooks) {
        RemoveToolHooks();
        GeneratorBehaviour::OpenGeneratorView = nullptr;
    }
    ItemsController<AbstractToolbarTile>::OnDestroy();
}

}  // namespace Quorvane::Match3::M3EditorUI
