/*
 * Holds the rules of the swap mode: what a swap sets off, which bomb a match makes, whether the
 * board still has a move, and when the bot acts. For a swap, FillPopContexts calls the Check and
 * Add helpers, which append to one shared list of pop contexts. Tokens waiting for a match check
 * go through Update_Pop to the pop handler instead. OnFixedUpdate starts the idle shake and drives
 * the fast bot. Swapping, popping and reshuffling are left to the handlers, which are wired from
 * outside or found in Awake.
 */
#include "engine/control/ClassicM3Control.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <typeinfo>

#include "engine/control/AutoPlayUtils.h"
#include "engine/control/GloveBooster.h"
#include "engine/control/PickaxeController.h"
#include "engine/control/PopTokensHandler.h"
#include "engine/control/PuzzleTargetHandler.h"
#include "engine/control/ShuffleHandler.h"
#include "engine/control/SwapTokensHandler.h"
#include "engine/control/TutorialHandler.h"
#include "engine/control/bombs/MatchBombs.h"
#include "engine/control/line/LineControl.h"
#include "engine/control/smart/SmartM3Control.h"
#include "engine/core/AbstractColorToken.h"
#include "engine/core/Board.h"
#include "engine/core/BoardMechanics.h"
#include "engine/core/CellController.h"
#include "engine/core/ClassicM3MechanicNode.h"
#include "engine/core/IM3UIController.h"
#include "engine/core/IStandaloneSettings.h"
#include "engine/core/M3FileUtils.h"
#include "engine/core/M3SoundController.h"
#include "engine/core/M3Templates.h"
#include "engine/core/MechanicNode.h"
#include "engine/core/NewPuzzleJson.h"
#include "engine/core/PiggyBankController.h"
#include "engine/core/PuzzleValues.h"
#include "platform/app/AppHost.h"
#include "platform/core/Log.h"
#include "platform/draw/SpriteView.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneNode.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3::Control {

using Platform::GridPoint;
using Platform::Vec3;

namespace {

std::vector<GridPoint> ToVector(const Utils::CollectionUtils::OrderedSet<GridPoint>& points) {
    return {points.begin(), points.end()};
}

}  // namespace

ClassicM3Control::ClassicM3Control() {
    // The match bombs and the rainbow come from the mode's node; the other kinds from their features' nodes,
    // which register their makers with their own libraries.
    for (const char* name : {"BombMatch4", "BombMatch5", "BombMatch6", "BombMatch7", "RainbowToken"}) {
        const std::string kind = name;
        // The name is copied into the maker because the maker runs after this loop has ended.
        _tokenMakers.emplace_back(kind, [kind] { return MakeNodeToken(kind); });
    }
    for (const char* name : {"ButterflyToken", "SmartRocketPackToken", "ColoredTractorToken", "BugsJarToken",
                             "JamJarToken", "MysterySackToken", "TrayToken", "ColorMatchToken", "IceCubeToken",
                             "SculptureToken", "DogToken", "DogBoneToken", "DogTreatToken", "BoomBox", "BagOfLeaves",
                             "GrassToken", "BlackieOnCarpet", "SackOfIvy", "Cooler"}) {
        const std::string kind = name;
        // The kind's template from its feature's node (made on first ask); until that feature is built, a template
        // resource of the kind's name, if any.
        _tokenMakers.emplace_back(kind, [kind] { return FeatureToken(kind); });
    }
}

Platform::ObjectTemplate ClassicM3Control::FeatureToken(const std::string& kind) {
    // Kinds listed here ask their feature's node first. A kind that is not listed, or whose node
    // gives no valid template, is looked up by name: "BoomBox" becomes "Templates/BoomBox".
    static const std::map<std::string, std::string, std::less<>> kNodes{{"DogToken", "DogPathMechanicNode"},
                                                                        {"DogBoneToken", "DogPathMechanicNode"},
                                                                        {"DogTreatToken", "DogPathMechanicNode"},
                                                                        {"GrassToken", "GrassMechanicNode"}};
    if (const auto it = kNodes.find(kind); it != kNodes.end())
        if (Platform::ObjectTemplate t = AbstractMechanicBehaviour::NodeTemplate(it->second, kind)) return t;
    return Platform::TemplateRegistry::FindOrLoad("Templates/" + kind);
}

Platform::ObjectTemplate ClassicM3Control::MakeNodeToken(const std::string& name) {
    auto* node = ClassicM3MechanicNode::Instance();
    if (node) {
        const Platform::ObjectTemplate* templ = nullptr;
        if (name == "BombMatch4")
            templ = &node->BombMatch4;
        else if (name == "BombMatch5")
            templ = &node->BombMatch5;
        else if (name == "BombMatch6")
            templ = &node->BombMatch6;
        else if (name == "BombMatch7")
            templ = &node->BombMatch7;
        else if (name == "RainbowToken")
            templ = &node->RainbowToken;
        // A name outside the five, a missing node or an unset template all end at the registry
        // lookup below.
        if (templ && templ->IsValid()) return *templ;
    }
    return Platform::TemplateRegistry::FindOrLoad("Templates/" + name);
}

void ClassicM3Control::Awake() {
    // Only empty references are filled, so those set by WireBoardScene before this point are kept.
    if (!m3Core) m3Core = Object().GetComponent<M3Core>();
    if (!board) board = Object().GetComponent<Quorvane::Match3::Board>();
    if (!swapTokensHandler) swapTokensHandler = Object().GetComponent<SwapTokensHandler>();
    if (!popTokensHandler) popTokensHandler = Object().GetComponent<PopTokensHandler>();
    if (IBoardUIServices* ui = BoardUIServices(); ui && !_tutorialController)
        _tutorialController = ui->MakeTutorialController();
}

void ClassicM3Control::OnDestroy() {
    StopWaitingForHint();
    _shakingSeq.Kill();
    _shakingSeq.Reset();
    _shakingList.clear();
}

// ---- small helpers ---------------------------------------------------------------------------------------------

bool ClassicM3Control::IsGoalsComplete() const {
    // A missing core or missing values count as not complete, so without them bombs can still be
    // made and no final detonation starts.
    M3Core* core = m3Core.Get();
    return core && core->PuzzleValues() && core->PuzzleValues()->IsComplete;
}

bool ClassicM3Control::AnyTokenMoving() const {
    const Board* b = board.Get();
    return b && !b->movingTokens.Empty();
}

void ClassicM3Control::ClearGlove() {
    OnGloveComplete(*this, true);
}

// Differs from ReshuffleSilent only in the controller handed to the same handler. Without a core
// or a handler neither does anything.
void ClassicM3Control::ReshuffleAnimated() {
    M3Core* core = m3Core.Get();
    if (auto* shuffle = core ? core->shuffleHandler.Get() : nullptr)
        shuffle->Reshuffle(FxShuffleController::Instance());
}

void ClassicM3Control::ReshuffleSilent() {
    M3Core* core = m3Core.Get();
    if (auto* shuffle = core ? core->shuffleHandler.Get() : nullptr)
        shuffle->Reshuffle(SilentShuffleController::Instance());
}

// ---- swap resolution -------------------------------------------------------------------------------------------

void ClassicM3Control::LockSwapResult(AbstractToken*, AbstractToken*, const TokenList& run, const std::string& log) {
    Board* b = board.Get();
    if (!b) return;
    // Only the run is marked; the two swapped tokens are ignored unless they are part of it.
    for (AbstractToken* token : run) b->MarkAsMoving(token, log);
}

bool ClassicM3Control::CheckDoubleRainbow(AbstractToken* a, AbstractToken* b, ContextList& contexts) {
    if (!a || !b || !a->IsRainbow() || !b->IsRainbow()) return false;
    auto* rainbow = dynamic_cast<RainbowToken*>(a);
    M3Core* core = m3Core.Get();
    Board* brd = board.Get();
    // True means that the pair was recognised as two rainbows, not that a context was added: with
    // no core or board the list stays unchanged.
    if (!rainbow || !core || !brd) return true;
    auto context = std::make_shared<PopContext>();
    context->points = rainbow->SelectDoubleRainbowVictims();
    TokenSet tokens;
    // Both rainbows are added by hand so that they are consumed whether or not the victim points
    // include their cells. The set is then locked as a whole.
    tokens.Add(a);
    tokens.Add(b);
    for (AbstractToken* t : core->GetBombReadyTokensByPoints(ToVector(context->points))) tokens.Add(t);
    context->tokens = brd->Lock(tokens, "Lock");
    context->affectNeighbours = false;
    context->isDoubleRainbow = true;
    context->host = a;
    contexts.push_back(std::move(context));
    return true;
}

void ClassicM3Control::AddRunContext(const M3Core::MyScanResult& result, ContextList& contexts) {
    // Fewer than three tokens are no match. Unlike the rainbow and blast contexts, this one does
    // not lock its tokens. The cast below needs the core's shape values to agree with
    // M3Scanner::ScanShape.
    if (result.set.size() < 3) return;
    auto context = std::make_shared<PopContext>();
    for (AbstractToken* t : result.set) context->tokens.Add(t);
    context->shape = static_cast<M3Scanner::ScanShape>(result.Shape);
    contexts.push_back(std::move(context));
}

bool ClassicM3Control::CheckNotBombAndRainbow(AbstractToken* a, AbstractToken* b, ContextList& contexts) {
    // Tries the pair both ways round, since either side may be the rainbow. With a red token as a
    // and a rainbow as b, the first pairing is skipped and the second launches b at a. A bomb as
    // partner gives false, which leaves the swap to the blast step in FillPopContexts.
    const std::array<std::pair<AbstractToken*, AbstractToken*>, 2> pairings{{{a, b}, {b, a}}};
    for (const auto& [side, other] : pairings) {
        if (!side || !side->IsRainbow()) continue;
        if (other && other->IsBomb()) return false;
        auto* rainbow = dynamic_cast<RainbowToken*>(side);
        if (!rainbow) continue;
        return AddRainbowLaunchContext(*rainbow, other, "OneRainbow", contexts);
    }
    return false;
}

bool ClassicM3Control::AddRainbowLaunchContext(RainbowToken& rainbow, AbstractToken* other, const char* lockMessage,
                                               ContextList& contexts) {
    auto victims = rainbow.SelectRainbowVictims(other);
    // At least two entries are needed because the context's colour is read from the second one, so
    // the order of the victims matters. On false nothing has been locked or appended.
    if (!victims || victims->Count() < 2) return false;
    auto context = std::make_shared<PopContext>();
    context->tokens = board ? board->Lock(*victims, lockMessage) : *victims;
    context->isLaunchRainbow = true;
    context->Color = context->tokens[1]->Color();
    context->host = &rainbow;
    contexts.push_back(std::move(context));
    return true;
}

// The bomb must not be null; AddBombBlast checks that before calling. The context keeps all the
// victim points, but only the tokens ready for a bomb at those points. Without a core the token
// set is empty while the points remain.
std::shared_ptr<PopContext> ClassicM3Control::NewBlastContext(AbstractToken* bomb) {
    auto context = std::make_shared<PopContext>();
    context->points = bomb->SelectVictims();
    M3Core* core = m3Core.Get();
    TokenSet tokens = core ? core->GetBombReadyTokensByPoints(ToVector(context->points)) : TokenSet{};
    context->tokens = board ? board->Lock(tokens, "Lock") : tokens;
    context->affectNeighbours = false;
    context->host = bomb;
    return context;
}

void ClassicM3Control::AddBombBlast(AbstractToken* token, ContextList& contexts) {
    if (token && token->IsNormalBomb()) contexts.push_back(NewBlastContext(token));
}

void ClassicM3Control::FillPopContexts(AbstractToken* a, AbstractToken* b, const M3Core::MyScanResult& resultA,
                                       const M3Core::MyScanResult& resultB, ContextList& contexts) {
    // Two rainbows replace everything else: neither runs nor blasts are added for them.
    if (a && b && a->IsRainbow() && b->IsRainbow()) {
        CheckDoubleRainbow(a, b, contexts);
        return;
    }
    // Runs come first in the list, then either a rainbow launch or the blasts. A normal bomb
    // swapped so that the other token completes a run of three gives two contexts, the run and
    // then the blast. A launched rainbow ends the method, so no blast is added after it.
    AddRunContext(resultA, contexts);
    AddRunContext(resultB, contexts);
    if ((a && a->IsRainbow()) || (b && b->IsRainbow())) {
        if (CheckNotBombAndRainbow(a, b, contexts)) return;
    }
    AddBombBlast(a, contexts);
    AddBombBlast(b, contexts);
}

// ---- bomb choice -----------------------------------------------------------------------------------------------

bool ClassicM3Control::IsCreatesBomb(PopContext& pop, const TokenList& tokens, AbstractToken* host) {
    (void)pop;
    // Four is the smallest size that makes a bomb, in step with the lowest name GetBombTokenName
    // should give.
    if (tokens.size() < 4) return false;
    if (host && host->IsBomb()) return false;
    if (IsGoalsComplete()) return false;
    // These hosts have a role of their own on the board, and CreateBomb would remove the host to
    // make room for the new bomb.
    if (host && (Platform::IsKind(host, "GunToken") || Platform::IsKind(host, "ColoredTractorToken") ||
                 Platform::IsKind(host, "BoomBox") || dynamic_cast<IBombLockable*>(host)))
        return false;
    return true;
}

std::string ClassicM3Control::GetBombTokenName(const TokenList& tokens, PopContext&) {
    // Sizes above 7 share the largest bomb: 4 tokens give "BombMatch4" and 9 give "BombMatch7".
    // The caller must have ruled out smaller matches through IsCreatesBomb, as the constructor
    // registers no maker for "BombMatch3".
    return "BombMatch" + std::to_string(std::min<std::size_t>(tokens.size(), 7));
}

IBombLockable* ClassicM3Control::CreateBomb(const TokenList& matchTokens, AbstractToken* bombHost,
                                            const TokenList& collateralBombs, PopContext& pop) {
    Board* b = board.Get();
    if (!b || !bombHost) return nullptr;
    // Copied before the host leaves the model, because the new bomb goes into the same cell.
    const GridPoint point = bombHost->Point;
    b->RemoveTokenFromModel(bombHost);
    M3Core* core = m3Core.Get();
    if (!_mechanicNode) _mechanicNode = ClassicM3MechanicNode::Instance();
    if (auto* sound = core ? core->SoundController() : nullptr; sound && _mechanicNode)
        sound->Play(_mechanicNode->CreateBonusSound, 1.0f);
    const std::string name = GetBombTokenName(matchTokens, pop);
    AbstractToken* token = b->AddByPoint(point, M3Templates::Instance().GetTokenByName(name), std::nullopt, nullptr);
    auto* bomb = dynamic_cast<IBombLockable*>(token);
    // A template under a bomb's name must carry an IBombLockable token; anything else is a content
    // error and throws.
    if (!bomb) throw std::bad_cast();
    bomb->InitBomb(pop);
    // Other bombs caught in the same match make the new one start locked. InitBomb comes first, so
    // the lock is set on a bomb that already knows its pop.
    if (!collateralBombs.empty()) bomb->SetBombLocked(true);
    bomb->ShowAppearenceFx();
    return bomb;
}

// Turns distance into a wave spreading from the host. At a Manhattan distance of 3 a double
// rainbow gives 0.15 and a blast host 0.3, while other hosts give 0, so their tokens go together.
// The double rainbow is tested first and so overrides the kind of host.
float ClassicM3Control::GetDelayToToken(AbstractToken* from, AbstractToken* to, PopContext* pop) {
    if (!from || !to) return 0.0f;
    const auto distance = static_cast<float>(Platform::ManhattanDistance(from->Point, to->Point));
    if (pop && pop->isDoubleRainbow) return 0.05f * distance;
    const bool blastHost = from->IsNormalBomb() || Platform::IsKind(from, "GunToken") ||
                           Platform::IsKind(from, "ColoredTractorToken") ||
                           (dynamic_cast<IBombLockable*>(from) && !dynamic_cast<RainbowToken*>(from));
    return blastHost ? 0.1f * distance : 0.0f;
}

// ---- cascades and board checks ---------------------------------------------------------------------------------

void ClassicM3Control::Update_Pop() {
    M3Core* core = m3Core.Get();
    Board* b = board.Get();
    if (!core || !b || !core->allowMatch3) return;
    auto& waiting = core->GoingToPopAttempt;
    if (waiting.Empty()) return;
    // The tokens are sorted into lists first, because removing from the waiting set while walking
    // through it would upset the loop. A token that is still moving goes into neither list and
    // stays waiting for a later call.
    std::vector<AbstractToken*> gone;
    std::vector<AbstractToken*> ready;
    for (AbstractToken* token : waiting) {
        if (!token || !b->ContainsTokenV2(token))
            gone.push_back(token);
        else if (!token->IsMoving())
            ready.push_back(token);
    }
    for (AbstractToken* token : gone) waiting.Remove(token);
    M3Scanner* scanner = core->Scanner();
    for (AbstractToken* token : ready) {
        waiting.Remove(token);
        // Checked again because a pop earlier in this loop may have removed this token or set it
        // moving.
        if (!scanner || !b->ContainsTokenV2(token) || token->IsMoving()) continue;
        // Copied, since the scan result that holds the set is a temporary. The run is handed over
        // whatever its size, so TryPop has to judge whether it is a match.
        const TokenSet run = *scanner->ScanFor3(token).set;
        if (auto* pop = popTokensHandler.Get()) pop->TryPop(run);
    }
}

void ClassicM3Control::RemoveMatchesBy3(bool keepFixedColors) {
    M3Core* core = m3Core.Get();
    Board* b = board.Get();
    M3Scanner* scanner = core ? core->Scanner() : nullptr;
    if (!b || !scanner) return;
    // New random colours can form new runs, so the board is scanned again after each pass. The
    // limit also ends the work when a run cannot be broken, for example when all its colours are
    // fixed. After 20 passes runs may therefore remain.
    for (int pass = 0; pass < 20; ++pass) {
        std::vector<AbstractToken*> colored;
        for (const auto& [point, token] : b->Tokens())
            if (dynamic_cast<AbstractColorToken*>(token)) colored.push_back(token);
        const TokenSet inRuns = scanner->ScanFor3(colored);
        // A pass without runs changes nothing, so every later pass would find none either.
        if (inRuns.Empty()) break;
        for (AbstractToken* token : inRuns) {
            if (keepFixedColors) {
                const CellController* cell = b->GetCell(token->Point);
                // With keepFixedColors, tokens in a fixed-colour cell or under dirt keep their
                // colour; the run has to be broken by its other tokens.
                if ((cell && cell->GetLevel("FixedColorCell") > 0) || token->GetLevel("Dirt") > 0) continue;
            }
            token->SetColor(AbstractColorToken::RandomColor());
        }
    }
}

bool ClassicM3Control::IsGoodBoard() {
    M3Core* core = m3Core.Get();
    Board* b = board.Get();
    if (!core || !b) return false;
    // One possible swap is enough. Only without one are the tokens searched for an interactive
    // bomb that can explode.
    if (core->Scanner() && core->Scanner()->ScanFor2()) return true;
    for (const auto& [point, token] : b->Tokens())
        if (token && token->IsBomb() && token->IsInteractive() && token->CanExplode()) return true;
    return false;
}

// Returns the first usable bomb in board order. A pair of adjacent rainbows is the last resort,
// and null means that no bomb move is left.
AbstractToken* ClassicM3Control::FindActiveBomb() {
    if (Board* b = board.Get())
        for (const auto& [point, token] : b->Tokens())
            if (token && token->IsBomb() && token->IsInteractive() && token->CanExplode()) return token;
    return FindDoubleRainbow();
}

// Returns the first rainbow in board order that has another directly beside it; diagonal
// neighbours do not count.
AbstractToken* ClassicM3Control::FindDoubleRainbow() {
    Board* b = board.Get();
    if (!b) return nullptr;
    for (const auto& [point, token] : b->Tokens()) {
        if (!dynamic_cast<RainbowToken*>(token)) continue;
        for (GridPoint d : {GridPoint::N, GridPoint::E, GridPoint::S, GridPoint::W})
            if (dynamic_cast<RainbowToken*>(b->GetToken(point + d))) return token;
    }
    return nullptr;
}

void ClassicM3Control::EnsureMoveAvailable() {
    M3Core* core = m3Core.Get();
    if (!core || !core->Scanner()) return;
    // A swap, a usable bomb or a pair of rainbows each keeps the board as it is. The shuffle is
    // asked for once, and its result is not checked here.
    if (core->Scanner()->ScanFor2() || FindActiveBomb()) return;
    Platform::Log::Info("RUN Silent Shuffle");
    ReshuffleSilent();
}

void ClassicM3Control::ClearBombsOnWin() {
    M3Core* core = m3Core.Get();
    Board* b = board.Get();
    if (!core || !b) return;
    int bombs = 0;
    // Only free bombs hold up the end of the level; one that is not free is not counted.
    for (const auto& [point, token] : b->Tokens())
        if (token && token->IsBomb() && token->IsFree()) ++bombs;
    PiggyBankController* piggy = core->PiggyBankController.Get();
    // Shown before the detonation, so it is already visible on a call that still finds bombs. A
    // level with a second part does not show it.
    if (!core->Part2Json() && piggy) piggy->Show();
    // While free bombs remain the call stops here. The steps below need a call that finds none, so
    // this method has to run again after the detonation.
    if (bombs > 0) {
        TryFinalDetonate();
        return;
    }
    if (core->PuzzleValues()) core->PuzzleValues()->AllBombsCleared = true;
    if (core->Part2Json()) {
        M3FileUtils::LoadNextPart();
        return;
    }
    if (piggy) {
        Vec3 start = core->GetStepsTarget();
        start.z -= 1.0f;
        // Pays out the unused moves: with 30 allowed and 22 made, the count is 8. Finalising is
        // passed as a callback so that it can follow the counting.
        piggy->Increment(start, core->maxSteps - core->currentStep, [piggy] { piggy->FinalizePiggy(); });
    }
}

void ClassicM3Control::TryFinalDetonate() {
    // Guards against detonating the board of an unfinished level, whoever calls.
    if (!IsGoalsComplete()) return;
    if (auto* pop = popTokensHandler.Get()) pop->FinalDetonate();
}

void ClassicM3Control::OnPuzzleLoaded() {
    // Fetched again for each puzzle, so that CreateBomb does not go on using the node of an
    // earlier one.
    _mechanicNode = ClassicM3MechanicNode::Instance();
    UpdateRainbowView();
    if (_tutorialController) _tutorialController->Start();
}

void ClassicM3Control::Clear() {
    if (_tutorialController) _tutorialController->Clear();
    M3Core* core = m3Core.Get();
    // Turns the bot off with the level. OnFixedUpdate has to switch it on again after it has
    // loaded the next one.
    if (core) core->autoPlay = false;
    if (auto* ui = core ? core->UIController() : nullptr) ui->SetSteps(0, 0);
    UpdateRainbowView();
}

void ClassicM3Control::UpdateRainbowView() {
    M3Core* core = m3Core.Get();
    if (auto* ui = core ? core->UIController() : nullptr)
        ui->SetRainbowValue(core->currentRainbowValue, core->maxRainbowValue);
}

void ClassicM3Control::OnLoadUIMockup() {
    // The display refreshes its rainbow counter text from the same values.
    UpdateRainbowView();
}

Vec3 ClassicM3Control::GetRainbowBonusTarget() {
    M3Core* core = m3Core.Get();
    auto* ui = core ? core->UIController() : nullptr;
    // Without a display or a rainbow item the target is the default position, moved by -1 in z
    // like a real one.
    Platform::SceneNode* item = ui ? ui->GetRainbowUIItem() : nullptr;
    Vec3 position = item ? item->Position() : Vec3{};
    position.z -= 1.0f;
    return position;
}

std::shared_ptr<NewPuzzleJson> ClassicM3Control::CreateEmptyPuzzle() {
    auto document = std::make_shared<NewPuzzleJson>();
    document->width = 9;
    document->height = 9;
    M3Core* core = m3Core.Get();
    // 30 moves are the fallback when there is no core or it has no standalone settings.
    document->maxSteps = core && core->StandaloneSettings ? core->StandaloneSettings->GetMaxStepsDefault() : 30;
    return document;
}

std::array<int, 6> ClassicM3Control::GetSpriteIds(Platform::SpriteView* view) {
    // The slots follow the order of the names below: red, green, blue, purple, yellow, orange.
    // Without a view all of them stay -1, so callers must be ready for that value.
    std::array<int, 6> ids{-1, -1, -1, -1, -1, -1};
    if (!view) return ids;
    const std::array<const char*, 6> names{"NewTokenRed",    "NewTokenGreen",  "NewTokenBlue",
                                           "NewTokenPurple", "NewTokenYellow", "NewTokenOrange"};
    for (std::size_t i = 0; i < names.size(); ++i) ids[i] = view->GetSpriteIdByName(names[i]);
    return ids;
}

void ClassicM3Control::OnTokenSelected(GridPoint point, bool selected) {
    if (CellController* cell = board ? board->GetCell(point) : nullptr) cell->SetIsInGameSelected(selected);
}

void ClassicM3Control::ImplJumpSequence(Platform::SceneNode* node, Platform::Sequence* jump) {
    ImplJumpSequenceClassic(node, jump);
}

void ClassicM3Control::ImplJumpSequenceClassic(Platform::SceneNode* node, Platform::Sequence* jump) {
    if (!node || !jump) return;
    M3Core* core = M3Core::Instance();
    const float perCell = core ? core->simulationDurationPerCell : 1.0f;
    // Scales the jump with the simulation speed. At 0.187 per cell each half takes 0.1; at the
    // bot's 0.04675 it takes 0.025, so the whole jump lasts 0.05.
    const float d = perCell * 0.1f / 0.187f;
    // Read once and used as an absolute target, so the node comes back to exactly this height
    // after rising by 8.
    const float rest = node->LocalPosition().y;
    jump->Append(Platform::DOLocalMoveY(*node, rest + 8.0f, d).SetEase(Platform::EaseKind::OutCirc));
    jump->Append(Platform::DOLocalMoveY(*node, rest, d).SetEase(Platform::EaseKind::InCirc));
}

// ---- fixed step and bot ----------------------------------------------------------------------------------------

void ClassicM3Control::OnFixedUpdate() {
    M3Core* core = m3Core.Get();
    if (!core) return;
    // This runs on each fixed step, so a new wait starts only when no wait or shake is active.
    // Otherwise the sequences would pile up. Moving tokens and completed goals also hold it back.
    if (!core->disableWaitingForShake && !core->ZenMode && !_waitingForShakeSeq1.IsActive() &&
        !_waitingForShakeSeq2.IsActive() && !_shakingSeq.IsActive() && !AnyTokenMoving() && !IsGoalsComplete())
        SetUpWaitingForShake();

    // The slow bot scores a still board; the fast one plays between the falls.
    const bool mayAct = (!AutoPlayUtils::slowAutoPlay || !AnyTokenMoving()) &&
                        (!BotWaitsForActivations() || core->ReadyToActivateTokens.Empty());
    // A full rainbow counter pauses the bot until the value drops below the maximum. With both
    // values at 0 the bot does not run at all.
    const bool running = core->autoPlay && core->currentRainbowValue < core->maxRainbowValue;
    if (!mayAct || !running) return;
    auto* values = core->PuzzleValues();
    if (values && values->IsCompleteOrFailed()) {
        // Loading clears the core (and autoPlay with it); the move count is the finished level's.
        const int stepsUsed = core->currentStep;
        // A further part of the same level comes before the next level, and only a new level
        // raises the counter. When nothing is left to load, the bot is switched off for good.
        if (core->Part2Json()) {
            M3FileUtils::LoadNextPart();
        } else if (M3FileUtils::LoadNext()) {
            if (auto* ui = core->UIController()) ui->IncAutoCounter();
        } else {
            core->autoPlay = false;
            return;
        }
        Platform::Log::Info("autoPlay done. steps used: " + std::to_string(stepsUsed));
        _set.reset();
        // Without this the bot would stop after each level, because clearing the old one turned it
        // off.
        core->autoPlay = true;
        Platform::AppHost::SetRunInBackground(true);
        return;
    }
    // The slow bot is not driven from here; its show and play steps each need a separate call to
    // NextMove.
    if (!AutoPlayUtils::slowAutoPlay) NextMove();
}

void ClassicM3Control::NextMove() {
    AutoPlayUtils::NextMoveImpl(*this);
}

bool ClassicM3Control::LoadNext() {
    return M3FileUtils::LoadNext();
}

void ClassicM3Control::Restart() {
    // Loads the current puzzle again by its name, so the board is rebuilt from the stored level
    // and not from its present state.
    if (M3Core* core = m3Core.Get()) M3FileUtils::LoadPuzzle(core->puzzleName);
}

// The bomb, smart and line groups register their component types through functions of their own,
// so a new type of one of those groups belongs there.
void RegisterControlComponentTypes() {
    Platform::ComponentRegistry::Register<ClassicM3Control>();
    Platform::ComponentRegistry::Register<PickaxeController>();
    Platform::ComponentRegistry::Register<GloveController>();
    Platform::ComponentRegistry::Register<PuzzleTargetHandler>();
    Platform::ComponentRegistry::Register<TutorialHandler>();
    RegisterBombComponentTypes();
    RegisterSmartComponentTypes();
    RegisterLineComponentTypes();
}

}  // namespace Quorvane::Match3::Control
