// Protected storage for sign-in results (an access token, an account id) by name. Owned by the platform secrets
// module; kept in "credentials.json" in the user's config folder ($XDG_CONFIG_HOME/mirelock, else
// ~/.config/mirelock), a file only its owner may read (0600) in a folder only its owner may enter (0700). Values
// never reach the log, the prefs store or any other file. Loaded on first use; process-wide.
#pragma once

#include <string>
#include <string_view>

namespace Platform {

class CredentialStore {
public:
    /// The stored value, or empty text when there is none.
    static std::string Get(std::string_view name);
    /// Changes the value in memory; Save makes it durable.
    static void Set(std::string_view name, std::string_view value);
    /// Replaces the file atomically, created private from its first byte; false (logged, without values) on
    /// an I/O error, the previous file then stays.
    static bool Save();

    static std::string FilePath();
    /// Tests: another file; empty text restores the default. Forgets what was loaded.
    static void SetFilePath(std::string path);
    /// Forgets unsaved changes; the next access reads the file again.
    static void Reload();
};

}  // namespace Platform
