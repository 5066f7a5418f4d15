// The editor's cloud buttons: a level name field, "Из облака" (download the named level and open it) and
// "В облако" (upload the running level under its own name). Owned by the level editor tools; the editor scene puts
// one beside the board. An empty name field means the running level's name.
#pragma once

#include <string>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class TextInputField;
class TouchItem;
}  // namespace Platform

namespace Quorvane::Match3::Utils::Dropbox {

class DropboxFilesHandler;

class CloudLevelPanel : public Platform::SceneComponent {
    PLATFORM_TYPE(CloudLevelPanel, Platform::SceneComponent, "Quorvane.Match3.Utils.Dropbox.CloudLevelPanel")

public:
    Platform::Ref<DropboxFilesHandler> handler;  // found or added on the panel's object when it wakes
    Platform::Ref<Platform::TextInputField> nameField;
    Platform::Ref<Platform::TouchItem> downloadButton;
    Platform::Ref<Platform::TouchItem> uploadButton;

    /// The field's text, else the running level's name.
    std::string LevelName() const;
    /// Downloads LevelName() and opens it on the board.
    void Download();
    /// Uploads the running board as a level document to the account's level folder, under the running level's
    /// name; nothing (logged) without a level or for a name that is no single file name.
    void Upload();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::EventToken _downloadToken = 0;
    Platform::EventToken _uploadToken = 0;
};

}  // namespace Quorvane::Match3::Utils::Dropbox
