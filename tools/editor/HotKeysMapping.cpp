/*
 * Maps editor keys to actions in three tables, for plain keys, Shift and Ctrl, each built once on
 * first request. Because the tables outlive any editor object, their entries look up the running
 * selection or core at the moment of the key press and do nothing if there is none. Mechanic
 * toggles go through the selection's EditSelected or a BoardEditCommand, so each press is one undo
 * step. Level keys go to M3FileUtils, and the ones that step or create a level first check that
 * the running puzzle's name carries a number.
 */
#include "tools/editor/HotKeysMapping.h"

#include <memory>
#include <string>
#include <string_view>

#include "engine/control/PopTokensHandler.h"
#include "engine/control/line/GameBalance.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/IControl.h"
#include "engine/core/IMechanic.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3FileUtils.h"
#include "engine/core/M3Gravity.h"
#include "engine/core/MECH.h"
#include "engine/core/NewPuzzleJson.h"
#include "platform/core/Log.h"
#include "tools/editor/BoardCommands.h"
#include "tools/editor/EditorSelectionHandler.h"
#include "tools/editor/M3Launcher.h"

namespace Mirelock::Tools {

namespace M3 = Quorvane::Match3;
using M3::M3FileUtils;
using Platform::KeyCode;

namespace {

constexpr std::string_view kEmptyToken = "EmptyToken";
// Highest number ScanLevels tries: set-1 up to set-43.
constexpr int kScanLast = 43;

// Runs `action` on the running editor selection; nothing outside the editor.
std::function<void()> OnSelection(void (EditorSelectionHandler::*action)()) {
    // Only the member pointer is captured; the selection is found at each press, so an entry stays
    // valid when the editor is attached or destroyed later.
    return [action] {
        if (EditorSelectionHandler* selection = HotKeysMapping::SelectionHandler()) (selection->*action)();
    };
}

// Steps the holder's mechanic of that key (attached when absent). One attached for the step and left at level 0 (a
// holder that cannot carry it) is taken off again, so the key leaves no empty entry in the level.
void Toggle(M3::AbstractMechanicsHolder& holder, const std::string& key, bool shift) {
    // Has to be read before GetMechanic, which attaches the mechanic when it is absent and would
    // make the answer always true.
    const bool attached = holder.ContainsMechanic(key);
    M3::IMechanic* mechanic = holder.GetMechanic(key);
    if (!mechanic) return;
    shift ? mechanic->ShiftToggle() : mechanic->Toggle();
    auto* level = dynamic_cast<M3::IIntMechanic*>(mechanic);
    // A mechanic attached by this press and still at 0 is removed. One that was there before and
    // stepped from 1 to 0 stays, and so does a mechanic without an integer level.
    if (!attached && level && level->IntValue() == 0) holder.Remove(key);
}

// The selected cell's mechanic of that key steps one level, as one undoable edit.
std::function<void()> ToggleOnCell(std::string_view key) {
    // The closure owns its key as a string, since it stays in a static table and must not depend
    // on the lifetime of the caller's view.
    return [key = std::string(key)] {
        EditorSelectionHandler* selection = HotKeysMapping::SelectionHandler();
        if (!selection) return;
        selection->EditSelected([key](M3::CellController& cell) { Toggle(cell, key, false); });
    };
}

// The wall on the selected cell's north side: the wall between two cells may be kept by either of them, so the
// neighbour's record can change too and the edit is taken back from the whole board.
std::function<void()> ToggleWall(bool shift) {
    return [shift] {
        EditorSelectionHandler* selection = HotKeysMapping::SelectionHandler();
        if (!selection || !selection->CurrentCell) return;
        // The point is fixed at the press and the cell is looked up inside the edit, so running
        // the edit again reaches the same place even if the selection has moved or the cell object
        // has changed.
        const Platform::GridPoint point = selection->_currentPoint;
        selection->CommandManager.ExecuteCmd(std::make_shared<BoardEditCommand>([selection, point, shift] {
            M3::Board* board = selection->Board();
            if (M3::CellController* cell = board ? board->GetCell(point) : nullptr)
                Toggle(*cell, std::string(M3::MECH::CellDividers), shift);
        }));
    };
}

// The same on the selected cell's token; with `orEmpty` an empty cell first gets an empty token to carry it.
std::function<void()> ToggleOnToken(std::string_view key, bool orEmpty = false) {
    return [key = std::string(key), orEmpty] {
        EditorSelectionHandler* selection = HotKeysMapping::SelectionHandler();
        if (!selection || !selection->CurrentCell) return;
        // Checked before EditSelected, so that pressing the key on a cell without a token adds no
        // empty step to the history.
        if (!orEmpty && !selection->GetSelectedToken()) return;
        selection->EditSelected([key, orEmpty](M3::CellController&) {
            // The empty token is created inside the edit, which makes it part of the same undo
            // step as the mechanic it carries.
            M3::AbstractToken* token = orEmpty ? HotKeysMapping::CurrentTokenOrEmpty()
                                               : HotKeysMapping::SelectionHandler()->GetSelectedToken();
            if (token) Toggle(*token, key, false);
        });
    };
}

// N and B step from the running level's number; a name without one is refused here, with the reason.
bool HasLevelNumber(const std::string& name) {
    const auto parts = M3FileUtils::SplitName(name);
    // The second part of the split name must be non-empty and all digits: "12" passes, "12a" does
    // not. A name with fewer than two parts fails here, before parts[1] is touched.
    bool number = parts.size() >= 2 && !parts[1].empty();
    // Loops over an empty string if the check above failed, so the result stays false.
    for (char c : number ? parts[1] : std::string()) number = number && c >= '0' && c <= '9';
    if (!number) Platform::Log::Warning("No level number in the puzzle name: " + name);
    return number;
}

std::function<void()> StepLevel(bool next) {
    return [next] {
        M3Core* core = M3Core::Instance();
        // A refused name has already logged its reason, so the key simply ends here.
        if (!core || !HasLevelNumber(core->puzzleName)) return;
        next ? M3FileUtils::LoadNext() : M3FileUtils::LoadPrev();
    };
}

void SimulationStep() {
    M3Core* core = M3Core::Instance();
    if (!core) return;
    if (M3::M3Gravity* gravity = core->Gravity.Get()) gravity->NextSimulationStep();
    M3Core::MarkEditorDirty();
    // Raised last, so listeners see the board after the gravity step. It is raised even if the
    // core has no gravity object.
    HotKeysMapping::SpacePressedEvent.Raise();
}

void PopReadyRuns() {
    M3Core* core = M3Core::Instance();
    if (!core) return;
    if (auto* pops = core->popTokensHandler.Get()) pops->TryPop();
    M3Core::MarkEditorDirty();
}

void Reload() {
    if (M3Core* core = M3Core::Instance()) M3FileUtils::LoadPuzzle(core->puzzleName);
}

void MockHero() {
    const M3Launcher* launcher = M3Launcher::Instance();
    const std::string hero = launcher ? launcher->TestHero : std::string();
    // Without a launcher the level falls back to 1. The result is only logged; the board does not
    // change.
    const int level = launcher ? launcher->TestLevel : 1;
    const auto data = M3::Control::GameBalance::GetMockHeroByLevel(hero, level);
    Platform::Log::Info("Mock hero " + hero + " at level " + std::to_string(level) + ": card level " +
                        std::to_string(data.cardLevel));
}

void FastDetonations() {
    if (M3Core* core = M3Core::Instance()) core->FastDetonations();
}

std::vector<KeyCommand> BuildPlain() {
    using S = EditorSelectionHandler;
    using K = M3::MECH;
    // Only the crate key passes true to ToggleOnToken, so it alone can start on an empty cell; the
    // fixator, ice and flasher keys need a token. Keypad and bracket keys share the same Plus and
    // Minus here, unlike in the Shift table.
    return {
        {KeyCode::Delete, OnSelection(&S::RemoveInEditor)},
        {KeyCode::C, OnSelection(&S::RepeatLastObject)},
        {KeyCode::Space, SimulationStep},
        {KeyCode::Return, PopReadyRuns},
        {KeyCode::N, StepLevel(true)},
        {KeyCode::B, StepLevel(false)},
        {KeyCode::K, OnSelection(&S::AddRainbowBonus)},
        {KeyCode::Q, Reload},
        {KeyCode::R, OnSelection(&S::Rotate)},
        {KeyCode::Digit1, OnSelection(&S::ChooseToken)},
        {KeyCode::Digit3, OnSelection(&S::ToggleBlackie)},
        {KeyCode::Digit4, ToggleOnToken(K::Fixator)},
        {KeyCode::Digit5, ToggleOnCell(K::ProductiveCell)},
        {KeyCode::I, ToggleOnCell(K::TeleportEntry)},
        {KeyCode::O, ToggleOnCell(K::TeleportExit)},
        {KeyCode::E, ToggleOnCell(K::EggExit)},
        {KeyCode::M, ToggleOnCell(K::ArrowCell)},
        {KeyCode::L, ToggleOnCell(K::TreasureCell)},
        {KeyCode::H, OnSelection(&S::TestTreasure)},
        {KeyCode::F, ToggleOnCell(K::FixedColorCell)},
        {KeyCode::Z, MockHero},
        {KeyCode::Digit6, ToggleOnToken(K::Crate, true)},
        {KeyCode::Digit7, ToggleOnToken(K::Ice)},
        {KeyCode::Digit8, OnSelection(&S::ToggleTokenSnow)},
        {KeyCode::Digit9, ToggleWall(false)},
        {KeyCode::Digit0, ToggleOnToken(K::Flasher)},
        {KeyCode::KeypadPlus, OnSelection(&S::Plus)},
        {KeyCode::KeypadMinus, OnSelection(&S::Minus)},
        {KeyCode::RightBracket, OnSelection(&S::Plus)},
        {KeyCode::LeftBracket, OnSelection(&S::Minus)},
        {KeyCode::PageDown, OnSelection(&S::PageDown)},
        {KeyCode::PageUp, OnSelection(&S::PageUp)},
        {KeyCode::T, FastDetonations},
        {KeyCode::U, M3Core::OnVisualBordersUpdate},
    };
}

std::vector<KeyCommand> BuildShift() {
    using S = EditorSelectionHandler;
    // The value is captured by copy, as the returned closure lives on in the table after this
    // builder has ended.
    auto level = [](int value) {
        return [value] {
            if (EditorSelectionHandler* selection = HotKeysMapping::SelectionHandler()) selection->ChangeLevel(value);
        };
    };
    // Written as a lambda because OnSelection takes a method without parameters, and both forms of
    // SaveToBuffer have some.
    auto copy = [] {
        if (EditorSelectionHandler* selection = HotKeysMapping::SelectionHandler()) selection->SaveToBuffer();
    };
    // With Shift the keypad changes the level of an editable mechanic, while the brackets go
    // directly to the Shift step that ChangeLevel uses only when it finds no such mechanic.
    return {
        {KeyCode::Digit9, ToggleWall(true)},
        {KeyCode::KeypadPlus, level(1)},
        {KeyCode::KeypadMinus, level(-1)},
        {KeyCode::RightBracket, OnSelection(&S::ShiftPlus)},
        {KeyCode::LeftBracket, OnSelection(&S::ShiftMinus)},
        {KeyCode::D, OnSelection(&S::RemoveTokens)},
        {KeyCode::C, copy},
        {KeyCode::A, OnSelection(&S::RemoveAll)},
        // Taken so that the chord does nothing, arrows of the same frame included.
        {KeyCode::O, [] {}},
        {KeyCode::V, OnSelection(&S::RepeatLastObject)},
        {KeyCode::N, [] { HotKeysMapping::NewPuzzle(); }},
        {KeyCode::S, [] { HotKeysMapping::Save(); }},
        {KeyCode::T, [] { HotKeysMapping::ScanLevels(); }},
    };
}

std::vector<KeyCommand> BuildCtrl() {
    using S = EditorSelectionHandler;
    auto copy = [] {
        if (EditorSelectionHandler* selection = HotKeysMapping::SelectionHandler()) selection->SaveToBuffer();
    };
    // The two part keys, N and Delete, call M3FileUtils directly: they need no selection and
    // record no undo step here.
    return {
        {KeyCode::S, [] { HotKeysMapping::Save(); }},         {KeyCode::RightBracket, OnSelection(&S::CtrlPlus)},
        {KeyCode::LeftBracket, OnSelection(&S::CtrlMinus)},   {KeyCode::KeypadPlus, OnSelection(&S::CtrlPlus)},
        {KeyCode::KeypadMinus, OnSelection(&S::CtrlMinus)},   {KeyCode::UpArrow, OnSelection(&S::CtrlUpArrow)},
        {KeyCode::DownArrow, OnSelection(&S::CtrlDownArrow)}, {KeyCode::RightArrow, OnSelection(&S::CtrlRightArrow)},
        {KeyCode::LeftArrow, OnSelection(&S::CtrlLeftArrow)}, {KeyCode::C, copy},
        {KeyCode::V, OnSelection(&S::RepeatLastObject)},      {KeyCode::N, M3FileUtils::LoadNextPart},
        {KeyCode::Delete, M3FileUtils::DeletePuzzlePart},
    };
}

}  // namespace

const std::vector<KeyCommand>& HotKeysMapping::KeyCommands() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. The Shift and Ctrl tables work the same way.
    static const std::vector<KeyCommand> table = BuildPlain();
    return table;
}

const std::vector<KeyCommand>& HotKeysMapping::KeyShiftCommands() {
    static const std::vector<KeyCommand> table = BuildShift();
    return table;
}

const std::vector<KeyCommand>& HotKeysMapping::KeyCtrlCommands() {
    static const std::vector<KeyCommand> table = BuildCtrl();
    return table;
}

EditorSelectionHandler* HotKeysMapping::SelectionHandler() {
    M3Core* core = M3Core::Instance();
    // Null without a core, without a selection on it, or when the selection is of another type,
    // because the cast then fails.
    return core ? dynamic_cast<EditorSelectionHandler*>(core->EditorSelectionHandler()) : nullptr;
}

M3::AbstractToken* HotKeysMapping::CurrentTokenOrEmpty() {
    EditorSelectionHandler* selection = SelectionHandler();
    M3::CellController* cell = selection ? selection->CurrentCell.Get() : nullptr;
    M3::Board* board = selection ? selection->Board() : nullptr;
    if (!cell || !board) return nullptr;
    // An existing token is returned unchanged, so repeated calls do not stack empty tokens on a
    // cell.
    if (M3::AbstractToken* token = board->GetToken(cell->Point)) return token;
    // Changes the board without a command of its own; call it inside an edit, as ToggleOnToken
    // does, or undo will not remove the token.
    return board->AddByPoint(cell->Point, kEmptyToken, M3::TokenColor::All, nullptr);
}

bool HotKeysMapping::NewPuzzle() {
    M3Core* core = M3Core::Instance();
    // The name is checked before any file is touched, so a refusal leaves nothing behind.
    if (!core || !HasLevelNumber(core->puzzleName)) return false;
    auto* control = core->Control();
    if (!control) return false;
    const std::string name = M3FileUtils::GetNextNewPuzzleFileName();
    if (name.empty()) return false;
    auto document = control->CreateEmptyPuzzle();
    // The document has to be on disk before LoadPuzzle can open it by name. A null document is
    // caught first and never reaches the write.
    if (!document || !M3FileUtils::SavePuzzleToPath(*document, M3FileUtils::FolderName() + "/" + name + ".json")) {
        Platform::Log::Error("Could not create the level " + name);
        return false;
    }
    // Opened first: a load ends every running tween, and a text shown before it would vanish with them.
    const bool opened = M3FileUtils::LoadPuzzle(name);
    // Shown even if opening failed, because the file exists by now. A false result after this text
    // therefore means created but not opened.
    M3FileUtils::ShowEditorText("Cоздан новый уровень:\n" + name);
    return opened;
}

bool HotKeysMapping::Save() {
    M3Core* core = M3Core::Instance();
    if (!core) return false;
    // Success is announced only after the write reports it.
    if (!M3FileUtils::SavePuzzle(false)) {
        // The write logged its error; the designer must not read "Saved in" for it.
        M3FileUtils::ShowEditorText("Not saved: " + core->puzzleName);
        return false;
    }
    M3FileUtils::ShowEditorText("Saved in " + core->puzzleName);
    return true;
}

int HotKeysMapping::ScanLevels() {
    Platform::Log::Info("Puzzles found");
    Platform::Log::Info("********************************************");
    const std::string folder = M3FileUtils::FolderName();
    int read = 0;
    // Each document is only read: nothing of it is kept, shown or changed.
    for (int n = 1; n <= kScanLast; ++n) {
        // Stops at the first file that cannot be loaded and does not skip it: with set-1, set-2
        // and set-4 present, the scan ends at 3 and returns 2.
        if (!M3FileUtils::LoadPuzzleFile("set-" + std::to_string(n), folder, true)) break;
        ++read;
    }
    return read;
}

}  // namespace Mirelock::Tools
