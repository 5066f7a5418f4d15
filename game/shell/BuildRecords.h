// Small records kept beside the save: the developer switch file, the build date resource and the release numbers
// the developer menus show. Plain values; Persistence owns the current DevSettings.
#pragma once

#include <string>

#include "platform/json/JsonRecord.h"
#include "platform/time/Clock.h"

namespace Mirelock::App::Json {

// "dev-settings.json": when disableSave is on, commits are skipped inside the editor.
struct DevSettings {
    bool disableSave = false;
    static void Fields(Platform::FieldTable<DevSettings>& t) { t.Field("disableSave", &DevSettings::disableSave); }
};

// The shipped text resource "build-data".
struct BuildData {
    Platform::DateTime buildDate;
    static void Fields(Platform::FieldTable<BuildData>& t) { t.Field("buildDate", &BuildData::buildDate); }
};

// The data asset of the release numbers.
struct ReleaseSettings {
    int bundleVersionCode = 0;
    std::string bundleVersion;

    /// "build <code>\n<build date as MM/dd/yyyy HH:mm:ss>".
    std::string BuildText(const BuildData& build) const {
        return "build " + std::to_string(bundleVersionCode) + "\n" + build.buildDate.ToGeneralString();
    }
    static void Fields(Platform::FieldTable<ReleaseSettings>& t) {
        t.Field("bundleVersionCode", &ReleaseSettings::bundleVersionCode);
        t.Field("bundleVersion", &ReleaseSettings::bundleVersion);
    }
};

}  // namespace Mirelock::App::Json
