/*
 * Fills the settings list and handles the clicks of its buttons. The page finds its list in Awake
 * and refills it in Start, so the rows exist only from then on. A switch keeps no state of its
 * own: it reads and flips the flag in the save, and its label is worked out from that flag again
 * after each click.
 */
#include "game/shell/menu/SettingsButtons.h"

#include "game/shell/GameNodeFields.h"
#include "game/shell/Persistence.h"
#include "game/shell/TextUtils.h"
#include "game/shell/VeskSaveJson.h"
#include "game/shell/VeskText.h"
#include "game/shell/menu/PackPageItems.h"
#include "game/shell/ui/TemplateRefs.h"
#include "platform/app/AppHost.h"
#include "platform/draw/TextLabel.h"
#include "platform/text/TextFormat.h"

namespace Mirelock::UI {

namespace {

// A key missing from the table gives an empty text, so the label or title goes blank.
std::string WindowsText(std::string_view key) {
    return App::Utils::VeskText::Get(App::Utils::VeskText::Windows, key).value_or(std::string());
}

// Null when there is no save. The result points into the save object, so callers fetch it anew for
// each use and test it instead of keeping it.
App::Json::AppSettingsJson* Settings() {
    auto save = App::Json::Persistence::Save();
    return save ? &save->appSettings : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- the page

void SettingsUIWizard::Configure(const Platform::Json& d) {
    _listPath = ReadText(d, "packPageItems");
    App::Node::NodeFields::ReadTemplate(d, "soundSettingsItem", soundSettingsItem);
    App::Node::NodeFields::ReadTemplate(d, "rateUsItem", rateUsItem);
}

void SettingsUIWizard::Awake() {
    ResolveRef(packPageItems, Object(), _listPath);
}

// The list is emptied first, so the title and the two rows are not appended behind rows it already
// held.
void SettingsUIWizard::Start() {
    if (PackUI::PackPageItems* list = packPageItems.Get()) list->DestroyAllNow();
    InsertTitle(WindowsText("settings"));
    Append(soundSettingsItem);
    Append(rateUsItem);
}

void SettingsUIWizard::InsertTitle(const std::string& text) {
    if (PackUI::PackPageItems* list = packPageItems.Get()) list->InsertTitle(text);
}

void SettingsUIWizard::Append(const Platform::ObjectTemplate& row) {
    if (PackUI::PackPageItems* list = packPageItems.Get()) list->Append(row);
}

// ---------------------------------------------------------------- switches

void SettingToggleButtonHandler::Configure(const Platform::Json& d) {
    _textPath = ReadText(d, "buttonText");
}

void SettingToggleButtonHandler::Awake() {
    ResolveRef(buttonText, Object(), _textPath);
}

void SettingToggleButtonHandler::UpdateState() {
    if (Platform::TextLabel* label = buttonText.Get()) label->SetText(WindowsText(IsOn() ? "on" : "off"));
}

// The order matters: the commit must come after the flip to store the new value, and the label
// reads the flag last. Without a save the flip does nothing and the label shows "off".
void SettingToggleButtonHandler::HandleClick() {
    Toggle();
    App::Json::Persistence::Commit();
    UpdateState();
}

bool MusicToggleButtonHandler::IsOn() const {
    const auto* settings = Settings();
    return settings && settings->isMusicOn;
}

void MusicToggleButtonHandler::Toggle() {
    if (auto* settings = Settings()) settings->ToggleMusic();
}

bool SoundToggleButtonHandler::IsOn() const {
    const auto* settings = Settings();
    return settings && settings->isSoundOn;
}

void SoundToggleButtonHandler::Toggle() {
    if (auto* settings = Settings()) settings->ToggleSound();
}

// ---------------------------------------------------------------- rate us and help

std::string RateUsButton::StorePageUrl() {
    // Only the package id is escaped, since it is a query value; the host goes in as configured.
    return "https://" + Platform::AppHost::Setting(StoreHostSetting) +
           "/store/apps/details?id=" + Platform::UrlEscape(Platform::AppHost::Setting(PackageIdSetting));
}

void RateUsButton::HandleClick() {
    Platform::AppHost::OpenUrl(StorePageUrl());
}

void QuestionButtonHandler::Configure(const Platform::Json& d) {
    // The present text is passed as the default for a template without the field.
    text = ReadText(d, "text", text);
}

void QuestionButtonHandler::HandleClick() {
    App::Utils::TextUtils::ShowInfo(text);
}

}  // namespace Mirelock::UI
