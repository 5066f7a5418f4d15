// Small persistent settings (volumes, last battle id, editor positions) as typed int, float and string values.
// Owned by the platform prefs module; stored as "prefs.json" in the persistent data folder, loaded on first use.
#pragma once

#include <string>
#include <string_view>

namespace Platform {

class PrefsStore {
public:
    static bool HasKey(std::string_view key);
    // A key holding another type reads as the default.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes the file; false (and logged) on an I/O error.
    static bool Save();
    // Forgets unsaved changes; the next access reads the file again (tests, data folder changes).
    static void Reload();
    static std::string FilePath();
};

}  // namespace Platform
