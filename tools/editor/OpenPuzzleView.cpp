/*
 * Runs the window that turns a typed name into a loaded level, and the blinking of its text
 * cursor. Configure stores child paths, Awake resolves them to components, and OnEnable hooks up
 * the button. A click, Return or keypad Enter all end in OpenPuzzle, which resolves the name
 * through PuzzleNameFor, loads it and closes the window. The _closing flag guards that path, so
 * input arriving while the window closes has no effect. Delayed work runs in tween sequences that
 * are killed when their component is disabled.
 */
#include "tools/editor/OpenPuzzleView.h"

#include <filesystem>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>
#include "engine/core/M3FileUtils.h"
#include "engine/goals_ui/M3Windows.h"
#include "platform/core/Log.h"
#include "platform/draw/TextSprite.h"
#include "platform/fs/FileSystem.h"
#include "platform/input/Input.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/TextInputField.h"

namespace Mirelock::Tools {

using Quorvane::Match3::M3FileUtils;
using Quorvane::Match3::UI::OpenedWindows;

namespace {

// The designer's levels sit in this folder whatever the active control reads.
constexpr std::string_view kDesignerFolder = "M3Puzzles";

// An empty path, a missing child and a child without the component all give an empty Ref, which
// callers must test.
template <class C>
Platform::Ref<C> ChildComponent(Platform::SceneObject& root, const std::string& path) {
    Platform::SceneObject* child = path.empty() ? nullptr : root.FindChild(path);
    return Platform::Ref<C>(child ? child->GetComponent<C>() : nullptr);
}

}  // namespace

// ---- OpenPuzzleView ------------------------------------------------------------------------------------------

void OpenPuzzleView::Configure(const Platform::Json& d) {
    AbstractAnimatedView::Configure(d);
    if (!d.is_object()) return;
    _inputPath = d.value("textInput", std::string());
    _buttonPath = d.value("openPuzzleButton", std::string());
}

void OpenPuzzleView::Awake() {
    // A reference that is already set wins over the configured path.
    if (!textInput) textInput = ChildComponent<Platform::TextInputField>(Object(), _inputPath);
    if (!openPuzzleButton) openPuzzleButton = ChildComponent<Platform::TouchItem>(Object(), _buttonPath);
}

void OpenPuzzleView::OnEnable() {
    // Counts enabled windows, not existing ones; OnDisable takes the same step back, so the two
    // must stay paired.
    ++_openCount;
    OpenedWindows::Add(this);
    if (Platform::TouchItem* button = openPuzzleButton.Get()) {
        // The handler holds a Ref instead of this and does nothing once the Ref is empty.
        Platform::Ref<OpenPuzzleView> self(this);
        _openToken = button->OnClick.Subscribe([self] {
            if (auto* me = self.Get()) me->OpenPuzzle();
        });
        // openPuzzleButton is public and may be reassigned while the window is enabled.
        // Remembering the button actually subscribed to lets OnDisable remove the token from the
        // right one.
        _wiredButton = openPuzzleButton;
    }
}

void OpenPuzzleView::OnDisable() {
    --_openCount;
    OpenedWindows::Remove(this);
    if (Platform::TouchItem* button = _wiredButton.Get()) button->OnClick.Unsubscribe(_openToken);
    _wiredButton.Reset();
    _openToken = 0;
    // Stops a focus still waiting out its delay, so a window closed within half a second does not
    // take the keyboard afterwards.
    _focus.Kill();
}

void OpenPuzzleView::Open() {
    JustOpen();
    FocusOnInput();
}

void OpenPuzzleView::FocusOnInput() {
    // The callback runs later, when the field may be gone, so it carries its own Ref and checks it
    // then.
    Platform::Ref<Platform::TextInputField> input = textInput;
    _focus = Platform::Tweens::NewSequence();
    _focus.AppendInterval(kFocusDelay);
    _focus.AppendCallback([input] {
        if (Platform::TextInputField* field = input.Get()) field->Focus();
    });
}

void OpenPuzzleView::Update() {
    if (_closing) return;
    const Platform::Input& input = Platform::Input::Current();
    // Escape is tested first and returns, so pressing it in the same frame as Return closes the
    // window without loading a level.
    if (input.GetKeyDown(Platform::KeyCode::Escape)) {
        CloseOnce();
        return;
    }
    if (input.GetKeyDown(Platform::KeyCode::Return) || input.GetKeyDown(Platform::KeyCode::KeypadEnter)) OpenPuzzle();
}

void OpenPuzzleView::OpenPuzzle() {
    if (_closing) return;
    const std::string typed = textInput ? textInput->Text() : std::string();
    const std::optional<std::string> name = PuzzleNameFor(typed);
    // Without a name the window stays open and _closing stays false, so the designer can type
    // again.
    if (!name) return;
    // A missing level is logged by the level files and the board keeps its puzzle; the window closes either way.
    M3FileUtils::LoadPuzzle(*name);
    CloseOnce();
}

void OpenPuzzleView::CloseOnce() {
    if (_closing) return;
    // Set before Close so that a nested or later call returns at once. It is not cleared here,
    // which fits a window that is destroyed after closing.
    _closing = true;
    Close();
}

void OpenPuzzleView::DoWhenClosed() {
    if (Platform::TextInputField* field = textInput.Get()) field->Unfocus();
    Platform::Engine::Instance().Destroy(&Object());
}

std::optional<std::string> OpenPuzzleView::PuzzleNameFor(const std::string& typed) {
    const std::vector<std::string> parts = M3FileUtils::SplitName(typed);
    // Only the bare prefix is looked up: "qx" goes on to the folder search, while "set-5" and
    // "qx-12" are returned as typed, with no check that such a level exists.
    if (parts.size() != 1 || parts[0] != kPersonalPrefix) return typed;

    const std::string folder =
        Platform::FileSystem::Combine(M3FileUtils::GetPuzzlesPersistentDataPath(), kDesignerFolder);
    if (!Platform::FileSystem::DirectoryExists(folder)) {
        Platform::Log::Warning("No level folder " + folder + " to look for " + typed + "- levels in");
        return std::nullopt;
    }
    const std::string prefix = std::string(kPersonalPrefix) + "-";
    // The loop returns at its first match, so the order in which ListFiles gives the paths decides
    // which level opens.
    for (const std::string& path : Platform::FileSystem::ListFiles(folder, "*.json")) {
        const std::string file = std::filesystem::path(path).filename().string();
        // The prefix includes the dash, so a file such as "qxa-1.json" is passed over.
        if (!file.starts_with(prefix)) continue;
        // Cutting at the first dot turns "qx-12.json" into "qx-12", returned as it is.
        // "qx-12-2.json" has three name parts and gives "qx-12" as well.
        const std::string stem = file.substr(0, file.find('.'));
        const std::vector<std::string> nameParts = M3FileUtils::SplitName(stem);
        // A second part's file opens its level's first part.
        if (nameParts.size() > 2) return nameParts[0] + "-" + nameParts[1];
        return stem;
    }
    Platform::Log::Warning("No " + prefix + " level in " + folder);
    return std::nullopt;
}

// ---- CursorController ----------------------------------------------------------------------------------------

void CursorController::OnEnable() {
    Platform::Ref<Platform::TextSprite> glyph(Object().GetComponent<Platform::TextSprite>());
    // Builds a callback that sets the given alpha when the sequence reaches it, not now. Without a
    // TextSprite on the object the callbacks do nothing.
    auto alpha = [glyph](float value) {
        return [glyph, value] {
            if (Platform::TextSprite* text = glyph.Get()) text->SetAlpha(value);
        };
    };
    // One cycle lasts a second: the glyph keeps its alpha until 0.5 s, turns to 0 there, returns
    // to 1 at 1.0 s, and the cycle restarts.
    _blink = Platform::Tweens::NewSequence();
    _blink.AppendInterval(kHalfPeriod);
    _blink.AppendCallback(alpha(0.0f));
    _blink.AppendInterval(kHalfPeriod);
    _blink.AppendCallback(alpha(1.0f));
    _blink.SetEase(Platform::EaseKind::Linear);
    _blink.SetLoops(-1, Platform::LoopType::Restart);
}

void CursorController::OnDisable() {
    // The sequence loops without end, so it has to be killed here.
    _blink.Kill();
}

// ---- types -----------------------------------------------------------------------------------------------------

void RegisterEditorWindowTypes() {
    // The HUD's window types are registered along with the editor's, so one call covers both sets.
    Quorvane::Match3::UI::RegisterHudWindowTypes();
    Platform::ComponentRegistry::Register<OpenPuzzleView>();
    Platform::ComponentRegistry::Register<CursorController>();
}

}  // namespace Mirelock::Tools
