// Level documents to and from a Dropbox account over the HTTP API v2. Inside the editor the designer signs in in
// the system browser (OAuth 2 implicit grant with a fresh state, the redirect caught by a listener on the loopback
// interface) and the token is kept in the protected credential store; a device build sends the configured device token.
// Both operations are fire-and-forget: every step continues on the main thread, a failure ends the operation with an
// error in the log. Owned by the level editor tools; a scene component that tool buttons bind.
//
// Settings (app-settings): "dropboxAppKey" (15 lower-case letters and digits), "dropboxAuthHost" (the
// authorisation page's host), "dropboxContentHost" (the API content host), "dropboxDeviceToken". A host given
// without a scheme is reached over https.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/M3FileUtils.h"
#include "platform/async/Task.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class HttpListener;
}

namespace Quorvane::Match3::Utils::Dropbox {

// The listener's addresses, copied into every asynchronous step so that none of them needs the component alive.
struct LoopbackAddresses {
    std::string host;           // "http://127.0.0.1:52475/"
    std::string redirectUri;    // host + "authorize"
    std::string jsRedirectUri;  // host + "token"
    int port = 0;
};

class DropboxFilesHandler : public Platform::SceneComponent {
    PLATFORM_TYPE(DropboxFilesHandler, Platform::SceneComponent, "Quorvane.Match3.Utils.Dropbox.DropboxFilesHandler")

public:
    static inline const std::string AppKeySetting = "dropboxAppKey";
    static inline const std::string AuthHostSetting = "dropboxAuthHost";
    static inline const std::string ContentHostSetting = "dropboxContentHost";
    static inline const std::string DeviceTokenSetting = "dropboxDeviceToken";
    // Names in the credential store.
    static inline const std::string AccessTokenKey = "access_token";
    static inline const std::string UidKey = "uid";
    // The account's level folder.
    static inline const std::string LevelFolder = "/M3/M3Puzzles/";
    // Registered with the Dropbox app as part of the redirect address.
    static constexpr int LoopbackPort = 52475;

    DropboxFilesHandler();

    // "http://127.0.0.1:52475/", its "authorize" and "token" addresses; fixed at construction.
    const std::string LoopbackHost;
    const std::string RedirectUri;
    const std::string JSRedirectUri;

    /// Fetches "/M3/M3Puzzles/" + name + ".json" and opens it on the scene's board. A name that could lead outside
    /// the puzzles folder, an error reply or a reply that is no level document opens nothing and is logged.
    void DownloadPuzzleAndOpen(const std::string& name);
    /// Uploads `obj` as compact JSON to `path` in the account, overwriting. Written now; sent once signed in.
    template <class T>
    void SaveAtPath(const T& obj, const std::string& path) {
        SaveTextAtPath(FileUtils_M3Core::Serialize(obj), path);
    }
    void SaveTextAtPath(std::string json, const std::string& path);

    // ---- the steps, for callers that await them ----
    /// The upload request itself; its reply, whatever the status.
    Platform::Task<Platform::HttpResponse> SaveAtPathImpl(std::string json, std::string path);
    /// The download request itself; its reply, whatever the status.
    Platform::Task<Platform::HttpResponse> GetFile(std::string token, std::string name);
    /// The device token outside the editor; in it the stored token, or a sign-in in the browser.
    Platform::Task<std::string> GetAccessToken();
    /// Serves the redirect page at the first "/authorize"; other requests stay unanswered.
    Platform::Task<> HandleOAuth2Redirect(Platform::HttpListener& listener);
    /// The page's own address with its fragment, from the first "/token"; that request stays unanswered.
    Platform::Task<std::string> HandleJSRedirect(Platform::HttpListener& listener);

    // ---- pieces with rules of their own ----
    /// The fragment's parameters by name (values as sent, up to a second "="); throws std::invalid_argument
    /// without a fragment, for a parameter without "=", a repeated name, or a missing or empty access_token or uid.
    static std::map<std::string, std::string> ReadFragment(std::string_view uriWithFragment);
    /// True for a name that stays one file inside a folder: not empty, no "..", no path separator, no control
    /// characters.
    static bool IsSafeLevelName(std::string_view name);
    /// The remote file of a level.
    static std::string LevelPath(std::string_view name) { return LevelFolder + std::string(name) + ".json"; }
    /// The "Dropbox-API-Arg" texts of a download and an upload. The path is a JSON string, escaped to ASCII.
    static std::string DownloadArg(std::string_view path);
    static std::string UploadArg(std::string_view path);
    /// "https://" + host, or the setting as it is when it names a scheme.
    static std::string BaseUrl(std::string_view hostSetting);

    /// Tests: the listener's port (0 restores 52475); takes effect for handlers constructed afterwards.
    static void UseLoopbackPort(int port);

private:
    LoopbackAddresses Addresses() const;

    int _port;
};

}  // namespace Quorvane::Match3::Utils::Dropbox
