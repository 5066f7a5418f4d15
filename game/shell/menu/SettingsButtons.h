// The settings page of the main menu and its buttons: the music and sound switches (they flip the save's settings
// and show the "Windows" word for on or off), the rate-us button (the store page in the browser) and the question
// button of stat rows and chest windows (its help text in a toast). Components of the page and of its row
// templates.
#pragma once

#include <string>

#include "engine/goals_ui/AnimatedView.h"
#include "platform/core/Ref.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class TextLabel;
}

namespace Mirelock::UI {

namespace PackUI {
class PackPageItems;
}

class SettingsUIWizard : public Platform::SceneComponent {
    PLATFORM_TYPE(SettingsUIWizard, Platform::SceneComponent, "Mirelock.UI.SettingsUIWizard")

public:
    Platform::Ref<PackUI::PackPageItems> packPageItems;
    Platform::ObjectTemplate soundSettingsItem;
    Platform::ObjectTemplate rateUsItem;

    /// A title row (the windows node's packTitleItem) with the text, appended to the list.
    void InsertTitle(const std::string& text);

    // Template fields: "packPageItems" (child path), "soundSettingsItem", "rateUsItem" (templates).
    void Configure(const Platform::Json& description) override;

protected:
    void Awake() override;
    /// The list emptied, then the "settings" title, the sound row and the rate-us row.
    void Start() override;

private:
    void Append(const Platform::ObjectTemplate& row);
    std::string _listPath;
};

// One switch of the save's settings; the two kinds differ only in the setting they flip.
class SettingToggleButtonHandler : public Quorvane::Match3::AnimatedView::SimpleButtonHandler {
    PLATFORM_TYPE(SettingToggleButtonHandler, Quorvane::Match3::AnimatedView::SimpleButtonHandler,
                  "Mirelock.UI.SettingToggleButtonHandler")

public:
    Platform::Ref<Platform::TextLabel> buttonText;

    /// The text of "on" or "off" of the "Windows" table, after the setting.
    void UpdateState();
    /// Flips the setting (which writes its PrefsStore volume and tells the audio managers), commits, shows it.
    void HandleClick() override;

    // Template fields: "buttonText" (child path).
    void Configure(const Platform::Json& description) override;

protected:
    virtual bool IsOn() const = 0;
    virtual void Toggle() = 0;
    void Awake() override;
    void Start() override { UpdateState(); }

private:
    std::string _textPath;
};

class MusicToggleButtonHandler : public SettingToggleButtonHandler {
    PLATFORM_TYPE(MusicToggleButtonHandler, SettingToggleButtonHandler, "Mirelock.UI.MusicToggleButtonHandler")

protected:
    bool IsOn() const override;
    void Toggle() override;
};

class SoundToggleButtonHandler : public SettingToggleButtonHandler {
    PLATFORM_TYPE(SoundToggleButtonHandler, SettingToggleButtonHandler, "Mirelock.UI.SoundToggleButtonHandler")

protected:
    bool IsOn() const override;
    void Toggle() override;
};

class RateUsButton : public Quorvane::Match3::AnimatedView::SimpleButtonHandler {
    PLATFORM_TYPE(RateUsButton, Quorvane::Match3::AnimatedView::SimpleButtonHandler, "Mirelock.UI.RateUsButton")

public:
    static inline const std::string StoreHostSetting = "storeHost";
    static inline const std::string PackageIdSetting = "packageId";

    /// "https://" + store host + "/store/apps/details?id=" + package id, both app settings.
    static std::string StorePageUrl();
    /// Opens the store page through the app host (recorded headless).
    void HandleClick() override;
};

class QuestionButtonHandler : public Quorvane::Match3::AnimatedView::SimpleButtonHandler {
    PLATFORM_TYPE(QuestionButtonHandler, Quorvane::Match3::AnimatedView::SimpleButtonHandler,
                  "Mirelock.UI.QuestionButtonHandler")

public:
    std::string text;

    /// The help text in a toast (empty when never set).
    void HandleClick() override;

    // Template fields: "text".
    void Configure(const Platform::Json& description) override;
};

}  // namespace Mirelock::UI
