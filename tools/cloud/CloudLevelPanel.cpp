/*
 * Gives the level editor a name field and two cloud buttons and passes their clicks to a
 * DropboxFilesHandler. Awake fills in the parts the scene has not set, OnEnable and OnDisable
 * connect and disconnect the buttons, and a click runs Download or Upload. Download goes by the
 * field's text or the running level's name; Upload reads both name and document from M3Core. The
 * transfers themselves run in the handler.
 */
#include "tools/cloud/CloudLevelPanel.h"

#include "engine/core/M3Core.h"
#include "platform/core/Log.h"
#include "platform/draw/TextLabel.h"
#include "platform/input/TouchItem.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/TextInputField.h"
#include "tools/cloud/DropboxFilesHandler.h"

namespace Quorvane::Match3::Utils::Dropbox {

namespace {

constexpr float kButtonWidth = 220.0f;
constexpr float kButtonHeight = 60.0f;
constexpr float kFontSize = 28.0f;

Platform::TouchItem* MakeButton(Platform::SceneObject& parent, const char* name, const char* caption, float x) {
    Platform::SceneObject* object = parent.CreateChild(name);
    object->Node().SetLocalPosition(Platform::Vec3(x, 0.0f, 0.0f));
    object->AddComponent<Platform::TextLabel>()->SetFontSize(kFontSize);
    object->GetComponent<Platform::TextLabel>()->SetText(caption);
    auto* touch = object->AddComponent<Platform::TouchItem>();
    touch->SetSize({kButtonWidth, kButtonHeight});
    return touch;
}

}  // namespace

void CloudLevelPanel::Awake() {
    Platform::SceneObject& root = Object();
    // Parts that are already set are kept, and a handler component already on this object is used
    // before a new one is added.
    if (!handler) {
        auto* found = root.GetComponent<DropboxFilesHandler>();
        handler = Platform::Ref<DropboxFilesHandler>(found ? found : root.AddComponent<DropboxFilesHandler>());
    }
    if (!nameField) {
        Platform::SceneObject* field = root.CreateChild("Name");
        field->Node().SetLocalPosition(Platform::Vec3(-kButtonWidth * 1.25f, 0.0f, 0.0f));
        field->AddComponent<Platform::TextLabel>()->SetFontSize(kFontSize);
        auto* input = field->AddComponent<Platform::TextInputField>();
        input->SetMaxLength(64);
        input->SetPlaceholder("имя уровня");
        nameField = Platform::Ref<Platform::TextInputField>(input);
    }
    if (!downloadButton)
        downloadButton = Platform::Ref<Platform::TouchItem>(MakeButton(root, "Download", "Из облака", 0.0f));
    // The offset is 220 * 1.1 = 242, which leaves a gap of 22 between the two buttons.
    if (!uploadButton)
        uploadButton = Platform::Ref<Platform::TouchItem>(MakeButton(root, "Upload", "В облако", kButtonWidth * 1.1f));
}

void CloudLevelPanel::OnEnable() {
    if (auto* b = downloadButton.Get()) _downloadToken = b->OnClick.Subscribe([this] { Download(); });
    if (auto* b = uploadButton.Get()) _uploadToken = b->OnClick.Subscribe([this] { Upload(); });
}

// Undoes OnEnable, so that switching the panel off and on again does not leave two subscriptions
// and start two transfers per click.
void CloudLevelPanel::OnDisable() {
    if (auto* b = downloadButton.Get()) b->OnClick.Unsubscribe(_downloadToken);
    if (auto* b = uploadButton.Get()) b->OnClick.Unsubscribe(_uploadToken);
    _downloadToken = _uploadToken = 0;
}

// With an empty field and no core the result is an empty string, which the handler's download
// refuses by its name check.
std::string CloudLevelPanel::LevelName() const {
    if (auto* field = nameField.Get(); field && !field->Text().empty()) return field->Text();
    M3Core* core = M3Core::Instance();
    return core ? core->puzzleName : std::string();
}

void CloudLevelPanel::Download() {
    if (auto* h = handler.Get()) h->DownloadPuzzleAndOpen(LevelName());
}

void CloudLevelPanel::Upload() {
    M3Core* core = M3Core::Instance();
    DropboxFilesHandler* h = handler.Get();
    if (!core || !h) return;
    // The running level's name is used and not LevelName(), so a name typed for a download cannot
    // send the board to another level's file.
    const std::string name = core->puzzleName;
    if (!DropboxFilesHandler::IsSafeLevelName(name)) {
        Platform::Log::Error("Cloud upload refused: the running level's name \"" + name + "\" is no single file name");
        return;
    }
    auto document = core->GetNewPuzzleJson();
    if (!document) {
        Platform::Log::Error("Cloud upload: no level is running");
        return;
    }
    h->SaveAtPath(*document, DropboxFilesHandler::LevelPath(name));
}

}  // namespace Quorvane::Match3::Utils::Dropbox
