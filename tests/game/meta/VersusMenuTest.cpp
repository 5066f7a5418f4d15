// The versus entry of the main menu against a versus service on the loopback interface: availability and rank,
// the search (charged and free), the opponent window, the start that keeps the opponent's save and the battle id,
// and every way the service can fail or answer badly, none of which may crash, charge twice or keep a bad value.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "game/battle/versus/VeskAPIService.h"
#include "game/meta/MetaComponents.h"
#include "game/meta/versus/FindMatchWindow.h"
#include "game/meta/versus/VersusButtons.h"
#include "game/meta/versus/VersusReplies.h"
#include "game/meta/versus/VeskAPIUIWizard.h"
#include "game/shell/FileUtils.h"
#include "game/shell/menu/ResourceLabels.h"
#include "platform/core/Log.h"
#include "platform/draw/TextLabel.h"
#include "platform/json/Json.h"
#include "platform/net/HttpClient.h"
#include "tests/game/shell/MenuFixture.h"
#include "tests/platform/LoopbackServer.h"

namespace MetaTest {
namespace {

using Mirelock::App::Json::Persistence;
using Mirelock::Json::Supplies;
using Mirelock::UI::Versus::FindMatchButtonHandler;
using Mirelock::UI::Versus::FindMatchWindow;
using Mirelock::UI::Versus::SearchPVPMatchButtonHandler;
using Mirelock::UI::Versus::StartPVPMatchButtonHandler;
using Mirelock::UI::Versus::VersusReplies;
using Mirelock::UI::Versus::VeskAPIVisibilityHandler;

// The app's versus service as a real one would be: each call one HTTP request to the test's server.
class LoopbackVersusService : public Mirelock::Battlefield::Versus::VeskAPIServiceComponent {
    PLATFORM_TYPE(LoopbackVersusService, Mirelock::Battlefield::Versus::VeskAPIServiceComponent,
                  "MetaTest.LoopbackVersusService")

public:
    // Static because the instance is built from a registered template, so a test has no handle on
    // it. A request takes the port when it is built, which lets a test point the service at a
    // running server or at a closed port.
    static inline int port = 0;

    Platform::Task<std::string> GetEnemyJson() override { return Fetch("/enemy"); }
    // Just the exact body `true` counts as available. A failed request doesn't become false here:
    // the exception from Fetch passes through to whoever awaits this task.
    Platform::Task<bool> IsAvailable() override { co_return (co_await Fetch("/available")) == "true"; }
    Platform::Task<std::string> GetMyPlayer() override { return Fetch("/me"); }
    // Both ids become part of the path, so a test that registers `/start/playerX/player42` also
    // checks which ids were sent: another pair would not raise that path's counter.
    Platform::Task<std::string> StartPVPMatch(std::string myId, std::string enemyId) override {
        return Fetch("/start/" + myId + "/" + enemyId);
    }
    Platform::Task<std::string> EndPVPMatch(std::string, std::string) override { return Fetch("/end"); }

private:
    // The path is taken by value so that the coroutine frame owns it. A reference to the caller's
    // temporary string would dangle once the coroutine suspends at the co_await.
    static Platform::Task<std::string> Fetch(std::string path) {
        auto request = Platform::HttpRequest::Get("127.0.0.1", port, path);
        // The response is held by reference, so `request` stays a local of the coroutine until the
        // body has been copied into the result.
        const Platform::HttpResponse& response = co_await request->Completion();
        // A failed request leaves as an exception with the path in its text, so callers can't
        // mistake it for an empty answer.
        if (response.outcome != Platform::HttpOutcome::Success) throw std::runtime_error(path + ": " + response.error);
        co_return std::string(response.body);
    }
};

// A whole save as the service would send it: default contents from Init, then the rank. The rank
// is set after Init so that Init can't overwrite it.
std::string Opponent(int rank) {
    Mirelock::Json::VeskSaveJson save;
    save.Init();
    save.pvpRank = rank;
    return Mirelock::App::Utils::FileUtils::Serialize(save);
}

// Runs the real menu against a local HTTP server. SetUp fills in the answers of a healthy service;
// a test replaces the ones it cares about with Answer, then calls StartServer, which fixes them.
// Server handlers run on other threads, so tests learn about them through the atomic counters and
// by running frames until something changes.
class VersusMenuTest : public ShellTest::MenuTestBase {
protected:
    void SetUp() override {
        MenuTestBase::SetUp();
        Mirelock::UI::RegisterMetaComponentTypes();
        // The type has to be known by name before the template below, which refers to it by that
        // name, can be turned into an object.
        Platform::ComponentRegistry::Register<LoopbackVersusService>();
        Mirelock::Battlefield::Versus::VeskAPIService::Reset();
        Platform::TemplateRegistry::Register(Platform::ObjectTemplate::FromJson(Platform::Json::parse(
            R"({"name": "VeskAPIServiceImpl", "components": [{"type": "LoopbackVersusService"}]})")));
        // The two ranks differ on purpose: 95 is the player's and 117 the opponent's, so a window
        // that swapped them would fail the test.
        Answer("/available", 200, "true");
        Answer("/me", 200, R"({"rank":95})");
        Answer("/enemy", 200, Opponent(117));
        Answer("/start/playerX/player42", 200, R"({"battleId":"bt-7"})");
    }
    void TearDown() override {
        // The server goes first: its handlers hold `this` and count in `calls`, and `calls` is
        // declared after `server`, so it is destroyed before it.
        server.Stop();
        Mirelock::Battlefield::Versus::VeskAPIService::Reset();
        // The same template name is registered again without components, so the loopback service
        // isn't left behind for tests that run later in this process.
        Platform::TemplateRegistry::Register(
            Platform::ObjectTemplate::FromJson(Platform::Json::parse(R"({"name": "VeskAPIServiceImpl"})")));
        MenuTestBase::TearDown();
    }
    // The server answers `path` with this status and body (the last word before it starts); counts the calls.
    void Answer(const std::string& path, int status, std::string body, int delayMs = 0) {
        // A second call for the same path replaces the first, which is how a test overrides a
        // default from SetUp. After StartServer it changes nothing, because the handlers carry
        // their own copies.
        replies[path] = {status, std::move(body), delayMs};
        calls[path];
    }
    void StartServer() {
        for (const auto& [path, reply] : replies) {
            // The handler captures copies, so the server's threads don't read `replies` while the
            // test owns it.
            const std::string p = path;
            const Reply r = reply;
            server.Get(p, [this, p, r](const httplib::Request&, httplib::Response& res) {
                // `at` can't insert, so the map keeps its shape while several threads use it, and
                // the counter itself is atomic. The call is counted before the delay and the
                // answer, so a count of 1 means the request arrived, not that the client has the
                // reply.
                ++calls.at(p);
                if (r.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(r.delayMs));
                res.status = r.status;
                res.set_content(r.body, "application/json");
            });
        }
        server.Start();
        // The port is read after Start and must be published before the menu makes its first call
        // to this server.
        LoopbackVersusService::port = server.Port();
    }
    // Frames, with a little real time for the request workers, until `done` or the limit.
    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        // The limit is real time, since the requests run on real threads and sockets while the
        // engine moves just when Frames is called. `done` is checked before the first frame, so a
        // condition that already holds costs nothing; on timeout the result is false and the
        // caller's ASSERT reports it.
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Runs for a fixed time, for checks that something does not happen. `everyFrame` is called
    // after each frame, so a state that lasts a single frame is still seen.
    void RunFor(std::chrono::milliseconds time, const std::function<void()>& everyFrame = {}) {
        const auto end = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < end) {
            Frames(1);
            if (everyFrame) everyFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    Platform::SceneObject* VersusElement(const std::string& name) {
        // Inactive objects are included, because these elements are hidden until the service has
        // answered.
        auto* handler = Engine().FindObjectOfType<VeskAPIVisibilityHandler>(true);
        return handler ? handler->Object().FindChild(name) : nullptr;
    }
    std::string RankText() {
        for (auto* c :
             wizard->Object().GetComponentsInChildren<Mirelock::UI::ResourcesUI::UIResourceLabelHandler>(true))
            if (c->supplyType == Supplies::VeskRank) return c->Text();
        // Text that no rank can equal, so a missing label fails the comparison instead of passing
        // as 0.
        return "<none>";
    }
    FindMatchWindow* OpenWindow() {
        for (auto* w : Engine().ActiveScene().FindObjectsOfType<FindMatchWindow>(false))
            if (w->messageWindow && !w->messageWindow->isClosedAlready) return w;
        return nullptr;
    }
    int Energy() { return Save()->ValueOf(Supplies::VeskEnergy); }
    // Reads the energy back from the file, where Energy reads the save in memory; comparing both
    // shows that a charge was also written. Without a file the result is -1, which matches no
    // expected amount.
    int WrittenEnergy() {
        auto text = Platform::FileSystem::ReadAllText(Platform::FileSystem::PersistentFile(Persistence::SaveFile));
        return text ? Persistence::ReadSaveText(*text, "save")->ValueOf(Supplies::VeskEnergy) : -1;
    }
    bool PvpFileExists() {
        return Platform::FileSystem::ReadAllText(Platform::FileSystem::PersistentFile(Persistence::PvpFile))
            .has_value();
    }
    void Search() {
        auto* button = Engine().FindObjectOfType<SearchPVPMatchButtonHandler>(true);
        ASSERT_NE(button, nullptr);
        // The handler is called directly instead of through a touch, so a second Search still
        // reaches the button after the first one has hidden the menu.
        button->HandleClick();
    }
    // True once the search has ended, whether it found an opponent or failed; the outcome has to
    // be checked separately, for instance with OpenWindow.
    bool Searched() {
        return RunUntil([] { return !FindMatchButtonHandler::IsSearching(); });
    }

    struct Reply {
        int status = 200;
        std::string body;
        int delayMs = 0;  // the server thinks this long before it answers
    };
    PlatformTest::LoopbackServer server;
    std::map<std::string, Reply> replies;
    std::map<std::string, std::atomic<int>> calls;  // keys made before the server starts
};

TEST_F(VersusMenuTest, AnAvailableServiceShowsTheVersusElementsAndTheRankUnstored) {
    // Half a second of delay leaves a gap in which the hidden state can be checked before the
    // answer arrives.
    Answer("/available", 200, "true", 500);
    StartServer();
    OpenMenu();
    EXPECT_FALSE(VersusElement("Search")->ActiveSelf()) << "hidden until the service answers";
    ASSERT_TRUE(RunUntil([this] { return VersusElement("Search")->ActiveSelf(); }));
    EXPECT_TRUE(VersusElement("Rank/Label")->ActiveSelf());
    EXPECT_EQ(RankText(), "95");
    EXPECT_EQ(Save()->ValueOf(std::string_view("VeskRank")), 0) << "the rank is not stored in the save";
}

struct DownCase {
    const char* name;
    const char* path;  // the call that goes wrong
    int status;        // 0: nothing listens at all
    const char* body;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the type's namespace.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const DownCase& c, std::ostream* os) {
    *os << c.name;
}

class VersusDownTest : public VersusMenuTest, public ::testing::WithParamInterface<DownCase> {};

TEST_P(VersusDownTest, NoVersusElementEverShowsAndTheRankStays) {
    const DownCase& c = GetParam();
    if (c.status == 0) {
        LoopbackVersusService::port = PlatformTest::ClosedLoopbackPort();
    } else {
        // Replaces the answer of one path and leaves the healthy defaults on the others, so the
        // case under test is the sole reason for the elements to stay hidden.
        Answer(c.path, c.status, c.body);
        StartServer();
    }
    Platform::LogCapture log;
    OpenMenu();
    bool everShown = false;
    // Looking just at the end would miss elements that appear briefly and are hidden again, so the
    // flag gathers every frame.
    RunFor(std::chrono::milliseconds(600), [&] {
        everShown = everShown || VersusElement("Search")->ActiveSelf() || VersusElement("Rank/Label")->ActiveSelf();
    });
    EXPECT_FALSE(everShown);
    EXPECT_EQ(RankText(), "0");
    // Without this check the test could pass merely because the set-up was still waiting for an
    // answer.
    EXPECT_EQ(Platform::Async::RunningCount(), 0u) << "the set-up ended";
}

// The last case sends a well-formed rank with status 500, so the status alone must be enough to
// refuse it. 99999999999 is a valid JSON number but lies above 2147483647, the largest 32-bit int.
INSTANTIATE_TEST_SUITE_P(Answers, VersusDownTest,
                         ::testing::Values(DownCase{"no network", "", 0, ""},
                                           DownCase{"not available", "/available", 200, "false"},
                                           DownCase{"availability fails", "/available", 503, "down"},
                                           DownCase{"rank not JSON", "/me", 200, "rank=95"},
                                           DownCase{"rank of the wrong type", "/me", 200, R"({"rank":"high"})"},
                                           DownCase{"negative rank", "/me", 200, R"({"rank":-4})"},
                                           DownCase{"rank too large", "/me", 200, R"({"rank":99999999999})"},
                                           DownCase{"no rank", "/me", 200, R"({"level":3})"},
                                           DownCase{"an array", "/me", 200, "[95]"},
                                           DownCase{"rank call fails", "/me", 500, R"({"rank":95})"}));

TEST_F(VersusMenuTest, SearchAndStartChargeAnEnergyEachAndKeepTheOpponentAndTheBattleId) {
    StartServer();
    Save()->resources.insert_or_assign("VeskEnergy", 5);
    OpenMenu();
    // The opponent window shows the player's own rank as well, so the test waits for it to arrive
    // before searching.
    ASSERT_TRUE(RunUntil([this] { return RankText() == "95"; }));
    Platform::LogCapture log;
    Search();
    Search();  // a double tap: one search, one energy
    EXPECT_EQ(Energy(), 4);
    EXPECT_EQ(WrittenEnergy(), 4) << "the search's energy is written at once";
    EXPECT_FALSE(wizard->Object().ActiveSelf()) << "the menu hides while looking";
    EXPECT_EQ(ShellTest::ToastTexts(), std::vector<std::string>{"Looking for opponent..."});
    ASSERT_TRUE(Searched());
    EXPECT_EQ(calls["/enemy"].load(), 1);
    FindMatchWindow* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(wizard->Object().ActiveSelf()) << "hidden while the opponent window is up";
    EXPECT_EQ(window->enemyRank->Text(), "117");
    EXPECT_EQ(window->myPlayerRank->Text(), "95");
    ASSERT_TRUE(window->pvpSaveJson);
    // Finding an opponent keeps it in the window alone; the file appears when the match is
    // started.
    EXPECT_FALSE(PvpFileExists());

    auto* start = window->Object().GetComponentInChildren<StartPVPMatchButtonHandler>(true);
    ASSERT_NE(start, nullptr);
    start->HandleClick();
    start->HandleClick();  // the frame is closing: nothing more
    EXPECT_EQ(Energy(), 3);
    EXPECT_EQ(WrittenEnergy(), 3);
    ASSERT_TRUE(PvpFileExists());
    auto written = Persistence::ReadSaveText(
        *Platform::FileSystem::ReadAllText(Platform::FileSystem::PersistentFile(Persistence::PvpFile)), "pvp");
    EXPECT_EQ(written->pvpRank, 117);
    // The opponent's file is there right after the click, but the id comes with the service's
    // reply, so it needs frames and real time.
    ASSERT_TRUE(RunUntil([] { return Platform::PrefsStore::GetString("battleId") == "bt-7"; }));
    EXPECT_TRUE(log.Contains("data.battleId = bt-7"));
    EXPECT_EQ(calls["/start/playerX/player42"].load(), 1);
    Platform::PrefsStore::Reload();
    EXPECT_EQ(Platform::PrefsStore::GetString("battleId"), "bt-7") << "written, not only in memory";
    ASSERT_TRUE(RunUntil([this] { return wizard->Object().ActiveSelf(); }));
}

TEST_F(VersusMenuTest, TheFindButtonSearchesForFree) {
    StartServer();
    Save()->resources.insert_or_assign("VeskEnergy", 5);
    OpenMenu();
    // This button is built by hand and put in the scene, unlike the menu's search button. It opens
    // the same opponent window but leaves the energy at 5, where Search would leave 4.
    Platform::SceneObject* object = Engine().CreateObject("Find");
    object->AddComponent<Platform::TouchItem>()->SetSize({10, 10});
    object->AddComponent<FindMatchButtonHandler>()->HandleClick();
    ASSERT_TRUE(Searched());
    EXPECT_NE(OpenWindow(), nullptr);
    EXPECT_EQ(Energy(), 5);
}

TEST_F(VersusMenuTest, WithoutEnergyNeitherSearchNorStartAsksTheService) {
    StartServer();
    Save()->resources.insert_or_assign("VeskEnergy", 0);
    OpenMenu();
    Search();
    Frames(2);
    EXPECT_FALSE(FindMatchButtonHandler::IsSearching());
    EXPECT_TRUE(wizard->Object().ActiveSelf());
    const auto toasts = ShellTest::ToastTexts();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].rfind("Не хватает: ", 0), 0u) << toasts[0];
    // Gives a request sent by mistake time to reach the server; a count read at once could be 0
    // merely because it was still on its way.
    RunFor(std::chrono::milliseconds(100));
    EXPECT_EQ(calls["/enemy"].load(), 0);

    // With one energy for the search, the start finds none.
    Save()->resources.insert_or_assign("VeskEnergy", 1);
    Search();
    ASSERT_TRUE(Searched());
    FindMatchWindow* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    window->Object().GetComponentInChildren<StartPVPMatchButtonHandler>(true)->HandleClick();
    RunFor(std::chrono::milliseconds(100));
    EXPECT_FALSE(PvpFileExists());
    EXPECT_EQ(calls["/start/playerX/player42"].load(), 0);
    EXPECT_EQ(OpenWindow(), window) << "the window stays for another try";
}

struct BadOpponentCase {
    const char* name;
    int status;  // 0: nothing listens
    // Owned text, because one case is built by Opponent at run time; a plain pointer into that
    // temporary would dangle.
    std::string body;
};
void PrintTo(const BadOpponentCase& c, std::ostream* os) {
    *os << c.name;
}

class VersusBadOpponentTest : public VersusMenuTest, public ::testing::WithParamInterface<BadOpponentCase> {};

TEST_P(VersusBadOpponentTest, NoWindowOpensAndTheMenuComesBack) {
    const BadOpponentCase& c = GetParam();
    Save()->resources.insert_or_assign("VeskEnergy", 5);
    OpenMenu();
    if (c.status == 0) {
        LoopbackVersusService::port = PlatformTest::ClosedLoopbackPort();
    } else {
        Answer("/enemy", c.status, c.body);
        StartServer();
    }
    Search();
    ASSERT_TRUE(Searched());
    // A second of game time lets the "looking" message finish closing before the toasts are
    // checked.
    Engine().Advance(1.0f);
    EXPECT_EQ(OpenWindow(), nullptr);
    EXPECT_TRUE(wizard->Object().ActiveSelf());
    EXPECT_TRUE(ShellTest::ToastTexts().empty()) << "the info message is closed";
    EXPECT_FALSE(PvpFileExists());
    EXPECT_EQ(Energy(), 4) << "the search was paid for when it began";
}

// The values are built while GoogleTest registers the tests, before any SetUp, so Opponent must
// not depend on the fixture. The server error carries a valid opponent, so its status must be what
// rejects it. The last case has a hero, which takes it past the missing-heroes cases to the
// wrongly typed location.
INSTANTIATE_TEST_SUITE_P(Answers, VersusBadOpponentTest,
                         ::testing::Values(BadOpponentCase{"no network", 0, ""},
                                           BadOpponentCase{"a server error", 500, Opponent(117)},
                                           BadOpponentCase{"not JSON", 200, "<html>opponent</html>"},
                                           BadOpponentCase{"a JSON array", 200, "[1,2]"},
                                           BadOpponentCase{"a save without heroes", 200, "{}"},
                                           BadOpponentCase{"heroes of the wrong type", 200, R"({"knights":"many"})"},
                                           BadOpponentCase{"a location of the wrong type", 200,
                                                           R"({"knights":[{"name":"Rogue"}],"location":7})"}));

struct BadIdCase {
    const char* name;
    int status;
    std::string body;
};
void PrintTo(const BadIdCase& c, std::ostream* os) {
    *os << c.name;
}

class VersusBadIdTest : public VersusMenuTest, public ::testing::WithParamInterface<BadIdCase> {};

TEST_P(VersusBadIdTest, TheOldBattleIdStays) {
    const BadIdCase& c = GetParam();
    Answer("/start/playerX/player42", c.status, c.body);
    StartServer();
    // A known earlier value makes both mistakes visible: storing a bad id and clearing the old
    // one.
    Platform::PrefsStore::SetString("battleId", "old");
    Save()->resources.insert_or_assign("VeskEnergy", 5);
    OpenMenu();
    Search();
    ASSERT_TRUE(Searched());
    FindMatchWindow* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    window->Object().GetComponentInChildren<StartPVPMatchButtonHandler>(true)->HandleClick();
    // The count shows that the request arrived. The frames after it let the reply be handled, and
    // the zero running tasks confirm that nothing is still pending when the id is compared.
    ASSERT_TRUE(RunUntil([this] { return calls["/start/playerX/player42"].load() == 1; }));
    RunFor(std::chrono::milliseconds(100));
    EXPECT_EQ(Platform::Async::RunningCount(), 0u);
    EXPECT_EQ(Platform::PrefsStore::GetString("battleId"), "old");
    EXPECT_TRUE(PvpFileExists()) << "the opponent is kept before the match is registered";
    // From 5, one went to the search and one to the start; a failed registration gives neither
    // back.
    EXPECT_EQ(Energy(), 3);
}

// Inside the raw strings `\n` and `\"` are JSON escapes, so the parsed ids hold a real line break
// and real quotes. The id is printed to the log, where a break would begin a line of its own. The
// 65 characters are one more than the longest id accepted in the test below.
INSTANTIATE_TEST_SUITE_P(
    Answers, VersusBadIdTest,
    ::testing::Values(BadIdCase{"a server error", 500, R"({"battleId":"bt-7"})"}, BadIdCase{"not JSON", 200, "bt-7"},
                      BadIdCase{"a number", 200, R"({"battleId":7})"}, BadIdCase{"empty", 200, R"({"battleId":""})"},
                      BadIdCase{"a line break", 200, R"({"battleId":"bt\nfake log line"})"},
                      BadIdCase{"a quote", 200, R"({"battleId":"bt\",\"winnerId\":\"x"})"},
                      BadIdCase{"too long", 200, "{\"battleId\":\"" + std::string(65, 'a') + "\"}"}));

// Calls the parsers directly, without menu or server, to fix the edges of what they accept:
// unknown fields are ignored, rank 0 is valid, and an id of 64 characters still passes.
TEST(VersusRepliesTest, ThePlayerAndMatchRecordsReadWhatTheFakeAnswers) {
    ASSERT_TRUE(VersusReplies::ReadPlayer(R"({"rank":95})"));
    EXPECT_EQ(VersusReplies::ReadPlayer(R"({"rank":95,"extra":true})")->rank, 95);
    EXPECT_EQ(VersusReplies::ReadPlayer(R"({"rank":0})")->rank, 0);
    EXPECT_EQ(VersusReplies::ReadMatch(R"({"battleId":"cx42"})")->battleId, "cx42");
    EXPECT_EQ(VersusReplies::ReadMatch("{\"battleId\":\"" + std::string(64, 'z') + "\"}")->battleId.size(), 64u);
    EXPECT_FALSE(VersusReplies::ReadMatch(R"({"battleId":null})"));
    // A fraction is refused, not cut down to 1.
    EXPECT_FALSE(VersusReplies::ReadPlayer(R"({"rank":1.5})"));
    // An empty body gives an empty result instead of an exception.
    EXPECT_FALSE(VersusReplies::ReadPlayer(""));
}

}  // namespace
}  // namespace MetaTest
