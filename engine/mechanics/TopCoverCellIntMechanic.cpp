/*
 * Lays one cover over a rectangle of cells and lifts it when enough tokens of the goal colour have
 * popped. The main cell holds the size, the goal, the progress and weak references to the
 * mechanics of the other covered cells; those carry level 1 and isDependant, and neither count nor
 * save. UpdateMechanicView rebuilds the part of one cell and ends in Redraw, which releases the
 * previous dependants and claims the current rectangle. Changes of size, goal or level all lead
 * back to one of these two.
 */
#include "engine/mechanics/TopCoverCellIntMechanic.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/AbstractColorToken.h"
#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/CellMechanicNode.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Gravity.h"
#include "engine/core/M3Pool.h"
#include "engine/core/TemplatePictures.h"
#include "engine/mechanics/CellLayerParts.h"
#include "engine/mechanics/TopCoverMechanicNode.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/SpriteView.h"
#include "platform/draw/TextLabel.h"
#include "platform/json/JsonRecord.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

using Mechanic::Cell::TopCoverMechanicNode;

namespace {

const char* const kPart = "topCover";
// Blanket size for each covered cell: a width of 1 means two columns, so the blanket is 236 wide.
constexpr float kBlanketCell = 118.0f;
constexpr float kGoalStep = 61.0f;

int RequiredInt(const JsonIntMap& values, const char* key) {
    const int* value = values.get(key);
    if (!value) throw std::out_of_range(std::string("mechArgs.TopCoverCell.") + key + ": missing");
    return *value;
}

// The token is rescanned and its column falls again once its cover is gone.
void Release(CellController* cell) {
    M3Core* core = M3Core::Instance();
    if (!cell || !core) return;
    if (cell->Token) core->GoingToPopAttempt.Add(cell->Token);
    // The column is marked even when the cell holds no token, since tokens above may now fall into
    // it.
    if (auto* gravity = core->Gravity.Get()) gravity->MarkColumnForFallDown(cell->Point.x);
}

}  // namespace

TopCoverCellIntMechanic::TopCoverCellIntMechanic(CellController* cell) : AbstractCellIntMechanic(cell) {
    // The handler captures this; Clear removes it.
    if (M3Core* core = M3Core::Instance())
        _events.Add(core->ChangedNumbersOfColorsInEditor, [this] { OnChangedNumbersOfColors(); });
}

bool TopCoverCellIntMechanic::IsPaletteCell() const {
    return Cell && Cell->IsForToolbarOnly;
}

std::vector<TopCoverCellIntMechanic*> TopCoverCellIntMechanic::Dependants() const {
    std::vector<TopCoverCellIntMechanic*> live;
    // Expired references are skipped. The returned pointers do not keep the mechanics alive, so
    // use them at once and do not store them.
    for (const auto& weak : dependants)
        if (auto mechanic = weak.lock())
            if (auto* cover = dynamic_cast<TopCoverCellIntMechanic*>(mechanic.get())) live.push_back(cover);
    return live;
}

int TopCoverCellIntMechanic::Progress() const {
    // Progress is kept by colour, so after a change of goal colour it reads the count of the new
    // colour, 0 if none has been counted.
    const auto value = _values.find(GoalColor());
    return value == _values.end() ? 0 : value->second;
}

void TopCoverCellIntMechanic::SetGoal(TokenColor color, int amount) {
    // Clearing first keeps a single goal, so the old colour does not stay behind when the colour
    // changes.
    _targets.clear();
    _targets[color] = amount;
}

void TopCoverCellIntMechanic::UpdateText() {
    if (textLabel) textLabel->SetText(std::to_string(Progress()) + "/" + std::to_string(GoalAmount()));
}

// ---- counting ------------------------------------------------------------------------------------------------

void TopCoverCellIntMechanic::ColorTokenPopped(AbstractToken* token) {
    // Covered cells have a level above 0 as well, so isDependant is what keeps them from counting
    // the same pop.
    if (_intValue == 0 || isDependant || !token || token->Color() != GoalColor()) return;
    // With a goal of 5, the fifth matching pop turns 4 into 5 and falls through to the release
    // below.
    const int progress = std::clamp(Progress() + 1, 0, GoalAmount());
    _values[GoalColor()] = progress;
    UpdateText();
    if (progress != GoalAmount()) return;
    // The blanket lifts at once over every covered cell; the freed tokens play again.
    const std::vector<std::weak_ptr<IMechanic>> released = dependants;
    SetIntValue(0);
    Release(Cell);
    for (const auto& weak : released) {
        auto mechanic = weak.lock();
        // An expired reference gives a null pointer here, and the cast of null stays null, so one
        // test covers both cases.
        auto* dependant = dynamic_cast<TopCoverCellIntMechanic*>(mechanic.get());
        if (!dependant) continue;
        // The flag goes first: Redraw returns early for a dependant.
        dependant->isDependant = false;
        dependant->SetIntValue(0);
        Release(dependant->Cell);
    }
}

// ---- view ----------------------------------------------------------------------------------------------------

void TopCoverCellIntMechanic::UpdateMechanicView() {
    if (!Cell) return;
    // coveredPoints is shared by the whole board, and a palette cell has no place on it.
    if (!IsPaletteCell()) {
        if (_intValue != 0)
            TopCoverMechanicNode::coveredPoints.Add(Cell->Point);
        else
            TopCoverMechanicNode::coveredPoints.Remove(Cell->Point);
    }
    if (Platform::SceneObject* old = CellLayerParts::Find(*Cell, kPart)) {
        // The goal group is made anew for each cover, so it is destroyed before the part returns
        // to the pool; otherwise the next user of the part would show an old goal beside its own.
        if (Platform::SceneObject* group = old->FindChild("TargetSprite"); group && Platform::Engine::Exists())
            Platform::Engine::Instance().DestroyNow(group);
        M3Core* core = M3Core::Instance();
        if (core && core->Pool) core->Pool->Despawn(old);
        Cell->parts.erase(kPart);
        // Both pointed into the group just destroyed.
        textLabel = nullptr;
        targetTr = nullptr;
    }
    if (_intValue > 0) {
        TopCoverMechanicNode* node = TopCoverMechanicNode::Instance();
        M3Core* core = M3Core::Instance();
        Platform::SceneObject* part = node && core && core->Pool && node->Cover ? core->Pool->Spawn(node->Cover) : nullptr;
        if (part) {
            part->SetActive(true);
            part->SetParent(&Cell->Object(), false);
            part->Node().SetLocalScale(1.0f);
            part->Node().SetLocalPosition({0.0f, 0.0f, -3.0f});
            // Only the main cell shows a blanket, stretched over the whole rectangle; covered
            // cells keep their part with the blanket hidden and get no goal.
            if (Platform::SceneObject* blanket = part->FindChild("Blanket")) blanket->SetActive(!isDependant);
            if (!isDependant) BuildGoalGroup(*part);
            Cell->parts.insert_or_assign(kPart, part);
        }
    }
    // Comes last because it sizes the blanket and places the goal group created above.
    Redraw();
}

void TopCoverCellIntMechanic::BuildGoalGroup(Platform::SceneObject& part) {
    if (!Platform::Engine::Exists()) return;
    auto& engine = Platform::Engine::Instance();
    CellMechanicNode* cells = CellMechanicNode::Instance();
    Platform::SceneObject* group = engine.CreateObject("TargetSprite", &part);
    group->Node().SetLocalPosition({0.0f, 0.0f, -1.0f});
    // Set before the templates are checked, so Redraw can place the group even if it stays empty.
    targetTr = group;
    if (!cells) return;
    if (cells->SimpleToken) {
        Platform::SceneObject* picture = engine.Instantiate(cells->SimpleToken, group);
        // Only the token's look stays: no rules, no touches.
        UI::StripAllGameScripts(*picture);
        // On the palette the template's own picture stays; on the board it is replaced by the one
        // named after the goal colour.
        if (!IsPaletteCell())
            if (auto* view = picture->GetComponentInChildren<Platform::SpriteView>(true))
                view->SetSprite("NewToken" + std::string(Platform::EnumName(GoalColor())));
        picture->Node().SetLocalPosition({0.0f, 0.0f, 0.0f});
        picture->Node().SetLocalScale({0.7f, 0.7f, 1.0f});
    }
    if (cells->Text) {
        Platform::SceneObject* text = engine.Instantiate(cells->Text, group);
        text->SetName("TargetText");
        text->Node().SetLocalPosition({0.0f, 0.0f, -0.1f});
        textLabel = text->GetComponentInChildren<Platform::TextLabel>(true);
        if (textLabel) textLabel->SetFontSizeMax(15.0f);
        UpdateText();
    }
}

void TopCoverCellIntMechanic::Redraw() {
    // A dependant must not claim cells itself, or covers would spread from cell to cell.
    if (!Cell || IsPaletteCell() || isDependant) return;
    if (_intValue > 0)
        if (Platform::SceneObject* part = CellLayerParts::Find(*Cell, kPart))
            if (Platform::SceneObject* blanket = part->FindChild("Blanket"))
                if (auto* drawer = blanket->GetComponent<Platform::SpriteDrawer>())
                    drawer->SetSize({static_cast<float>(width + 1) * kBlanketCell,
                                     static_cast<float>(height + 1) * kBlanketCell});
    // Everything is released before anything is claimed, so a cover that shrinks frees the cells
    // it no longer reaches. The list is taken first because the member is cleared next.
    const std::vector<TopCoverCellIntMechanic*> previous = Dependants();
    dependants.clear();
    for (TopCoverCellIntMechanic* dependant : previous) {
        dependant->isDependant = false;
        dependant->SetIntValue(0);
    }
    if (_intValue != 0) {
        // Height and width count the cells beyond the main one, and both bounds are included:
        // height 1 and width 2 cover 2 x 3 cells, the main one and five dependants.
        for (int i = 0; i <= height; ++i)
            for (int j = 0; j <= width; ++j) {
                if (i == 0 && j == 0) continue;
                CellController* covered = CellLayerParts::CellAt(Cell->Point + Platform::GridPoint(j, i));
                if (!covered) continue;
                auto* dependant = dynamic_cast<TopCoverCellIntMechanic*>(covered->GetMechanic(MechanicKey()));
                // The cell's own map holds the shared pointer from which the weak reference is
                // made; the cast pointer alone could not provide it.
                const auto* entry = covered->_mechanics.get(MechanicKey());
                if (!dependant || dependant == this || !entry) continue;
                // Must precede the level: a redraw that saw level 1 without the flag would treat
                // this cell as a main one with a rectangle of its own.
                dependant->isDependant = true;
                dependant->SetIntValue(1);
                dependants.push_back(*entry);
            }
    }
    // Shifts the goal by 61 for each extra cell: width 2 and height 1 put it at (122, 61).
    if (targetTr)
        targetTr->Node().SetLocalPosition(
            {kGoalStep * static_cast<float>(width), kGoalStep * static_cast<float>(height), -1.0f});
}

// ---- level file ----------------------------------------------------------------------------------------------

void TopCoverCellIntMechanic::SetArgs(JsonArgs& args) {
    // Covered cells are not written; after loading, Redraw claims them again from the main cell's
    // height and width. Progress is not saved either.
    if (_intValue != 1 || isDependant) return;
    JsonIntMap values;
    values.insert_or_assign("level", _intValue);
    values.insert_or_assign("height", height);
    values.insert_or_assign("width", width);
    values.insert_or_assign("target0_color", static_cast<int>(GoalColor()));
    values.insert_or_assign("target0_value", GoalAmount());
    args.mechArgs.insert_or_assign(MechanicKey(), values);
}

void TopCoverCellIntMechanic::LoadArgsInternal(const JsonArgs& args) {
    AbstractCellIntMechanic::LoadArgsInternal(args);
    const JsonIntMap& values = *args.mechArgs.get(MechanicKey());
    // Height and width come as a pair: once height is present, a missing width throws. The same
    // holds for the goal's colour and value below.
    if (values.contains("height")) {
        height = RequiredInt(values, "height");
        width = RequiredInt(values, "width");
    }
    if (values.contains("target0_color")) {
        const int color = RequiredInt(values, "target0_color");
        // Tested before the cast, so a number outside the enum's range is reported with its value
        // and never becomes a goal.
        if (color < static_cast<int>(TokenColor::All) || color > static_cast<int>(TokenColor::Orange))
            throw std::out_of_range("mechArgs.TopCoverCell.target0_color: " + std::to_string(color) +
                                    " is not a colour");
        SetGoal(static_cast<TokenColor>(color), RequiredInt(values, "target0_value"));
    }
    // Claims the rectangle for the size just read.
    Redraw();
}

void TopCoverCellIntMechanic::Clear() {
    // The board clears every cell, the covered ones included: nothing to release here.
    dependants.clear();
    // Drops the covered role, so a later use of this mechanic does not start out as a dependant.
    isDependant = false;
    AbstractCellIntMechanic::Clear();
    _events.Clear();
}

// ---- editor --------------------------------------------------------------------------------------------------

void TopCoverCellIntMechanic::ChangeHeight(int n) {
    Board* board = CellLayerParts::BoardOf();
    if (!Cell || !board) return;
    // Keeps the cover on the board: with height 9 and the cell at y = 6 at most 2 extra rows fit.
    // On the last row the limit would be 0, so the outer max holds it at 1, and Redraw skips
    // points that have no cell.
    height = std::clamp(height + n, 1, std::max(1, board->Height() - 1 - Cell->Point.y));
    Redraw();
}

void TopCoverCellIntMechanic::ChangeWidth(int n) {
    Board* board = CellLayerParts::BoardOf();
    if (!Cell || !board) return;
    // The same limit along x, from the board's width.
    width = std::clamp(width + n, 1, std::max(1, board->Width() - 1 - Cell->Point.x));
    Redraw();
}

void TopCoverCellIntMechanic::OnShiftPlus() {
    SetGoal(GoalColor(), GoalAmount() + 1);
    UpdateText();
    Redraw();
}

void TopCoverCellIntMechanic::OnShiftMinus() {
    // The goal stops at 1, so at least one pop is needed to lift the cover.
    SetGoal(GoalColor(), std::max(1, GoalAmount() - 1));
    UpdateText();
    Redraw();
}

void TopCoverCellIntMechanic::OnCtrlMinus() {
    SetIntValue(std::clamp(_intValue - 1, 0, 2));
}

void TopCoverCellIntMechanic::ColorUp() {
    SetGoal(AbstractColorToken::ShiftColorBy(GoalColor(), 1), GoalAmount());
    // A full rebuild and not just Redraw, because the goal's picture is chosen only while the
    // group is built.
    UpdateMechanicView();
    M3Core::MarkEditorDirty();
}

void TopCoverCellIntMechanic::ColorDown() {
    SetGoal(AbstractColorToken::ShiftColorBy(GoalColor(), -1), GoalAmount());
    UpdateMechanicView();
    M3Core::MarkEditorDirty();
}

void TopCoverCellIntMechanic::OnChangedNumbersOfColors() {
    if (!Cell) return;
    // A shift by 0 tests the colour against the changed number of colours. If it comes back the
    // same, the view is left alone and the editor is not marked dirty.
    const TokenColor clamped = AbstractColorToken::ShiftColorBy(GoalColor(), 0);
    if (clamped == GoalColor()) return;
    SetGoal(clamped, GoalAmount());
    UpdateMechanicView();
    M3Core::MarkEditorDirty();
}

}  // namespace Quorvane::Match3
