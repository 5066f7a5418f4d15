// The palette's tiles of records (a palette-only cell with one mechanic, a palette-only token) and the hooks through
// which the board mechanics fill the HUD's connected palette and its mechanic tool buttons.
#include <memory>

#include "engine/core/AbstractMechanicsHolder.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/CellController.h"
#include "engine/core/CellMechanicNode.h"
#include "engine/core/IMechanic.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Templates.h"
#include "engine/core/MECH.h"
#include "engine/core/TemplatePictures.h"
#include "engine/goals_ui/EditorHooks.h"
#include "engine/mechanics/CellDividersMechanic.h"
#include "engine/mechanics/CellDividersMechanicNode.h"
#include "engine/mechanics/MechanicPalette.h"
#include "platform/core/Log.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3::M3EditorUI {

namespace {

const Platform::GridPoint kOffBoard{99, 99};
constexpr float kPreviewScale = 0.8f;

// The palette the board mechanics' hooks fill now, and the tool buttons' parent.
Platform::Ref<ToolbarTiles> g_connected;
Platform::Ref<Platform::SceneObject> g_tools;

void AddToolButton(const std::string& caption, const std::function<void()>& action) {
    Platform::SceneObject* parent = g_tools.Get();
    auto* tools = parent ? parent->GetComponent<MechanicTools>() : nullptr;
    if (!tools) return;
    if (MechanicTool* tool = tools->AddOne()) tool->Init(caption, action);
}

void OnWallTileClicked(const RecordToolbarTile& tile, int initBorderValue) {
    Mechanic::Cell::CellDividersMechanicNode::InitBorderValue = initBorderValue;
    if (IEditorSelection* selection = EditorSelection()) selection->SaveToBuffer(std::nullopt, tile._jsonCell);
}

// A copy of the template off the board, marked as a palette preview; none (and nothing left) without a T on it.
template <class T>
T* PaletteOnlyCopy(const Platform::ObjectTemplate& templ) {
    Platform::SceneObject* copy = Platform::Engine::Instance().Instantiate(templ);
    T* holder = copy ? copy->GetComponent<T>() : nullptr;
    if (!holder) {
        if (copy) Platform::Engine::Instance().DestroyNow(copy);
        return nullptr;
    }
    holder->IsForToolbarOnly = true;
    holder->Point = kOffBoard;
    return holder;
}

}  // namespace

// ---- RecordToolbarTile ---------------------------------------------------------------------------------------

void RecordToolbarTile::OnEnable() {
    if (Platform::TouchItem* item = UIItem.Get()) _clickToken = item->OnClick.Subscribe([this] { OnClick(); });
}

void RecordToolbarTile::OnDisable() {
    if (Platform::TouchItem* item = UIItem.Get()) item->OnClick.Unsubscribe(_clickToken);
    _clickToken = 0;
}

void RecordToolbarTile::OnClick() {
    if (OnClickCallback) {
        OnClickCallback();
    } else if (IEditorSelection* selection = EditorSelection()) {
        selection->SaveToBuffer(_jsonToken, _jsonCell, specialToolName,
                                specialToolTemplate ? &specialToolTemplate : nullptr);
    }
    OnSelectedInToolbarEvent();
}

// ---- ToolbarTiles --------------------------------------------------------------------------------------------

RecordToolbarTile* ToolbarTiles::AddTile(Platform::SceneObject& preview) {
    auto& engine = Platform::Engine::Instance();
    Platform::SceneObject* object = engine.CreateObject("Tile");
    auto* touch = object->AddComponent<Platform::TouchItem>();
    object->SetActive(false);
    auto* tile = object->AddComponent<RecordToolbarTile>();
    tile->UIItem = Platform::Ref<Platform::TouchItem>(touch);
    object->SetActive(true);
    // The preview keeps only its pictures: a palette copy must not play.
    UI::StripAllGameScripts(preview);
    preview.SetParent(object, false);
    preview.Node().SetLocalPosition(Platform::Vec3(0, 0, -1));
    preview.Node().SetLocalScale(Platform::Vec3(kPreviewScale, kPreviewScale, 1));
    AddInstance(tile);
    return tile;
}

RecordToolbarTile* ToolbarTiles::AddMechOnCell(const std::string& key, const std::function<void(IMechanic*)>& init) {
    CellMechanicNode* node = CellMechanicNode::Instance();
    if (!node || !node->Cell || !Platform::Engine::Exists()) return nullptr;
    auto* cell = PaletteOnlyCopy<CellController>(node->Cell);
    if (!cell) return nullptr;
    Platform::SceneObject* preview = &cell->Object();
    IMechanic* mechanic = nullptr;
    try {
        cell->SetLevel(key, 1);
        // A mechanic without a level (the walls) is switched on by attaching it.
        mechanic = cell->TryGetMechanic(key) ? cell->TryGetMechanic(key) : cell->GetMechanic(key);
    } catch (const std::out_of_range&) {
        Platform::Log::WarningOnce("Palette: no cell mechanic \"" + key + "\"");
    }
    if (!mechanic) {
        Platform::Engine::Instance().DestroyNow(preview);
        return nullptr;
    }
    if (init) init(mechanic);
    cell->OnUpdateForToolbarTileViewEvent();
    NewJsonCell record;
    if (std::optional<NewJsonCell> written = cell->ToJson()) record = std::move(*written);
    record.x = record.y = 0;
    RecordToolbarTile* tile = AddTile(*preview);
    tile->_jsonCell = std::move(record);
    return tile;
}

RecordToolbarTile* ToolbarTiles::AddTokenToToolbar(const std::string& kind,
                                                   const std::function<void(AbstractToken*)>& init) {
    const Platform::ObjectTemplate templ = M3Templates::Instance().GetTokenByName(kind);
    if (!templ || !Platform::Engine::Exists()) {
        Platform::Log::WarningOnce("Palette: no token template \"" + kind + "\"");
        return nullptr;
    }
    auto* token = PaletteOnlyCopy<AbstractToken>(templ);
    if (!token) return nullptr;
    if (init) init(token);
    token->OnVisualPositionChangedEvent(true, false);
    token->OnUpdateForToolbarTileViewEvent();
    JsonToken record = token->ToJson();
    record.x = record.y = 0;
    RecordToolbarTile* tile = AddTile(token->Object());
    tile->_jsonToken = std::move(record);
    return tile;
}

void ToolbarTiles::AddWallTiles() {
    // The plain wall and the wooden one (life 1): a click also sets the strength of the next wall drawn.
    const struct {
        int initBorderValue;
        int steps;
    } kinds[] = {{-1, 0}, {1, 2}};
    for (const auto& kind : kinds) {
        const int steps = kind.steps;
        RecordToolbarTile* tile = AddMechOnCell(std::string(MECH::CellDividers), [steps](IMechanic* mechanic) {
            // An unlimited North wall, or two steps up from none: life 1.
            if (auto* walls = dynamic_cast<CellDividersMechanic*>(mechanic))
                steps == 0 ? walls->ToggleBorder(0, false) : walls->IncBorderIndex(0, steps);
        });
        if (!tile) continue;
        const int initBorderValue = kind.initBorderValue;
        tile->OnClickCallback = [tile, initBorderValue] { OnWallTileClicked(*tile, initBorderValue); };
    }
}

void ToolbarTiles::Connect(Platform::SceneObject* tools) {
    g_connected = Platform::Ref<ToolbarTiles>(this);
    g_tools = Platform::Ref<Platform::SceneObject>(tools);
    MechanicPalette::AddMechOnCell = [](const std::string& key, const std::function<void(IMechanic*)>& init) {
        if (ToolbarTiles* palette = g_connected.Get()) palette->AddMechOnCell(key, init);
    };
    MechanicPalette::AddTokenToToolbar = [](const std::string& kind, const std::function<void(AbstractToken*)>& init) {
        if (ToolbarTiles* palette = g_connected.Get()) palette->AddTokenToToolbar(kind, init);
    };
    MechanicPalette::AddMechanicTool = AddToolButton;
    MechanicPalette::AddWallTiles = [] {
        if (ToolbarTiles* palette = g_connected.Get()) palette->AddWallTiles();
    };
}

void ToolbarTiles::Disconnect() {
    if (g_connected.Unchecked() != this) return;
    g_connected = {};
    g_tools = {};
    MechanicPalette::AddMechOnCell = nullptr;
    MechanicPalette::AddTokenToToolbar = nullptr;
    MechanicPalette::AddMechanicTool = nullptr;
    MechanicPalette::AddWallTiles = nullptr;
}

void ToolbarTiles::OnDestroy() {
    Disconnect();
    ItemsController<AbstractToolbarTile>::OnDestroy();
}

}  // namespace Quorvane::Match3::M3EditorUI
