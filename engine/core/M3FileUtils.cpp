// Level files and the generic JSON file service.
#include "engine/core/M3FileUtils.h"

#include <cctype>
#include <charconv>
#include <cstdio>

#include "engine/core/Board.h"
#include "engine/core/BoardUIServices.h"
#include "engine/core/FxUtils.h"
#include "engine/core/IControl.h"
#include "engine/core/IStandaloneSettings.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Pool.h"
#include "engine/core/PuzzleTargetInst.h"
#include "engine/core/TemplatePictures.h"
#include "platform/core/Log.h"
#include "platform/fs/FileSystem.h"
#include "platform/loop/Engine.h"
#include "platform/resources/ResourceStore.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3 {

namespace {
// Used by FolderName when there is no core or no active control to name a folder.
constexpr const char* kDefaultFolder = "M3Puzzles";

// The level number of a split name; none when the second piece is not a decimal integer.
std::optional<int> NumberOf(const std::vector<std::string>& parts) {
    if (parts.size() < 2 || parts[1].empty()) return std::nullopt;
    int n = 0;
    const auto& s = parts[1];
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    // The parse must use up the whole piece: "12a" stops at the "a" and gives none instead of 12.
    // A number too large for int is reported through ec and gives none as well.
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return n;
}
}  // namespace

// ---- FileUtils_M3Core -----------------------------------------------------------------------------------

std::string FileUtils_M3Core::GetPersistentDataPath() {
    return Platform::FileSystem::PersistentDataPath();
}

std::optional<std::string> FileUtils_M3Core::LoadTextAsset(std::string_view fileName) {
    return Platform::ResourceStore::LoadText(fileName);
}

bool FileUtils_M3Core::RmFile(std::string_view path) {
    return Platform::FileSystem::Delete(path);
}

bool FileUtils_M3Core::SafeWrite(std::string_view path, std::string_view content) {
    // The file layer logs a failed write with its stack; the caller goes on.
    return Platform::FileSystem::WriteAllText(path, content);
}

// Keeps letters, digits and "-", "_", ".", "~" and writes each other byte as a percent sign with
// two upper-case hex digits: a space becomes "%20". Text in UTF-8 is escaped byte by byte, so one
// character can give several groups.
std::string FileUtils_M3Core::EscapeForUrl(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Unsigned on purpose: a signed byte such as 0xC3 would be widened to a negative int and no
    // longer print as two digits, which is what the four-character buffer has room for.
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

std::string FileUtils_M3Core::Combine(std::string_view a, std::string_view b) {
    return Platform::FileSystem::Combine(a, b);
}

std::string FileUtils_M3Core::AppDataPath() {
    return Platform::FileSystem::AppDataPath();
}

std::optional<std::string> FileUtils_M3Core::ReadFileQuietly(std::string_view fullPath) {
    if (!Platform::FileSystem::Exists(fullPath)) return std::nullopt;
    return Platform::FileSystem::ReadAllText(fullPath);
}

// ---- M3FileUtils ----------------------------------------------------------------------------------------

std::vector<std::string> M3FileUtils::SplitName(std::string_view puzzleName) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto dash = puzzleName.find('-', start);
        parts.emplace_back(
            puzzleName.substr(start, dash == std::string_view::npos ? std::string_view::npos : dash - start));
        // The last piece is stored before the loop ends, so the result has at least one entry and
        // parts[0] can be read without a test. "Level-12-1" gives "Level", "12", "1"; a name
        // without a dash gives itself; "a--5" has an empty middle piece, which NumberOf turns
        // down.
        if (dash == std::string_view::npos) break;
        start = dash + 1;
    }
    return parts;
}

// Root under which PuzzleFilePath and the path templates of the header place level files. The
// settings' path wins when the core has settings; otherwise it is the platform's persistent
// folder.
std::string M3FileUtils::GetPuzzlesPersistentDataPath() {
    M3Core* core = M3Core::Instance();
    if (core && core->StandaloneSettings) {
        std::string path = core->StandaloneSettings->GetPuzzlesPersistentDataPath();
        // The settings' default is the designers' Windows folder ("c:/Dropbox/M3"), which here would be a
        // relative folder of that name; the shipped levels, laid out the same way, stand in for it.
        const bool windowsDrive = path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) &&
                                  path[1] == ':' && (path[2] == '/' || path[2] == '\\');
        if (windowsDrive) return Platform::ResourceStore::ResourcesFolder();
        return path;
    }
    return FileUtils_M3Core::GetPersistentDataPath();
}

std::string M3FileUtils::FolderName() {
    M3Core* core = M3Core::Instance();
    if (core)
        if (auto* rules = core->Control()) return rules->FolderName();
    return kDefaultFolder;
}

// Reads from the resources by a name without extension, such as "M3Puzzles/Level-12". Gives null
// both for a missing level and for text that cannot be parsed; noMessages suits optional parts,
// whose absence is normal.
std::shared_ptr<NewPuzzleJson> M3FileUtils::LoadPuzzleFile(const std::string& puzzleName, std::string_view folderName,
                                                           bool noMessages) {
    const std::string folder = folderName.empty() ? FolderName() : std::string(folderName);
    const std::string resource = folder + "/" + puzzleName;
    if (auto text = FileUtils_M3Core::LoadTextAsset(resource)) {
        if (M3Core::IsEditor()) Platform::Log::Info("Loaded " + puzzleName + " from /Resources...");
        auto document = NewPuzzleJson::FromText(*text, resource);
        // Text that was found but not parsed returns quietly here under noMessages; otherwise it
        // falls through to the warning below.
        if (document || noMessages) return document ? std::make_shared<NewPuzzleJson>(std::move(*document)) : nullptr;
    }
    if (!noMessages) Platform::Log::Warning("No such puzzle: " + puzzleName);
    return nullptr;
}

bool M3FileUtils::LoadPuzzle(const std::string& puzzleName) {
    const auto parts = SplitName(puzzleName);
    // The level itself is read first, so a missing one leaves the running puzzle's parts untouched.
    auto document = LoadPuzzleFile(puzzleName);
    if (!document) return false;
    M3Core* core = M3Core::Instance();
    if (!core) return false;
    // Both parts are set before the core loads the level, and set even when null, so nothing of
    // the previous level's parts remains. "Level-12" looks for "Level-12-1" and clears the base;
    // "Level-12-1" clears the second part and looks for the base "Level-12".
    core->SetPart2Json(TryLoadPart2(puzzleName, &parts));
    core->SetBasePuzzleJson(TryLoadBasePuzzle(parts));
    core->LoadPuzzle(puzzleName, std::move(document));
    return true;
}

std::shared_ptr<NewPuzzleJson> M3FileUtils::TryLoadPart2(const std::string& puzzleName,
                                                         const std::vector<std::string>* parts) {
    const auto split = parts ? *parts : SplitName(puzzleName);
    // Only a name of exactly two pieces can have a second part, so a second part never looks for
    // one of its own.
    if (split.size() != 2) return nullptr;
    return LoadPuzzleFile(puzzleName + "-1", {}, true);
}

std::shared_ptr<NewPuzzleJson> M3FileUtils::TryLoadBasePuzzle(const std::vector<std::string>& parts) {
    // Three pieces mark a second part; dropping the last gives the base name.
    if (parts.size() != 3) return nullptr;
    return LoadPuzzleFile(parts[0] + "-" + parts[1], {}, true);
}

// Counts on the second piece and drops a third one, so "Level-12" and "Level-12-1" both lead to
// "Level-13". Empty without a core or a number; whether that level exists is not asked here.
std::string M3FileUtils::GetNextPuzzleName() {
    M3Core* core = M3Core::Instance();
    if (!core) return {};
    const auto parts = SplitName(core->puzzleName);
    const auto n = NumberOf(parts);
    if (!n) return {};
    return parts[0] + "-" + std::to_string(*n + 1);
}

bool M3FileUtils::LoadNext() {
    const std::string next = GetNextPuzzleName();
    if (next.empty()) return false;
    return LoadPuzzle(next);
}

// Has no lower limit of its own: from "Level-1" it asks for "Level-0", and if that is missing
// LoadPuzzle returns false before it touches the running level.
bool M3FileUtils::LoadPrev() {
    M3Core* core = M3Core::Instance();
    if (!core) return false;
    const auto parts = SplitName(core->puzzleName);
    const auto n = NumberOf(parts);
    if (!n) return false;
    return LoadPuzzle(parts[0] + "-" + std::to_string(*n - 1));
}

std::string M3FileUtils::GetNextNewPuzzleFileName() {
    M3Core* core = M3Core::Instance();
    if (!core) return {};
    const auto parts = SplitName(core->puzzleName);
    const auto n = NumberOf(parts);
    if (!n) return {};
    // Takes the first number above the running one that has no file at its save path: from
    // "Level-5", with files for 6 and 7, the result is "Level-8". Gaps below the running number
    // are not filled.
    for (int candidate = *n + 1;; ++candidate) {
        const std::string name = parts[0] + "-" + std::to_string(candidate);
        if (!Platform::FileSystem::Exists(PuzzleFilePath(name))) return name;
    }
}

std::string M3FileUtils::PuzzleFilePath(const std::string& puzzleName) {
    return FileUtils_M3Core::Combine(FileUtils_M3Core::Combine(GetPuzzlesPersistentDataPath(), FolderName()),
                                     puzzleName + ".json");
}

bool M3FileUtils::SavePuzzle(bool onlyUpdate, const std::string& puzzleName) {
    M3Core* core = M3Core::Instance();
    if (!core) return false;
    const std::string name = puzzleName.empty() ? core->puzzleName : puzzleName;
    // The core's document is renewed before anything is written, so it matches the board after an
    // update alone and also when the write fails.
    core->SetPuzzle(core->GetNewPuzzleJson());
    if (onlyUpdate) return true;
    if (!FileUtils_M3Core::SafeWrite(PuzzleFilePath(name), FileUtils_M3Core::Serialize(*core->Puzzle()))) return false;
    // Raised only after a successful write; an update in memory raises nothing.
    PuzzleSavedEvent.Raise();
    return true;
}

void M3FileUtils::ShowEditorText(const std::string& text) {
    Utils::FxUtils::ShowFloatingText(text);
}

// Switches between the two parts by the shape of the running name: "Level-12-1" goes back to
// "Level-12", and "Level-12" goes on to "Level-12-1" if that loads. If it does not, a question is
// shown and the method ends; CreateSecondPart then runs only from the OK button.
void M3FileUtils::LoadNextPart() {
    Platform::Log::Info("load next part");
    M3Core* core = M3Core::Instance();
    if (!core) return;
    const std::string name = core->puzzleName;
    const auto parts = SplitName(name);
    std::string target;
    int direction = 1;
    if (parts.size() > 2) {
        target = parts[0] + "-" + parts[1];
        // Going back slides the core in from the left, going on from the right.
        direction = -1;
    } else if (!TryLoadPart2(name, &parts)) {
        IBoardUIServices* ui = BoardUIServices();
        if (auto* window = ui ? ui->OpenMessageWindow("Создать вторую часть уровня?") : nullptr)
            window->SetOkText("Создать")->SetOkAction([] { CreateSecondPart(); });
        return;
    } else {
        target = name + "-1";
    }
    // The order matters: the picture has to be taken while the old board still stands, and the
    // slide has to start after the load, which ends running tweens.
    Platform::SceneObject* clone = CreateM3CoreClone();
    LoadPuzzle(target);
    DoAppearanceAnimation(clone, direction);
}

void M3FileUtils::DeletePuzzlePart() {
    M3Core* core = M3Core::Instance();
    if (!core) return;
    const std::string name = core->puzzleName;
    const auto parts = SplitName(name);
    // Stops at names with fewer than three pieces, so a base level cannot be deleted from here.
    if (parts.size() < 3) return;
    Platform::Log::Info("puzzleName: " + name + " parts: " + std::to_string(parts.size()));
    IBoardUIServices* ui = BoardUIServices();
    if (auto* window = ui ? ui->OpenMessageWindow("Удалить вторую часть уровня?") : nullptr)
        window->SetOkText("Удалить")->SetOkAction([parts] { DeleteSecondPart(parts); });
}

Platform::SceneObject* M3FileUtils::CreateM3CoreClone() {
    M3Core* core = M3Core::Instance();
    if (!core || !Platform::Engine::Exists()) return nullptr;
    auto& engine = Platform::Engine::Instance();
    Platform::SceneObject& coreObject = core->Object();
    // A sibling, so that its local x slides on the same axis as the core's.
    Platform::SceneObject* clone = engine.InstantiateCopy(coreObject, coreObject.Parent());
    if (!clone) return nullptr;
    if (M3Pool* pool = core->Pool.Get()) {
        // Pooled objects parked inside the core's tree came with the copy; only an outside container adds more.
        Platform::SceneObject* container = pool->Transform();
        if (container && container != &coreObject && !container->IsChildOf(coreObject) && container != clone)
            for (Platform::SceneObject* child : container->ActiveChildren()) engine.InstantiateCopy(*child, clone);
    }
    // DoAppearanceAnimation moves the clone from here, so it has to start where the resting core
    // stands.
    clone->Node().SetLocalX(0);
    // Done last, so the pool's copies, already children of the clone, are stripped as well. With
    // its scripts left on, the copy would act as a second game beside the real one.
    UI::StripAllGameScripts(*clone);
    return clone;
}

// With sign 1 the core starts at x 1200 and moves to 0 while the clone moves from 0 to -1200; with
// -1 both run mirrored. The slide takes one second after a pause of 0.1.
Platform::Sequence M3FileUtils::DoAppearanceAnimation(Platform::SceneObject* clone, int sign) {
    M3Core* core = M3Core::Instance();
    if (!core) return {};
    Platform::SceneNode& node = core->Object().Node();
    // Set at once and not by the sequence, so the new board is already out of place during the
    // pause and does not cover the old picture.
    node.SetLocalX(static_cast<float>(sign) * 1200.0f);
    // A reference that can be tested, because the clone may be destroyed by something else before
    // the sequence ends.
    Platform::Ref<Platform::SceneObject> cloneRef(clone);
    Platform::Sequence seq = Platform::Tweens::NewSequence();
    seq.AppendInterval(0.1f);
    if (clone) {
        seq.Append(Platform::DOLocalMoveX(clone->Node(), static_cast<float>(-sign) * 1200.0f, 1.0f));
        // Joined to the clone's move, so both boards travel together; without a clone there is
        // nothing to join and the core's move is appended by itself.
        seq.Join(Platform::DOLocalMoveX(node, 0.0f, 1.0f));
    } else {
        seq.Append(Platform::DOLocalMoveX(node, 0.0f, 1.0f));
    }
    // The picture is removed when the sequence is killed, so a slide cut short by another load
    // does not leave it on the scene.
    seq.OnKill([cloneRef] {
        if (cloneRef) Platform::Engine::Instance().Destroy(cloneRef.Get());
    });
    return seq;
}

bool M3FileUtils::CreateSecondPart() {
    M3Core* core = M3Core::Instance();
    if (!core) return false;
    // Starts from an empty document and takes over only size, goals, rainbow threshold and
    // colours; the running board's tokens and cells are not copied.
    NewPuzzleJson document;
    if (auto* board = core->Board()) {
        document.width = board->Width();
        document.height = board->Height();
    }
    for (const auto& goal : core->targets)
        if (goal) document.targets.push_back(goal->ToPuzzleTarget());
    document.maxRainbowValue = core->maxRainbowValue;
    document.colors = core->colors;
    // "Level-12" gives "Level-12-1", the name TryLoadPart2 looks for. Taken before the load,
    // because the core's own name changes with it.
    const std::string name = core->puzzleName + "-1";
    // A failed write ends here, with the running level still open.
    if (!FileUtils_M3Core::SafeWrite(PuzzleFilePath(name), FileUtils_M3Core::Serialize(document))) return false;
    // Opened first: a load ends every running tween, and a text shown before it would vanish with them.
    const bool opened = LoadPuzzle(name);
    ShowEditorText("Cоздан новый уровень:\n" + name);
    return opened;
}

// The file to delete follows from the core's running name, while the parts only name the level to
// open afterwards. The result tells whether that base level opened, not whether a file was
// removed.
bool M3FileUtils::DeleteSecondPart(const std::vector<std::string>& parts) {
    M3Core* core = M3Core::Instance();
    if (!core || parts.size() < 2) return false;
    // Copied, because the load below changes the core's name and the final text must still show
    // the deleted one.
    const std::string name = core->puzzleName;
    Platform::Log::Info(name);
    const std::string path = PuzzleFilePath(name);
    Platform::Log::Info("removing " + path);
    // Stays false when there is no file or the removal fails; the base level is opened all the
    // same, and only the text about the deletion is left out.
    bool removed = false;
    if (Platform::FileSystem::Exists(path)) {
        removed = FileUtils_M3Core::RmFile(path);
        if (!removed) Platform::Log::Error("could not remove " + path);
    }
    // The text after the load, which would end it at once.
    const bool opened = LoadPuzzle(parts[0] + "-" + parts[1]);
    if (removed) ShowEditorText("Удален уровень:\n" + name);
    return opened;
}

}  // namespace Quorvane::Match3
