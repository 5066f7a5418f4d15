// The cloud level client against loopback fakes of the storage service and of the browser's sign-in redirect.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Board.h"
#include "engine/core/M3Core.h"
#include "engine/core/NewPuzzleJson.h"
#include "platform/app/AppHost.h"
#include "platform/async/Task.h"
#include "platform/core/Log.h"
#include "platform/fs/FileSystem.h"
#include "platform/input/TouchItem.h"
#include "platform/loop/Engine.h"
#include "platform/net/HttpListener.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/random/EngineRandom.h"
#include "platform/secrets/CredentialStore.h"
#include "platform/ui/TextInputField.h"
#include "tests/platform/LoopbackServer.h"
#include "tests/platform/TempFolder.h"
#include "tools/cloud/CloudLevelPanel.h"
#include "tools/cloud/DropboxFilesHandler.h"
#include "tools/standalone/StandaloneScene.h"

namespace Quorvane::Match3::Utils::Dropbox {
namespace {

using Platform::AppHost;
using Platform::CredentialStore;

// The 5 by 6 size is what the download test reads back from the board. The token and cell lists
// are empty, so the document is about as small as one that still opens can be.
const char* const kLevel =
    R"({"width":5,"height":6,"maxRainbowValue":5,"colors":4,"maxSteps":20,"maxTime":0,"targets":[],)"
    R"("tokens":[],"cells":[]})";
// A distinctive text, so a search for it through log entries or the prefs file cannot match by
// chance.
const std::string kToken = "sl.SECRET-token-8d1f";
const std::string kUid = "90210";
const char* const kPage = "<html>redirect page</html>";

// One request the fake storage service received.
struct Received {
    std::string path, authorization, arg, type, body;
    // An absent header also reads as an empty string, so its presence is recorded separately. The
    // download test needs this to tell "no Content-Type" from an empty one.
    bool hasType = false;
};

// The storage service: records every request and answers with the configured status and body.
class FakeStorage {
public:
    // Both endpoints share one handler and one configured answer, so a test tells uploads from
    // downloads by the recorded path. A request to another path is not recorded.
    FakeStorage() {
        for (const char* path : {"/2/files/download", "/2/files/upload"}) {
            server.Server().Post(path, [this](const httplib::Request& req, httplib::Response& res) {
                // Handlers run on the server's threads while the test thread reads through Count
                // and At. Tests change status and body without this lock, so they must do it
                // between requests, after Idle has returned.
                std::lock_guard lock(mutex);
                received.push_back({req.path, req.get_header_value("Authorization"),
                                    req.get_header_value("Dropbox-API-Arg"), req.get_header_value("Content-Type"),
                                    req.body, req.has_header("Content-Type")});
                res.status = status;
                res.set_content(body, "application/octet-stream");
            });
        }
        // Started last, when both routes are in place, so no request can arrive before its handler
        // exists.
        server.Start();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(server.Port()); }
    std::size_t Count() {
        std::lock_guard lock(mutex);
        return received.size();
    }
    // Returns a copy, because a reference into the vector could dangle once a later request makes
    // it grow. An index past the end throws instead of reading stray memory.
    Received At(std::size_t i) {
        std::lock_guard lock(mutex);
        return received.at(i);
    }

    std::mutex mutex;
    std::vector<Received> received;
    int status = 200;
    std::string body = "{}";
    // Declared last and so destroyed first, while the mutex, the list and the reply fields that
    // its handlers use still exist.
    PlatformTest::LoopbackServer server;
};

// A browser request's end: none when the connection ended without an answer.
std::future<std::optional<std::pair<int, std::string>>> Browse(int port, std::string target) {
    // The async policy forces a real thread. A deferred call would run inside get(), leaving the
    // test thread unable to run the frames that answer the request. The future's destructor waits
    // for the thread, so each request has to end before the test can.
    return std::async(std::launch::async, [port, target = std::move(target)] {
        httplib::Client client("127.0.0.1", port);
        // Longer than the 20 seconds RunUntil allows, so a request the listener leaves pending is
        // not ended by the client's own timeout first.
        client.set_read_timeout(60, 0);
        auto result = client.Get(target);
        return result ? std::optional(std::pair(result->status, result->body)) : std::nullopt;
    });
}

std::string Encode(const std::string& text) {
    // Escapes "#", "&" and "=" so that a whole address travels as one query value; a bare "&"
    // would split it. An escape already present is escaped again: "%3A" becomes "%253A", and one
    // decoding gives "%3A" back.
    return httplib::detail::encode_query_param(text);
}

// Gives each test its own folder, fake storage, port, engine and handler. A test calls the
// handler, runs frames through RunUntil or Idle until its tasks finish, then checks the stored
// requests, the opened addresses and the log. Much of the setup is process-wide state, which
// TearDown has to put back.
class DropboxFilesHandlerTest : public ::testing::Test {
protected:
    // Order matters: the data path is set before the prefs reload, so prefs come from the
    // temporary folder. The test port is set before the handler is created, because a handler has
    // its addresses as soon as it is built.
    void SetUp() override {
        Platform::FileSystem::SetPersistentDataPath(temp / "data");
        Platform::FileSystem::SetWorkingPath(temp.Path());
        // Placed in the working folder, from which the sign-in serves it as the answer to
        // /authorize.
        temp.Put("index.html", kPage);
        CredentialStore::SetFilePath(CredentialsFile());
        Platform::PrefsStore::Reload();
        Platform::Log::SetConsoleLevel(Platform::LogLevel::Warning);
        Platform::Random::Seed(7);
        port = PlatformTest::ClosedLoopbackPort();
        DropboxFilesHandler::UseLoopbackPort(port);
        AppHost::SetEditor(true);
        AppHost::SetSetting(DropboxFilesHandler::AppKeySetting, "abcdefghij12345");
        // The .invalid domain is reserved and does not resolve. Nothing has to reach it, since the
        // tests just read the address that would have been opened.
        AppHost::SetSetting(DropboxFilesHandler::AuthHostSetting, "http://auth.invalid");
        AppHost::SetSetting(DropboxFilesHandler::ContentHostSetting, storage.Url());
        AppHost::SetSetting(DropboxFilesHandler::DeviceTokenSetting, "device-token-1");
        handlerObject = engine->CreateObject("cloud");
        handler = handlerObject->AddComponent<DropboxFilesHandler>();
    }
    // Tasks are dropped first, while the objects they may use still exist; one test ends with a
    // sign-in still waiting. The scene goes before the engine it was built on. The process-wide
    // settings follow, and prefs reload last, once the temporary path is cleared.
    void TearDown() override {
        Platform::Async::Reset();
        scene.reset();
        engine.reset();
        AppHost::Reset();
        DropboxFilesHandler::UseLoopbackPort(0);
        CredentialStore::SetFilePath({});
        Platform::FileSystem::SetPersistentDataPath({});
        Platform::FileSystem::SetWorkingPath({});
        Platform::PrefsStore::Reload();
    }

    std::string CredentialsFile() const { return temp / "config/mirelock/credentials.json"; }
    // Stores a token without a uid, which is enough for a handler to skip the sign-in. A failed
    // assertion here leaves this helper, not the calling test.
    void StoreToken(const std::string& token) {
        CredentialStore::Set(DropboxFilesHandler::AccessTokenKey, token);
        ASSERT_TRUE(CredentialStore::Save());
    }
    // Built on first use, so tests that open no level do without a scene. Later calls return the
    // same one.
    Mirelock::Tools::StandaloneScene& Scene() {
        if (!scene) scene = std::make_unique<Mirelock::Tools::StandaloneScene>(*engine);
        return *scene;
    }
    // Frames, as the editor runs them, until `done`; the wall-clock guard only stops a hung test.
    template <typename F>
    bool RunUntil(F done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            // A frame is always a sixtieth of a second of engine time, however long it really
            // takes. The short sleep after it lets the network threads make progress.
            engine->RunFrame(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Waits for all running tasks, so a sign-in and the upload that follows it are covered by one
    // call. It relies on the handler's task counting as running by the time the handler's method
    // returns; otherwise this would succeed at once.
    bool Idle() {
        return RunUntil([] { return Platform::Async::RunningCount() == 0; });
    }
    // The browser's part of a sign-in once the page is open: an icon, the redirect page, the fragment hand-back.
    struct Browser {
        std::future<std::optional<std::pair<int, std::string>>> icon, page, handBack;
    };
    // Plays the browser in order: wait for the opened address, ask for an icon and the page, then
    // hand the fragment back. The futures are returned unread, as the icon and hand-back may stay
    // pending until the sign-in ends.
    Browser SignInBrowser(const std::string& fragment) {
        Browser b;
        EXPECT_TRUE(RunUntil([] { return !AppHost::OpenedUrls().empty(); }));
        b.icon = Browse(port, "/favicon.ico");
        b.page = Browse(port, "/authorize");
        // Polls with a zero wait so that frames keep running, because the page is answered while
        // the engine runs. The hand-back must come after it, as a real page's script runs once the
        // page has loaded.
        EXPECT_TRUE(RunUntil([&] { return b.page.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
        // The page's answer carries back the state the sign-in sent, unless the case gives its own.
        const std::string& url = AppHost::OpenedUrls().back();
        // Skips the 7 characters of "&state=" and takes the rest of the address, so it depends on
        // state being the last parameter.
        const std::string state = url.substr(url.find("&state=") + 7);
        const std::string self = "http://127.0.0.1:" + std::to_string(port) + "/authorize#" + fragment +
                                 (fragment.find("state=") == std::string::npos ? "&state=" + state : "");
        // Browsers do not send a fragment to the server, so the page passes its full address on as
        // a query value.
        b.handBack = Browse(port, "/token?url_with_fragment=" + Encode(self));
        return b;
    }
    // Searches the stack text as well as the message, since a secret could leak through either.
    bool LogHolds(const Platform::LogCapture& log, const std::string& text) {
        for (const auto& e : log.Entries())
            if (e.text.find(text) != std::string::npos || e.stack.find(text) != std::string::npos) return true;
        return false;
    }

    PlatformTest::TempFolder temp;
    FakeStorage storage;
    int port = 0;
    // Declared after the folder and storage and before the scene, so even without TearDown the
    // scene would be destroyed first and the engine next.
    std::unique_ptr<Platform::Engine> engine = std::make_unique<Platform::Engine>();
    std::unique_ptr<Mirelock::Tools::StandaloneScene> scene;
    // Plain pointers into the engine's objects; they must not be used once TearDown has reset the
    // engine.
    Platform::SceneObject* handlerObject = nullptr;
    DropboxFilesHandler* handler = nullptr;
};

TEST_F(DropboxFilesHandlerTest, TheListenerAddressesAreTheRegisteredOnes) {
    // Zero undoes the test port from SetUp, so the handler built next shows its fixed addresses.
    DropboxFilesHandler::UseLoopbackPort(0);
    DropboxFilesHandler fixed;
    EXPECT_EQ(fixed.LoopbackHost, "http://127.0.0.1:52475/");
    EXPECT_EQ(fixed.RedirectUri, "http://127.0.0.1:52475/authorize");
    EXPECT_EQ(fixed.JSRedirectUri, "http://127.0.0.1:52475/token");
}

TEST_F(DropboxFilesHandlerTest, ASignInInTheBrowserStoresTheTokenPrivatelyAndUploadsWithIt) {
    Platform::LogCapture log;
    NewPuzzleJson level = *NewPuzzleJson::FromText(kLevel);
    handler->SaveAtPath(level, "/M3/M3Puzzles/qx-7-1.json");

    Browser browser =
        SignInBrowser("access_token=" + kToken + "&token_type=bearer&uid=" + kUid + "&account_id=dbid%3AAAB");
    ASSERT_TRUE(Idle());
    ASSERT_EQ(AppHost::OpenedUrls().size(), 1u);
    const std::string& url = AppHost::OpenedUrls()[0];
    // Comparing the whole prefix also fixes the parameter order and shows that the redirect
    // address is sent unescaped. The random state has to stay outside the comparison.
    const std::string prefix = "http://auth.invalid/oauth2/authorize?client_id=abcdefghij12345&redirect_uri=" +
                               std::string("http://127.0.0.1:") + std::to_string(port) +
                               "/authorize&response_type=token&state=";
    ASSERT_EQ(url.substr(0, prefix.size()), prefix);
    EXPECT_EQ(url.size(), prefix.size() + 32);  // 128 bits of hex
    const auto page = browser.page.get();
    ASSERT_TRUE(page);
    EXPECT_EQ(*page, std::pair(200, std::string(kPage)));
    // The icon and the hand-back were never answered; the sign-in's end stopped the listener and ended them.
    for (auto* passedOver : {&browser.icon, &browser.handBack}) {
        const auto end = passedOver->get();
        // Either end is accepted, a dropped connection or an error status, because which one the
        // client sees depends on how the listener stops.
        EXPECT_TRUE(!end || end->first != 200);
    }
    // Binding the port again works only if the sign-in's listener has released it.
    EXPECT_NO_THROW(Platform::HttpListener::Start("127.0.0.1", port));

    // One save call is enough: the upload held up by the sign-in goes out by itself afterwards.
    ASSERT_EQ(storage.Count(), 1u);
    const Received upload = storage.At(0);
    EXPECT_EQ(upload.path, "/2/files/upload");
    EXPECT_EQ(upload.authorization, "Bearer " + kToken);
    EXPECT_EQ(upload.arg, R"({"path": "/M3/M3Puzzles/qx-7-1.json","mode": "overwrite","autorename": true,)"
                          R"("mute": false,"strict_conflict": false})");
    EXPECT_EQ(upload.type, "application/octet-stream");
    EXPECT_EQ(upload.body, level.ToText());

    for (const char* line :
         {"WOW HandleOAuth2Redirect", "and back...", "upload to: /M3/M3Puzzles/qx-7-1.json", "SAVE: OK"})
        EXPECT_TRUE(log.Contains(line)) << line;
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
    EXPECT_FALSE(LogHolds(log, kToken));
    // Searched with its "uid=" prefix, because five bare digits could turn up in a log by chance.
    EXPECT_FALSE(LogHolds(log, "uid=" + kUid));

    struct stat st {};
    ASSERT_EQ(::stat(CredentialsFile().c_str(), &st), 0);
    // The mask drops the file type bits; 0600 leaves reading and writing to the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Reloading first makes the two checks below read what reached the file, not values left in
    // memory.
    CredentialStore::Reload();
    EXPECT_EQ(CredentialStore::Get("access_token"), kToken);
    EXPECT_EQ(CredentialStore::Get("uid"), kUid);
    // Nothing of the sign-in lands in the prefs store or the data folder.
    EXPECT_EQ(temp.Get("data/prefs.json").find(kToken), std::string::npos);
}

TEST_F(DropboxFilesHandlerTest, AStoredTokenStartsNoListenerAndOpensNoBrowser) {
    StoreToken("stored-token");
    // Something else holds the listener's port: a sign-in attempt would fail on it.
    PlatformTest::LoopbackServer portHolder;
    DropboxFilesHandler::UseLoopbackPort(portHolder.Port());
    portHolder.Start();
    // The fixture's handler was made while the earlier port was set, so a new one is needed to
    // meet the occupied port.
    auto* other = handlerObject->AddComponent<DropboxFilesHandler>();
    Platform::LogCapture log;
    other->SaveAtPath(NewPuzzleJson{}, "/a.json");
    ASSERT_TRUE(Idle());
    EXPECT_TRUE(AppHost::OpenedUrls().empty());
    ASSERT_EQ(storage.Count(), 1u);
    EXPECT_EQ(storage.At(0).authorization, "Bearer stored-token");
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

TEST_F(DropboxFilesHandlerTest, ADeviceSendsItsConfiguredTokenWhateverTheStoreHolds) {
    StoreToken("stored-token");
    // Outside the editor the stored token is passed over, and no sign-in starts either.
    AppHost::SetEditor(false);
    handler->SaveAtPath(NewPuzzleJson{}, "/a.json");
    ASSERT_TRUE(Idle());
    EXPECT_TRUE(AppHost::OpenedUrls().empty());
    ASSERT_EQ(storage.Count(), 1u);
    EXPECT_EQ(storage.At(0).authorization, "Bearer device-token-1");
}

TEST_F(DropboxFilesHandlerTest, AnUploadIsReportedSavedOnlyOnASuccessStatus) {
    StoreToken("stored-token");
    struct Case {
        int status;
        bool saved;
    };
    for (const Case& c : {Case{200, true}, Case{401, false}, Case{409, false}}) {
        SCOPED_TRACE(c.status);
        storage.status = c.status;
        storage.body = c.saved ? R"({"name":"a.json"})" : R"({"error_summary":"expired_access_token/"})";
        // A fresh capture for each case keeps an earlier failure out of the error count.
        Platform::LogCapture log;
        handler->SaveAtPath(NewPuzzleJson{}, "/a.json");
        ASSERT_TRUE(Idle());
        EXPECT_EQ(log.Contains("SAVE: OK"), c.saved);
        EXPECT_EQ(log.Count(Platform::LogLevel::Error), c.saved ? 0 : 1);
        // The failure line names both the path and the status, for example "SAVE FAILED: /a.json:
        // 409".
        if (!c.saved) EXPECT_TRUE(log.Contains("SAVE FAILED: /a.json: " + std::to_string(c.status)));
        EXPECT_TRUE(log.Contains(std::to_string(c.status) + " "));  // the reply's summary
    }
}

TEST_F(DropboxFilesHandlerTest, ADownloadOpensOnlyALevelDocumentFromASuccessReply) {
    StoreToken("stored-token");
    // The handler is not given the scene, so it must exist before the first download for a level
    // to have somewhere to open.
    Mirelock::Tools::StandaloneScene& s = Scene();
    struct Case {
        const char* name;
        int status;
        std::string body;
        bool opens;
        const char* why;
    };
    // The case that opens must come last: its board cells and current-load.json stay behind, and
    // would break the checks of a refused case that followed it.
    for (const Case& c : {Case{"error status", 409, R"({"error_summary":"path/not_found/"})", false, "409"},
                          Case{"not json", 200, "<html>gateway</html>", false, "not a level document"},
                          Case{"not an object", 200, "[1,2]", false, "not a level document"},
                          Case{"a level", 200, kLevel, true, "GOT SOMETHING: "}}) {
        SCOPED_TRACE(c.name);
        storage.status = c.status;
        storage.body = c.body;
        // Records pile up across cases, so each one checks for a single new request instead of a
        // fixed total.
        const std::size_t before = storage.Count();
        Platform::LogCapture log;
        handler->DownloadPuzzleAndOpen("qx-7-1");
        ASSERT_TRUE(Idle());
        ASSERT_EQ(storage.Count(), before + 1);
        EXPECT_TRUE(log.Contains(c.why));
        EXPECT_EQ(s.board->HasCells(), c.opens);
        // Opening a level copies it to the current load; nothing else touches the data folder.
        EXPECT_EQ(Platform::FileSystem::Exists(temp / "data/current-load.json"), c.opens);
        if (c.opens) {
            EXPECT_EQ(s.core->puzzleName, "qx-7-1");
            EXPECT_EQ(s.board->Width(), 5);
            EXPECT_EQ(s.board->Height(), 6);
        }
    }
    // The first case's request stands for all of them, since each asks for the same level and only
    // the reply differs.
    const Received download = storage.At(0);
    EXPECT_EQ(download.path, "/2/files/download");
    EXPECT_EQ(download.authorization, "Bearer stored-token");
    EXPECT_EQ(download.arg, R"({"path": "/M3/M3Puzzles/qx-7-1.json"})");
    EXPECT_FALSE(download.hasType);
    EXPECT_EQ(download.body, "");
}

TEST_F(DropboxFilesHandlerTest, ALevelNameThatLeadsOutOfThePuzzlesFolderIsRefusedBeforeAnyRequest) {
    StoreToken("stored-token");
    // Covers both kinds of slash, the parent folder, an empty name and a line break.
    for (const char* name : {"../save", "..", "set/1", "set\\1", "", "a\nb"}) {
        SCOPED_TRACE(name);
        Platform::LogCapture log;
        handler->DownloadPuzzleAndOpen(name);
        ASSERT_TRUE(Idle());
        EXPECT_TRUE(log.Contains("Cloud level name refused"));
    }
    EXPECT_EQ(storage.Count(), 0u);
    // The check is not limited to ASCII, and a dot inside a name is accepted although ".." as a
    // name is refused.
    for (const char* name : {"qx-7-1", "set-4-1", "уровень-1", "a.b"})
        EXPECT_TRUE(DropboxFilesHandler::IsSafeLevelName(name));
}

TEST_F(DropboxFilesHandlerTest, AFailedSignInStoresNothingAndFreesThePort) {
    struct Case {
        const char* name;
        std::string fragment;
        const char* why;
    };
    for (const Case& c :
         {Case{"no uid", "access_token=" + kToken + "&token_type=bearer", "without uid"},
          Case{"repeated", "access_token=a&uid=1&uid=2", "repeated: uid"},
          Case{"another sign-in's answer", "access_token=" + kToken + "&uid=1&state=0123", "state differs"}}) {
        SCOPED_TRACE(c.name);
        // A leftover address would end SignInBrowser's wait at once and give it the previous
        // sign-in's state. The reset clears the settings too, so those needed in the editor are
        // set again.
        AppHost::Reset();
        AppHost::SetEditor(true);
        AppHost::SetSetting(DropboxFilesHandler::AppKeySetting, "abcdefghij12345");
        AppHost::SetSetting(DropboxFilesHandler::AuthHostSetting, "http://auth.invalid");
        AppHost::SetSetting(DropboxFilesHandler::ContentHostSetting, storage.Url());
        Platform::LogCapture log;
        handler->SaveAtPath(NewPuzzleJson{}, "/a.json");
        // For the third case the fragment brings its own state, so SignInBrowser does not add the
        // right one.
        Browser browser = SignInBrowser(c.fragment);
        ASSERT_TRUE(Idle());
        // Waits for the request to end; how it ended does not matter here.
        browser.handBack.get();
        EXPECT_TRUE(log.Contains(c.why));
        EXPECT_FALSE(LogHolds(log, kToken));
        EXPECT_FALSE(std::filesystem::exists(CredentialsFile()));
        EXPECT_NO_THROW(Platform::HttpListener::Start("127.0.0.1", port));
    }
    // A save whose sign-in fails is dropped without sending anything.
    EXPECT_EQ(storage.Count(), 0u);
}

TEST_F(DropboxFilesHandlerTest, ASecondSignInWhileTheFirstWaitsFailsOnThePort) {
    Platform::LogCapture log;
    handler->SaveAtPath(NewPuzzleJson{}, "/a.json");
    // Once the page is opened the first sign-in already holds the port, so the second is certain
    // to collide with it.
    ASSERT_TRUE(RunUntil([] { return AppHost::OpenedUrls().size() == 1; }));
    handler->DownloadPuzzleAndOpen("qx-7-1");
    // Idle would time out here, as the first sign-in keeps waiting for a browser that does not
    // come. A count of one means the second has ended; TearDown drops the first.
    ASSERT_TRUE(RunUntil([] { return Platform::Async::RunningCount() == 1; }));
    EXPECT_TRUE(log.Contains("cannot listen on 127.0.0.1:" + std::to_string(port)));
    // The second attempt fails before opening a page, so the port is taken first and the browser
    // opened after.
    EXPECT_EQ(AppHost::OpenedUrls().size(), 1u);
}

TEST_F(DropboxFilesHandlerTest, TheFragmentYieldsTheTokenAndTheAccountWhateverTheOrder) {
    const auto read = DropboxFilesHandler::ReadFragment(
        "http://127.0.0.1:52475/authorize#uid=12&account_id=dbid:x&access_token=tok&token_type=bearer");
    EXPECT_EQ(read.at("access_token"), "tok");
    EXPECT_EQ(read.at("uid"), "12");
    // A value holding "=" keeps only the text up to its second "=".
    EXPECT_EQ(DropboxFilesHandler::ReadFragment("x#access_token=ab=cd=ef&uid=1").at("access_token"), "ab");
    // In order: no fragment, no uid, no token, an empty token, a repeated key, and a key without
    // "=".
    for (const char* bad : {"http://h/authorize", "x#access_token=a", "x#uid=1", "x#access_token=&uid=1",
                            "x#access_token=a&uid=1&access_token=b", "x#access_token=a&uid"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(DropboxFilesHandler::ReadFragment(bad), std::invalid_argument);
    }
}

TEST_F(DropboxFilesHandlerTest, TheApiArgumentIsOneLineOfAsciiJsonWhateverThePath) {
    EXPECT_EQ(DropboxFilesHandler::DownloadArg("/M3/M3Puzzles/set-4.json"), R"({"path": "/M3/M3Puzzles/set-4.json"})");
    // A quote cannot end the path early, a line break cannot start another header, and other letters go escaped.
    EXPECT_EQ(DropboxFilesHandler::DownloadArg("/a\"b\\c\r\nX: y/ё😀"),
              R"({"path": "/a\"b\\c\u000d\u000aX: y/\u0451\ud83d\ude00"})");
    // The byte 0xff cannot occur in UTF-8, so the path is rejected instead of being sent altered.
    EXPECT_THROW(DropboxFilesHandler::DownloadArg("/bad\xff"), std::invalid_argument);
}

TEST_F(DropboxFilesHandlerTest, TheEditorsCloudButtonsUploadTheRunningLevelAndDownloadTheNamedOne) {
    StoreToken("stored-token");
    Mirelock::Tools::StandaloneSceneOptions options;
    options.editor = true;
    // Built here and not through Scene(), which uses the default options; the panel is looked up
    // in a scene made for the editor. Keeping it in the member lets TearDown destroy it before the
    // engine.
    scene = std::make_unique<Mirelock::Tools::StandaloneScene>(*engine, options);
    scene->OpenDocument("qx-7-1", std::make_shared<NewPuzzleJson>(*NewPuzzleJson::FromText(kLevel)));
    auto* panel = engine->FindObjectOfType<CloudLevelPanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->uploadButton && panel->downloadButton && panel->nameField);

    panel->uploadButton->OnClick.Raise();
    ASSERT_TRUE(Idle());
    ASSERT_EQ(storage.Count(), 1u);
    EXPECT_EQ(storage.At(0).path, "/2/files/upload");
    // Searching backwards from position 0 can match just at the start, so this is a prefix test.
    EXPECT_EQ(storage.At(0).arg.rfind(R"({"path": "/M3/M3Puzzles/qx-7-1.json","mode": "overwrite")", 0), 0u);
    // Compared with the running level's own text, not with kLevel, because the button uploads what
    // the core holds.
    EXPECT_EQ(storage.At(0).body, scene->core->GetNewPuzzleJson()->ToText());

    // An empty field names the running level; a typed name wins.
    EXPECT_EQ(panel->LevelName(), "qx-7-1");
    panel->nameField->SetText("set-5");
    // The default reply of "{}" served the upload; the download needs a real level to open. That
    // document holds no name, so "set-5" below must come from the field.
    storage.body = kLevel;
    panel->downloadButton->OnClick.Raise();
    ASSERT_TRUE(Idle());
    ASSERT_EQ(storage.Count(), 2u);
    EXPECT_EQ(storage.At(1).arg, R"({"path": "/M3/M3Puzzles/set-5.json"})");
    EXPECT_EQ(scene->core->puzzleName, "set-5");
}

}  // namespace
}  // namespace Quorvane::Match3::Utils::Dropbox
