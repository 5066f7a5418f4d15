// One- and two-part levels: which moves and goals a load sets, and the merged goals of both parts.
#include "engine/core/NPartCoreHandler.h"

#include <algorithm>

#include "engine/core/IM3UIController.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3FileUtils.h"
#include "engine/core/PuzzleTargetInst.h"
#include "engine/core/PuzzleValues.h"
#include "platform/core/Log.h"

namespace Quorvane::Match3 {

namespace {

// Null means a one-part level to the callers, either because the puzzle looks up no parts or
// because no second document was loaded.
std::shared_ptr<NewPuzzleJson> SecondPartOf(const M3Core& core) {
    if (core.Parts() == M3Core::PartLookup::None) return nullptr;
    return M3FileUtils::TryLoadPart2(core.puzzleName);
}

}  // namespace

// Both conditions are needed for the part-2 handler: a three-piece name alone still gets the
// part-1 handler unless the core finds parts by name. Without a core the name counts as empty.
std::shared_ptr<NPartCoreHandler> NPartCoreHandler::Create() {
    M3Core* core = M3Core::Instance();
    const auto parts = M3FileUtils::SplitName(core ? core->puzzleName : std::string());
    if (parts.size() == 3 && core->Parts() == M3Core::PartLookup::ByName) return std::make_shared<Part2CoreHandler>();
    return std::make_shared<Part1CoreHandlerImpl>();
}

void Part1CoreHandlerImpl::SetSteps(const NewPuzzleJson& document) {
    M3Core* core = M3Core::Instance();
    core->maxSteps = document.maxSteps;
    core->maxTime = document.maxTime;
}

// Moves of both parts are added up, so 20 in the first and 15 in the second give 35, while the
// time limit comes from the first document alone. Without a second part the sum is just the
// document's own moves.
void Part1CoreHandlerImpl::SetStepsRelease(const NewPuzzleJson& document) {
    M3Core* core = M3Core::Instance();
    core->SetPart2Json(SecondPartOf(*core));
    core->maxSteps = document.maxSteps + (core->Part2Json() ? core->Part2Json()->maxSteps : 0);
    core->maxTime = document.maxTime;
}

// Appends to the core's goals without clearing them, so ClearTargets has to run first or the goals
// of the previous load stay in the list.
void Part1CoreHandlerImpl::SetTargets(const NewPuzzleJson& document) {
    M3Core* core = M3Core::Instance();
    for (const auto& record : document.targets) core->targets.push_back(PuzzleTargetInst::NewByJson(record));
}

void Part1CoreHandlerImpl::SetTargetsRelease(const NewPuzzleJson& document) {
    M3Core* core = M3Core::Instance();
    // Looked up here as well as in SetStepsRelease, so neither method depends on the other having
    // run. The raw pointer taken next relies on the core holding the document.
    core->SetPart2Json(SecondPartOf(*core));
    const NewPuzzleJson* second = core->Part2Json().get();
    // The core's own puzzle is preferred over the argument, which serves only while the core has
    // none.
    const NewPuzzleJson& first = core->Puzzle() ? *core->Puzzle() : document;
    const std::vector<PuzzleTarget> list =
        second ? N2PartPuzzleHandler::UnionPuzzleTargets(first, second) : first.targets;
    Platform::Log::Info("all targets: " + std::to_string(list.size()));
    if (second)
        Platform::Log::Info("all targets: " + std::to_string(first.targets.size()) + " + " +
                            std::to_string(second->targets.size()));
    // Unlike SetTargets, this clears first, so running it after other goals were set replaces them
    // instead of counting them twice.
    core->targets.clear();
    for (const auto& record : list) core->targets.push_back(PuzzleTargetInst::NewByJson(record));
}

void Part1CoreHandlerImpl::ClearTargets() {
    M3Core* core = M3Core::Instance();
    core->SetPuzzleValues(std::make_shared<PuzzleValues>());
    core->targets.clear();
    // Runs after the clear, so the UI is given the empty list and drops the old goals.
    if (core->UIController()) core->UIController()->SetTargetText(core->targets);
}

void Part1CoreHandlerImpl::ClearSteps() {
    M3Core::Instance()->currentStep = 0;
}

// The goal list and the current step are left alone here; only the two end flags return to false,
// so the second part does not start out as finished. Dropping the part-2 document keeps it from
// being taken for a further part.
void Part2CoreHandler::ClearTargets() {
    M3Core* core = M3Core::Instance();
    if (auto* values = core->PuzzleValues()) {
        values->IsComplete = false;
        values->AllBombsCleared = false;
    }
    core->simulationDurationPerCell = 0.187f;
    core->SetPart2Json(nullptr);
}

void Part2CoreHandler::OnRestart() {
    M3Core* core = M3Core::Instance();
    const auto parts = M3FileUtils::SplitName(core->puzzleName);
    // Replacing the handler may release the very object this method runs on, so the code after it
    // uses only the locals `core` and `parts`.
    core->NPartCoreHandler = std::make_shared<Part1CoreHandlerImpl>();
    // Drops the third piece, so the restart begins at the first part: pieces "a", "12" and "1"
    // give "a-12".
    if (parts.size() >= 2) core->puzzleName = parts[0] + "-" + parts[1];
}

// For "a-12" this looks for "a-12-1"; whether that document loads decides between the two-part and
// the one-part handler.
std::shared_ptr<NPartPuzzleHandler> NPartPuzzleHandler::Create(const std::string& puzzleName) {
    if (auto second = M3FileUtils::LoadPuzzleFile(puzzleName + "-1", {}, true))
        return std::make_shared<N2PartPuzzleHandler>(std::move(second));
    return std::make_shared<OnePartPuzzleHandler>();
}

std::vector<PuzzleTarget> N2PartPuzzleHandler::GetTargets(const NewPuzzleJson& document) {
    return UnionPuzzleTargets(document, Part2Json.get());
}

std::vector<PuzzleTarget> N2PartPuzzleHandler::UnionPuzzleTargets(const NewPuzzleJson& first,
                                                                  const NewPuzzleJson* second) {
    // The same document twice holds the same record objects: they count once.
    std::vector<const PuzzleTarget*> joined;
    for (const auto& record : first.targets) joined.push_back(&record);
    if (second && second != &first)
        for (const auto& record : second->targets) joined.push_back(&record);

    // Kinds are told apart by type alone, and a linear search keeps them in order of first
    // appearance. With A 10 and B 5 in the first document and B 7 and C 3 in the second, the
    // result is A 10, B 12, C 3.
    struct Group {
        PuzzleTargetType type;
        std::vector<const PuzzleTarget*> records;
    };
    std::vector<Group> groups;
    for (const PuzzleTarget* record : joined) {
        Group* group = nullptr;
        for (auto& g : groups)
            if (g.type == record->type) {
                group = &g;
                break;
            }
        if (!group) {
            groups.push_back({record->type, {}});
            // Taken anew after push_back, since growing the vector may move the groups.
            group = &groups.back();
        }
        group->records.push_back(record);
    }
    std::vector<PuzzleTarget> result;
    // A lone record is copied unchanged. For a pair, Add keeps the colour and arguments of the
    // earlier record and sums the amounts.
    for (const auto& g : groups)
        result.push_back(g.records.size() == 1 ? *g.records[0] : g.records[0]->Add(*g.records[1]));
    return result;
}

namespace {

// The records of a kind that the merge adds up: the first two of the joined list (first document, then second).
std::vector<const PuzzleTarget*> MergedRecords(PuzzleTargetType type, const NewPuzzleJson& first,
                                               const NewPuzzleJson& second) {
    // Has to pick the same records as UnionPuzzleTargets, or OwnPartTargets would compare against
    // a wrong sum. The pointers lead into the documents themselves, which lets HoldsRecord tell
    // where each came from.
    std::vector<const PuzzleTarget*> merged;
    for (const NewPuzzleJson* document : {&first, &second})
        for (const auto& record : document->targets)
            if (record.type == type && merged.size() < 2) merged.push_back(&record);
    return merged;
}

// Tests by address, not by value, so equal records in both documents are not confused. An empty
// document holds nothing.
bool HoldsRecord(const NewPuzzleJson& document, const PuzzleTarget* record) {
    return record >= document.targets.data() && record < document.targets.data() + document.targets.size();
}

}  // namespace

// Undoes the merge for one part. Say `own` asks for 10 and `other` for 5, so the merged goal is
// 15. A live 15 writes the own record of 10, a live 18 writes 18 - 5 = 13, and a live 4 gives -1
// and writes nothing.
std::vector<PuzzleTarget> N2PartPuzzleHandler::OwnPartTargets(const std::vector<PuzzleTarget>& live,
                                                              const NewPuzzleJson& own, const NewPuzzleJson& other,
                                                              bool ownIsFirst) {
    const NewPuzzleJson& first = ownIsFirst ? own : other;
    const NewPuzzleJson& second = ownIsFirst ? other : own;
    std::vector<PuzzleTarget> written;
    std::vector<PuzzleTargetType> done;
    for (const PuzzleTarget& goal : live) {
        const std::vector<const PuzzleTarget*> merged = MergedRecords(goal.type, first, second);
        // A goal whose kind is in neither document, or a further live goal of a kind already
        // handled, is written as it stands; the other part's share is thus subtracted once per
        // kind.
        if (merged.empty() || std::find(done.begin(), done.end(), goal.type) != done.end()) {
            written.push_back(goal);
            continue;
        }
        done.push_back(goal.type);
        int mergedAmount = 0;
        int fromOther = 0;
        for (const PuzzleTarget* record : merged) {
            mergedAmount += record->amount;
            if (HoldsRecord(other, record)) fromOther += record->amount;
        }
        if (goal.amount == mergedAmount) {
            // Copies every own record of the kind, so separate records stay separate. If only the
            // other part has the kind, nothing is written here.
            for (const auto& record : own.targets)
                if (record.type == goal.type) written.push_back(record);
            continue;
        }
        // Starts from the live goal, so edits to its colour or arguments are kept along with the
        // new amount.
        PuzzleTarget edited = goal;
        edited.amount = goal.amount - fromOther;
        if (edited.amount > 0) written.push_back(edited);
    }
    return written;
}

}  // namespace Quorvane::Match3
