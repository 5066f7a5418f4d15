/*
 * Moves level documents between the board and Dropbox and signs the editor in when no token is
 * stored. A transfer is a coroutine: it gets a token, sends one HTTP request and logs the result
 * or opens the level. The sign-in starts a listener on the loopback address, opens the browser,
 * serves the redirect page and then waits for that page to send back its address with the token.
 * The work is done by free functions that take copies of the handler's addresses, and the class
 * methods are thin entries to them.
 */
#include "tools/cloud/DropboxFilesHandler.h"

#include <cstdint>
#include <random>
#include <stdexcept>

#include "engine/core/M3Core.h"
#include "engine/core/NewPuzzleJson.h"
#include "platform/app/AppHost.h"
#include "platform/core/Log.h"
#include "platform/fs/FileSystem.h"
#include "platform/net/HttpListener.h"
#include "platform/secrets/CredentialStore.h"

namespace Quorvane::Match3::Utils::Dropbox {

using Platform::AppHost;
using Platform::HttpListener;
using Platform::HttpOutcome;
using Platform::HttpRequest;
using Platform::HttpResponse;
using Platform::Log;
using Platform::Task;

namespace {

// Shared by the whole process and read when a handler is constructed; a later change reaches new
// handlers but not existing ones.
int s_loopbackPort = DropboxFilesHandler::LoopbackPort;

// 128 random bits as hex: binds the hand-back to the sign-in that opened the page.
std::string NewSignInState() {
    std::random_device device;
    static const char* const hex = "0123456789abcdef";
    std::string state;
    // Four draws of 32 bits give eight digits each, 32 in all. Starting at shift 28 keeps leading
    // zeros, so the length does not vary.
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t bits = device();
        for (int shift = 28; shift >= 0; shift -= 4) state += hex[(bits >> shift) & 0xF];
    }
    return state;
}

std::string LoopbackPrefix(int port) {
    return "http://127.0.0.1:" + std::to_string(port) + "/";
}

// The redirect page: beside the editor in the working folder, else the copy shipped with the editor's data.
std::string ReadRedirectPage() {
    // A page that exists but cannot be read is passed over for the next place; the error comes
    // when neither gives a text.
    for (const std::string& path :
         {Platform::FileSystem::Resolve("index.html"),
          Platform::FileSystem::Combine(Platform::FileSystem::AppDataPath(), "editor/index.html")}) {
        if (!Platform::FileSystem::Exists(path)) continue;
        if (auto page = Platform::FileSystem::ReadAllText(path)) return *page;
    }
    throw std::runtime_error("the sign-in redirect page index.html is missing");
}

// The key is put into the sign-in address without escaping. Allowing just lower-case letters and
// digits means that no character in it can end the parameter or start another.
std::string AppKey() {
    const std::string key = AppHost::Setting(DropboxFilesHandler::AppKeySetting);
    bool valid = key.size() == 15;
    for (char c : key) valid = valid && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
    if (!valid)
        throw std::invalid_argument("the app setting " + DropboxFilesHandler::AppKeySetting +
                                    " must be 15 lower-case letters and digits");
    return key;
}

// Appends one code point as \uXXXX (a surrogate pair above the basic plane).
void AppendEscaped(std::string& out, std::uint32_t cp) {
    static const char* const hex = "0123456789abcdef";
    auto unit = [&](std::uint32_t u) {
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4) out += hex[(u >> shift) & 0xF];
    };
    if (cp >= 0x10000) {
        // Splits the 20 bits left after the subtraction into two halves of ten. For U+1F600 the
        // rest is 0xF600: the upper half 0x3D gives d83d, the lower half 0x200 gives de00.
        cp -= 0x10000;
        unit(0xD800 + (cp >> 10));
        unit(0xDC00 + (cp & 0x3FF));
    } else {
        unit(cp);
    }
}

// A JSON string literal in ASCII only, as an HTTP header must carry it: quotes, backslashes and control
// characters escaped, and every character beyond ASCII as \u escapes. Throws for text that is not UTF-8.
std::string JsonAsciiString(std::string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c == '"' || c == '\\') {
                out += '\\';
                out += static_cast<char>(c);
            } else if (c < 0x20 || c == 0x7F) {
                AppendEscaped(out, c);
            } else {
                out += static_cast<char>(c);
            }
            ++i;
            continue;
        }
        // The lead byte tells the length of the sequence. A continuation byte in its place gives 0
        // and is refused, as are lead bytes above 0xF4, which would go past U+10FFFF, and a
        // sequence cut off by the end of the text.
        const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
        if (length == 0 || c > 0xF4 || i + static_cast<std::size_t>(length) > text.size())
            throw std::invalid_argument("a cloud path must be UTF-8 text");
        std::uint32_t cp = c & (0xFF >> (length + 1));
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) throw std::invalid_argument("a cloud path must be UTF-8 text");
            cp = (cp << 6) | (next & 0x3F);
        }
        AppendEscaped(out, cp);
        i += static_cast<std::size_t>(length);
    }
    return out + "\"";
}

Platform::HttpHeaders AuthorisedHeaders(const std::string& token, std::string arg) {
    return {{"Authorization", "Bearer " + token}, {"Dropbox-API-Arg", std::move(arg)}};
}

std::string StatusText(const HttpResponse& response) {
    return std::to_string(response.status) + (response.reason.empty() ? "" : " " + response.reason);
}

// The token comes back in the address fragment, which a browser does not send to a server. The
// page served here has to read it and pass it on in a second request. The listener is held by
// reference and must outlive this task.
Task<> ServeRedirectPage(HttpListener& listener, std::string redirectPath) {
    Log::Info("WOW HandleOAuth2Redirect");
    for (;;) {
        auto next = listener.GetContext();
        std::shared_ptr<Platform::HttpListenerContext> context = co_await next;
        // Anything else the browser asks for (an icon) is left unanswered.
        if (context->Path() != redirectPath) continue;
        context->Reply("text/html", ReadRedirectPage());
        co_return;
    }
}

// Waits for the page's second request and skips requests for other paths. The caller must have
// served the redirect page first, since that page is what makes this request.
Task<std::string> TakeFragmentHandBack(HttpListener& listener) {
    for (;;) {
        auto next = listener.GetContext();
        std::shared_ptr<Platform::HttpListenerContext> context = co_await next;
        if (context->Path() != "/token") continue;
        // Not answered: the page needs no reply, and stopping the listener ends the request.
        auto uri = context->QueryValue("url_with_fragment");
        if (!uri) throw std::invalid_argument("the sign-in page sent no url_with_fragment");
        co_return *uri;
    }
}

std::string PathOf(const std::string& uri) {
    // "http://127.0.0.1:52475/authorize" -> "/authorize"
    const auto scheme = uri.find("://");
    // Starts behind "://" so that its slashes are not taken for the path. An address without a
    // path gives "/".
    const auto slash = uri.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    return slash == std::string::npos ? "/" : uri.substr(slash);
}

// Outside the editor the token comes from an app setting and there is no sign-in. In the editor a
// stored token is returned at once, and the browser is opened only when there is none.
Task<std::string> AccessToken(LoopbackAddresses addresses) {
    if (!AppHost::IsEditor()) {
        std::string token = AppHost::Setting(DropboxFilesHandler::DeviceTokenSetting);
        if (token.empty())
            throw std::runtime_error("no device token: the app setting " + DropboxFilesHandler::DeviceTokenSetting +
                                     " is empty");
        co_return token;
    }
    std::string stored = Platform::CredentialStore::Get(DropboxFilesHandler::AccessTokenKey);
    if (!stored.empty()) co_return stored;

    // Checked before the listener starts and the browser opens, so a wrong setting fails without a
    // half-begun sign-in.
    const std::string appKey = AppKey();
    // Must be listening before the browser opens, because the sign-in ends with a redirect to this
    // port.
    std::unique_ptr<HttpListener> listener = HttpListener::Start("127.0.0.1", addresses.port);
    // Any local program can call the listener: only the answer to this sign-in's own page counts.
    const std::string state = NewSignInState();
    AppHost::OpenUrl(DropboxFilesHandler::BaseUrl(AppHost::Setting(DropboxFilesHandler::AuthHostSetting)) +
                     "/oauth2/authorize?client_id=" + appKey + "&redirect_uri=" + addresses.redirectUri +
                     "&response_type=token&state=" + state);
    auto page = ServeRedirectPage(*listener, PathOf(addresses.redirectUri));
    co_await page;
    auto handBack = TakeFragmentHandBack(*listener);
    const std::string uri = co_await handBack;
    Log::Info("and back...");
    const auto parameters = DropboxFilesHandler::ReadFragment(uri);
    // Compared before the token is read or stored, so an answer with a foreign or missing state
    // leaves the stored sign-in as it was.
    if (auto it = parameters.find("state"); it == parameters.end() || it->second != state)
        throw std::invalid_argument("sign-in answer that this sign-in did not ask for (its state differs)");
    // at() finds both keys: ReadFragment has already thrown if one was missing or empty.
    const std::string& token = parameters.at(DropboxFilesHandler::AccessTokenKey);
    Platform::CredentialStore::Set(DropboxFilesHandler::AccessTokenKey, token);
    Platform::CredentialStore::Set(DropboxFilesHandler::UidKey, parameters.at(DropboxFilesHandler::UidKey));
    // Without a successful save the caller gets an exception and no token, even though the sign-in
    // itself went through.
    if (!Platform::CredentialStore::Save()) throw std::runtime_error("the sign-in could not be stored");
    listener->Stop();
    co_return token;
}

// The parameters are values because the coroutine is suspended while the request runs and must own
// what it uses. A lost connection or an abort throws; a reply with an error status is returned for
// the caller to judge.
Task<HttpResponse> Send(std::string path, Platform::HttpHeaders headers, std::string body, std::string type) {
    auto request =
        HttpRequest::Post(DropboxFilesHandler::BaseUrl(AppHost::Setting(DropboxFilesHandler::ContentHostSetting)),
                          std::move(path), std::move(headers), std::move(body), std::move(type));
    const HttpResponse& response = co_await request->Completion();
    if (response.outcome == HttpOutcome::ConnectionError || response.outcome == HttpOutcome::Aborted)
        throw std::runtime_error(request->Url() + ": " + response.error);
    co_return response;
}

Task<HttpResponse> FetchLevel(std::string token, std::string name) {
    auto send =
        Send("/2/files/download",
             AuthorisedHeaders(token, DropboxFilesHandler::DownloadArg(DropboxFilesHandler::LevelPath(name))), {}, {});
    co_return co_await send;
}

// Gets the token before sending, so the first upload in an editor without a stored token opens the
// sign-in page. The reply goes back as it is, for Upload to log or for the caller of
// SaveAtPathImpl to read.
Task<HttpResponse> PutText(LoopbackAddresses addresses, std::string json, std::string path) {
    auto tokenTask = AccessToken(addresses);
    const std::string token = co_await tokenTask;
    Log::Info("upload to: " + path);
    auto send = Send("/2/files/upload", AuthorisedHeaders(token, DropboxFilesHandler::UploadArg(path)), std::move(json),
                     "application/octet-stream");
    co_return co_await send;
}

Task<> Upload(LoopbackAddresses addresses, std::string json, std::string path) {
    // The path is copied here, not moved, because the error message below still needs it.
    auto put = PutText(std::move(addresses), std::move(json), path);
    const HttpResponse response = co_await put;
    if (response.outcome == HttpOutcome::Success) {
        Log::Info("SAVE: OK");
        Log::Info(response.Summary());
        co_return;
    }
    // An error reply (an expired token, a conflict) is a failed save, not a saved level.
    Log::Error("SAVE FAILED: " + path + ": " + StatusText(response) + " " + response.body);
    Log::Info(response.Summary());
}

Task<> Download(LoopbackAddresses addresses, std::string name) {
    // Comes before the token, so a refused name neither opens a sign-in nor sends a request.
    if (!DropboxFilesHandler::IsSafeLevelName(name)) {
        Log::Error("Cloud level name refused: \"" + name + "\" would not stay inside the puzzles folder");
        co_return;
    }
    auto tokenTask = AccessToken(std::move(addresses));
    const std::string token = co_await tokenTask;
    auto fetch = FetchLevel(token, name);
    const HttpResponse response = co_await fetch;
    // An error body is the service's complaint, not a level: nothing opens, nothing local changes.
    if (response.outcome != HttpOutcome::Success) {
        Log::Error("Cloud level " + name + " not downloaded: " + StatusText(response) + " " + response.body);
        co_return;
    }
    auto document = NewPuzzleJson::FromText(response.body, "cloud level " + name);
    if (!document) {
        Log::Error("Cloud level " + name + " is not a level document; nothing opened");
        co_return;
    }
    Log::Info("GOT SOMETHING: " + response.body);
    // Looked up after the waits and not at the start: the board may have come or gone while the
    // download ran, and a pointer taken earlier could be stale.
    M3Core* core = M3Core::Instance();
    if (!core) {
        Log::Error("Cloud level " + name + " downloaded with no board to open it on");
        co_return;
    }
    core->LoadPuzzle(name, std::make_shared<NewPuzzleJson>(std::move(*document)));
}

}  // namespace

// Members are initialised in the order of their declaration, so LoopbackHost has to be declared
// before the two addresses built from it.
DropboxFilesHandler::DropboxFilesHandler()
    : LoopbackHost(LoopbackPrefix(s_loopbackPort)),
      RedirectUri(LoopbackHost + "authorize"),
      JSRedirectUri(LoopbackHost + "token"),
      _port(s_loopbackPort) {}

// Returns copies, so that a transfer still running does not reach back into a handler that may
// have been destroyed with its scene object.
LoopbackAddresses DropboxFilesHandler::Addresses() const {
    return {LoopbackHost, RedirectUri, JSRedirectUri, _port};
}

// Zero or a negative port brings back the default.
void DropboxFilesHandler::UseLoopbackPort(int port) {
    s_loopbackPort = port > 0 ? port : LoopbackPort;
}

void DropboxFilesHandler::DownloadPuzzleAndOpen(const std::string& name) {
    Platform::Async::Start(Download(Addresses(), name), "DownloadPuzzleAndOpen");
}

void DropboxFilesHandler::SaveTextAtPath(std::string json, const std::string& path) {
    Platform::Async::Start(Upload(Addresses(), std::move(json), path), "SaveAtPath");
}

// Unlike SaveTextAtPath, which starts the upload and logs its result, this gives the caller the
// task to await and the reply to read.
Task<HttpResponse> DropboxFilesHandler::SaveAtPathImpl(std::string json, std::string path) {
    return PutText(Addresses(), std::move(json), std::move(path));
}

Task<HttpResponse> DropboxFilesHandler::GetFile(std::string token, std::string name) {
    return FetchLevel(std::move(token), std::move(name));
}

Task<std::string> DropboxFilesHandler::GetAccessToken() {
    return AccessToken(Addresses());
}

Task<> DropboxFilesHandler::HandleOAuth2Redirect(HttpListener& listener) {
    return ServeRedirectPage(listener, PathOf(RedirectUri));
}

Task<std::string> DropboxFilesHandler::HandleJSRedirect(HttpListener& listener) {
    return TakeFragmentHandBack(listener);
}

// Splits at '&' and '=' and decodes nothing. The text stops at a second '#' and a value at a
// second '=': "#a=1&b=2=x" gives a = 1 and b = 2. What is left must contain a non-empty token and
// user id, or it throws.
std::map<std::string, std::string> DropboxFilesHandler::ReadFragment(std::string_view uriWithFragment) {
    const auto hash = uriWithFragment.find('#');
    if (hash == std::string_view::npos) throw std::invalid_argument("the sign-in address has no fragment");
    std::string_view fragment = uriWithFragment.substr(hash + 1);
    if (const auto second = fragment.find('#'); second != std::string_view::npos) fragment = fragment.substr(0, second);
    std::map<std::string, std::string> parameters;
    while (!fragment.empty()) {
        const auto amp = fragment.find('&');
        const std::string_view piece = fragment.substr(0, amp);
        // A trailing '&' leaves nothing and ends the loop, while a doubled '&&' gives an empty
        // piece, which is refused below for having no '='.
        fragment = amp == std::string_view::npos ? std::string_view{} : fragment.substr(amp + 1);
        const auto eq = piece.find('=');
        if (eq == std::string_view::npos)
            throw std::invalid_argument("sign-in answer with a parameter without a value");  // may hold a secret
        std::string_view value = piece.substr(eq + 1);
        if (const auto next = value.find('='); next != std::string_view::npos) value = value.substr(0, next);
        const std::string name(piece.substr(0, eq));
        // emplace does not replace an existing entry, so a repeated name is noticed and refused
        // rather than one of its values being chosen silently.
        if (!parameters.emplace(name, std::string(value)).second)
            throw std::invalid_argument("sign-in parameter repeated: " + name);
    }
    for (const std::string& required : {AccessTokenKey, UidKey}) {
        auto it = parameters.find(required);
        if (it == parameters.end() || it->second.empty())
            throw std::invalid_argument("sign-in answer without " + required);
    }
    return parameters;
}

bool DropboxFilesHandler::IsSafeLevelName(std::string_view name) {
    // Refuses ".." anywhere in the name, so "a..b" is turned down too. Bytes beyond ASCII pass,
    // which lets Cyrillic names through.
    if (name.empty() || name.find("..") != std::string_view::npos) return false;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7F) return false;
    }
    return true;
}

// The path goes through JsonAsciiString, so a quote in it cannot end the string early and the
// result fits in a header.
std::string DropboxFilesHandler::DownloadArg(std::string_view path) {
    return "{\"path\": " + JsonAsciiString(path) + "}";
}

// With the mode "overwrite", an upload replaces the file already stored at that path.
std::string DropboxFilesHandler::UploadArg(std::string_view path) {
    return "{\"path\": " + JsonAsciiString(path) +
           ",\"mode\": \"overwrite\",\"autorename\": true,\"mute\": false,\"strict_conflict\": false}";
}

// A setting that carries its own scheme is used unchanged, so it can also name a plain http
// server; a bare host name gets https.
std::string DropboxFilesHandler::BaseUrl(std::string_view hostSetting) {
    if (hostSetting.find("://") != std::string_view::npos) return std::string(hostSetting);
    return "https://" + std::string(hostSetting);
}

}  // namespace Quorvane::Match3::Utils::Dropbox
