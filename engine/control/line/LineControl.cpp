/*
 * Runs the line mode's touch play: a drag builds a chain of neighbouring tokens of one colour in
 * _tokens, and lifting the finger pops it or puts it back. AddPoint and UndoLastToken mirror each
 * other, and each token after the first pushes one entry on _swaps. Bomb previews live in
 * _rotations, _selections and _selectedPoints until UnSelectAll drops them, and the damage text is
 * recomputed from all this state. While no line is drawn, OnFixedUpdate drives a timed hint, or a
 * reshuffle when the board holds no long enough line.
 */
#include "engine/control/line/LineControl.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

#include "engine/control/ClassicM3Control.h"
#include "engine/control/PopTokensHandler.h"
#include "engine/control/ShuffleHandler.h"
#include "engine/control/TokenActions.h"
#include "engine/control/line/EnemyController.h"
#include "engine/control/line/LineEnemyTypes.h"
#include "engine/control/line/HeroController.h"
#include "engine/control/line/LineMechanicNode.h"
#include "engine/control/line/LinePieceHooks.h"
#include "engine/control/line/LineViews.h"
#include "engine/control/line/M3LineUIController.h"
#include "engine/core/AbstractToken.h"
#include "engine/core/Board.h"
#include "engine/core/BoardMechanics.h"
#include "engine/core/FxUtils.h"
#include "engine/core/IAudioHandler.h"
#include "engine/core/IM3UIController.h"
#include "engine/core/M3Pool.h"
#include "engine/core/M3Scanner.h"
#include "engine/core/NewPuzzleJson.h"
#include "engine/core/PuzzleValues.h"
#include "platform/draw/SpriteView.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3::Control {

using Platform::GridPoint;
using Platform::Vec3;

// Indexed by colour value minus 1, so the order has to follow TokenColor; GetSpriteIds returns its
// ids in this same order.
const std::array<const char*, 6> LineControl::_spriteNames{"Blue", "Green", "White", "Pink", "Yellow", "Purple"};

LineControl::LineControl() : _tokens(std::make_shared<TokenSet>()) {
    // The line pieces are the line node's templates, made on first ask.
    for (const char* name :
         {"HorLineBombToken", "VertLineBombToken", "XLineBombToken", "CrossLineBombToken", "LineConverterToken",
          "AreaLineBombToken", "BigBombToken", "CoinsBarrelToken", "CrystalTreasureToken"}) {
        const std::string kind = name;
        // The lambda looks the node up at each call, so the control can be built before the node
        // exists. It holds its own copy of the name, as the loop variable is gone by then.
        _tokenMakers.emplace_back(kind, [kind] {
            const LineMechanicNode* node = LineMechanicNode::Instance();
            return node ? node->TokenTemplate(kind) : Platform::ObjectTemplate();
        });
    }
}

LineControl::~LineControl() = default;

void LineControl::Awake() {
    if (!m3Core) m3Core = Object().GetComponent<M3Core>();
    if (!board) board = Object().GetComponent<Quorvane::Match3::Board>();
    if (!popTokensHandler) popTokensHandler = Object().GetComponent<PopTokensHandler>();
    // A static hook: swap actions lift tokens through it without knowing this class.
    SwapTokenAction::PutUp = &LineControl::PutUp;
    if (!Plasma) Plasma = Platform::TemplateRegistry::FindOrLoad("M3LineMechanics/LinePlasma");
    if (!Selection) Selection = Platform::TemplateRegistry::FindOrLoad("M3LineMechanics/LineSelection");
    RegisterLineEnemies(this);
}

void LineControl::OnDestroy() {
    // Unregisters only itself, so a control that has registered since then keeps its place.
    if (LineEnemies() == this) RegisterLineEnemies(nullptr);
    // The pending wait's callback captures this, so it must not outlive the control.
    StopWaitingForHint();
    _shakingSeq.Kill();
    _shakingList.clear();
}

// Null when there is no core or when the core runs a control of another kind, so callers have to
// check the result.
LineControl* LineControl::Instance() {
    M3Core* core = M3Core::Instance();
    return core ? dynamic_cast<LineControl*>(core->control.Get()) : nullptr;
}

// ---- small helpers ---------------------------------------------------------------------------------------------

bool LineControl::IsBlocked() const {
    M3Core* core = m3Core.Get();
    if (!core) return true;
    return core->IsOutOfActions() || (core->PuzzleValues() && core->PuzzleValues()->IsComplete);
}

bool LineControl::AnyTokenMoving() const {
    const Board* b = board.Get();
    return b && !b->movingTokens.Empty();
}

Platform::SceneObject* LineControl::Spawn(const Platform::ObjectTemplate& templ) const {
    M3Core* core = m3Core.Get();
    if (!templ || !core || !core->Pool) return nullptr;
    return core->Pool->Spawn(templ);
}

void LineControl::Despawn(Platform::SceneObject* object) const {
    M3Core* core = m3Core.Get();
    if (object && core && core->Pool) core->Pool->Despawn(object);
}

// ---- touch -----------------------------------------------------------------------------------------------------

void LineControl::OnDown(GridPoint point, Vec3) {
    // Any touch ends the hint, even one that is then refused because the board is blocked.
    StopWaitingForHint();
    StopHintAnimation();
    if (IsBlocked()) return;
    // An empty set is what makes AddPoint treat the next token as the start of a line.
    _tokens->Clear();
    AddPoint(point);
}

// Tests a circle inside the cell, not its square, so a diagonal drag does not catch the side
// neighbours at their corners. With a cell side of 100 the radius is 50: an offset of (30, 30)
// counts, 1800 against 2500, while (40, 40) with 3200 does not.
bool LineControl::IsPointerOverCell(GridPoint point) const {
    M3Core* core = m3Core.Get();
    const Board* b = board.Get();
    if (!core || !b) return false;
    Vec3 pointer = core->GetWorldPosition();
    // The cell centres are in the root's local space, so the pointer has to be brought there
    // before the two are compared.
    if (b->root) pointer = b->root->Node().InverseTransformPoint(pointer);
    const Vec3 centre = b->GetPosition(point);
    const float dx = pointer.x - centre.x;
    const float dy = pointer.y - centre.y;
    const float radius = static_cast<float>(b->cellSide) * 0.5f;
    return dx * dx + dy * dy < radius * radius;
}

// True for the head's own cell and its eight neighbours; an empty line accepts any cell.
bool LineControl::IsDistanceShortEnough(GridPoint point) const {
    if (_tokens->Empty()) return true;
    const GridPoint last = _tokens->Item(_tokens->Count() - 1)->Point;
    return std::abs(last.x - point.x) <= 1 && std::abs(last.y - point.y) <= 1;
}

void LineControl::OnDrag(GridPoint point) {
    if (!IsPointerOverCell(point) || IsBlocked()) return;
    Board* b = board.Get();
    AbstractToken* token = b ? b->GetToken(point) : nullptr;
    if (!token) return;
    if (!_tokens->Empty() && !IsDistanceShortEnough(point)) return;
    const int count = _tokens->Count();
    // Moving back onto the token before the head takes the head off: in A, B, C a drag to B
    // removes C. This also holds after a bomb swap, since the traded token then stands in the
    // bomb's old cell just before the head.
    if (count >= 2 && token == _tokens->Item(count - 2)) {
        UndoLastToken();
        return;
    }
    if (!_tokens->Contains(token)) AddPoint(point);
}

// Extends the line by one token or leaves it as it is. A token of colour All is refused, and a
// converter cannot start a line because it takes its colour from the first token. Later tokens
// must match the head's colour and have no border in between.
void LineControl::AddPoint(GridPoint point) {
    Board* b = board.Get();
    if (!b) return;
    const bool first = _tokens->Empty();
    AbstractToken* token = first ? b->GetInteractiveToken(point) : b->GetTokenReadyForMatching(point);
    if (!token || token->Color() == TokenColor::All) return;
    if (first && dynamic_cast<ILineConverter*>(token)) return;
    if (first) {
        UnSelectAll(false);
    } else {
        AbstractToken* last = _tokens->Item(_tokens->Count() - 1);
        if (token->Color() != last->Color()) return;
        if (BoardMechanics().IsThereBorderBetweenDiagAndOrthCases(last->Point, point)) return;
        // Takes back the bomb turns of the old preview. That can put another token object in the
        // reached cell, which is why the token is fetched again before use.
        UnSelectAll(false);
        token = b->GetTokenReadyForMatching(point);
        if (!token) return;
        if (dynamic_cast<ILineBomb*>(last) && !dynamic_cast<ILineBomb*>(token)) {
            // The bomb at the head trades places with the reached token and stays at the head.
            _tokens->Remove(last);
            auto swap = std::make_unique<SwapTokenAction>(last->Point, point, _tokens);
            swap->Do();
            _swaps.push_back(std::move(swap));
            _tokens->Add(token);
            token = last;
        } else {
            // A placeholder keeps _swaps at one entry per token after the first, so UndoLastToken
            // can pop exactly one without asking whether a swap took place.
            _swaps.push_back(std::make_unique<NullAction>());
        }
    }
    b->SelectToken(point, true);
    if (first) {
        FadeOthers(token->Color());
    } else {
        DrawPlasmaLine(_tokens->Item(_tokens->Count() - 1), token);
        M3Core* core = m3Core.Get();
        if (auto* audio = core ? core->AudioHandler() : nullptr) audio->PlayOneShot(ConnectClip, 0.3f, PinchDelta);
    }
    _tokens->Add(token);
    UpdateDamage();
    if (auto* converter = dynamic_cast<ILineConverter*>(token)) {
        const TokenColor color = _tokens->Item(0)->Color();
        converter->ConvertAround(color);
        // Converting changes token colours, so the old fading no longer fits. The old list is
        // restored first, because FadeOthers empties it and would leave tokens faded for good.
        UnFadeOthers();
        FadeOthers(color);
    }
    // Comes last because victims depend on where the bombs stand once the token has joined and any
    // swap is done.
    ProcessBombsInLine();
}

void LineControl::UndoLastToken() {
    if (_tokens->Empty()) return;
    if (!_rays.empty()) {
        Despawn(_rays.back());
        _rays.pop_back();
    }
    if (!_swaps.empty()) {
        // The swap action shares the token set, so it is undone before the head is read below.
        _swaps.back()->Undo();
        _swaps.pop_back();
    }
    AbstractToken* last = _tokens->Item(_tokens->Count() - 1);
    last->SetIsSelected(false);
    _tokens->Remove(last);
    UpdateDamage();
    M3Core* core = m3Core.Get();
    // Lowers the pitch by the step that AddPoint passed along with its connect sound.
    if (auto* ui = core ? core->UIController() : nullptr) ui->ChangePitch(-PinchDelta);
    if (auto* converter = dynamic_cast<ILineConverter*>(last)) {
        converter->UnConvertAround();
        UnFadeOthers();
        if (!_tokens->Empty()) FadeOthers(_tokens->Item(0)->Color());
    }
    // The preview was built for the longer line; it is dropped whole and rebuilt from the bombs
    // that remain.
    UnSelectAll(false);
    ProcessBombsInLine();
}

// Three or more tokens make a move and use up a step; a shorter line is undone and costs nothing.
void LineControl::OnUp(GridPoint, Vec3) {
    UnFadeOthers();
    M3Core* core = m3Core.Get();
    Board* b = board.Get();
    if (_tokens->Count() > 2 && core && b) {
        // Multiplier and attack are read while the line is still filled; after the clear below
        // they would come out as 1 and 0.
        const float multiplier = GetMp();
        const int attack = GetAttack();
        // Skips undoing the turns, so the bombs stay turned the way the preview showed them.
        // _rotations is then simply emptied below.
        UnSelectAll(true);
        auto context = std::make_shared<PopContext>();
        context->tokens = b->Lock(*_tokens, "Lock");
        context->multiplier = multiplier;
        context->atk = attack;
        context->byPlayer = true;
        if (auto* pop = popTokensHandler.Get()) pop->PopTokens(context);
        core->IncStep();
    } else {
        UnSelectAll(false);
        // Undone newest first, as a bomb dragged along several cells starts each swap where the
        // previous one left it.
        while (!_swaps.empty()) {
            _swaps.back()->Undo();
            _swaps.pop_back();
        }
        for (AbstractToken* token : *_tokens) {
            token->OnLostSelection();
            token->SetIsSelected(false);
        }
    }
    _tokens->Clear();
    damageText.clear();
    if (ILineDamageView* view = DamageView()) view->ClearDamageText();
    _swaps.clear();
    _rotations.clear();
    DespawnRays();
    if (auto* ui = core ? core->UIController() : nullptr) ui->ResetPitch();
}

void LineControl::DespawnRays() {
    for (Platform::SceneObject* ray : _rays) Despawn(ray);
    _rays.clear();
}

ILineDamageView* LineControl::DamageView() const {
    return damageView ? damageView : M3LineUIController::Instance();
}

// ---- feedback --------------------------------------------------------------------------------------------------

void LineControl::FadeOthers(TokenColor color) {
    _fadeList.clear();
    Board* b = board.Get();
    if (!b) return;
    for (const auto& [point, token] : b->Tokens()) {
        if (!token || token->Color() == TokenColor::All || token->Color() == color) continue;
        Utils::FxUtils::SetAlpha(token->sprite, FadedAlpha);
        _fadeList.push_back(token);
    }
}

void LineControl::UnFadeOthers() {
    Board* b = board.Get();
    // The list holds raw pointers, and tokens may have left the board since they were faded, so
    // each is looked up before its sprite is touched.
    for (AbstractToken* token : _fadeList)
        if (b && b->ContainsTokenV2(token)) Utils::FxUtils::SetAlpha(token->sprite, 1.0f);
    _fadeList.clear();
}

void LineControl::PutUp(AbstractToken* token) {
    if (!token) return;
    Platform::SceneNode& node = token->Node();
    Vec3 p = node.LocalPosition();
    p.z = -5.0f;
    node.SetLocalPosition(p);
}

void LineControl::DrawPlasmaLine(AbstractToken* a, AbstractToken* b) {
    Platform::SceneObject* ray = Spawn(Plasma);
    if (!ray || !a || !b) return;
    // Both ends are lifted before their positions are read, so the ray starts from the raised z of
    // -5 and ends up at -5.1.
    PutUp(a);
    PutUp(b);
    const Vec3 from = a->Node().LocalPosition();
    const Vec3 to = b->Node().LocalPosition();
    ray->Node().SetLocalPosition(Vec3(from.x, from.y, from.z - 0.1f));
    const float distance = std::hypot(to.x - from.x, to.y - from.y);
    auto* tiled = ray->GetComponentInChildren<Platform::SpriteView>(true);
    // The ray begins with zero width, and the tween at the end stretches it to the distance
    // between the tokens.
    if (tiled) tiled->SetDimensions(Platform::Vec2(0, 256));
    // The angle is measured in the board's plane; the raised z of both ends does not tilt the ray.
    const float angle = Utils::VFX::PlasmaAngle(Vec3(from.x, from.y, 0), Vec3(to.x, to.y, 0));
    // The angle can be NaN, for instance when no direction can be found; the ray then keeps the
    // rotation it has.
    if (!std::isnan(angle)) ray->Node().SetLocalRotationZ(angle);
    ray->SetName(std::to_string(static_cast<int>(distance)));
    _rays.push_back(ray);
    if (tiled) Utils::VFX::TweenPlasmaLine(distance, *tiled, 0.025f);
}

// Drops the bomb preview. With skipRotations the turned bombs stay as they are and their undo
// entries are kept; otherwise they are turned back, newest first.
void LineControl::UnSelectAll(bool skipRotations) {
    for (Platform::SceneObject* marker : _selections) Despawn(marker);
    if (!skipRotations)
        while (!_rotations.empty()) {
            _rotations.back()->Undo();
            _rotations.pop_back();
        }
    _selections.clear();
    // Emptied before UpdateDamage, which would otherwise still count the previewed cells.
    _selectedPoints.Clear();
    UpdateDamage();
}

// ---- bomb preview ----------------------------------------------------------------------------------------------

void LineControl::ProcessBombsInLine() {
    // A turned bomb is a new token, so the walk goes over a copy of the line as it stands.
    const std::vector<AbstractToken*> line(_tokens->begin(), _tokens->end());
    for (AbstractToken* token : line)
        if (auto* bomb = dynamic_cast<ILineBomb*>(token)) DoBombs(bomb);
}

void LineControl::DoBombs(ILineBomb* bomb) {
    Board* b = board.Get();
    if (!bomb || !b) return;
    for (GridPoint cell : bomb->SelectVictims())
        if (b->GetCell(cell)) SelectToken(cell, b->GetNotMovingToken(cell), bomb);
}

// Marks one cell and follows chain reactions: a bomb outside the line that gets hit marks its own
// victims through DoBombs. The caller has already checked the board, and a marker exists only when
// Spawn found a core, so neither is checked again.
void LineControl::SelectToken(GridPoint cell, AbstractToken* token, ILineBomb* thisBomb) {
    if (_selectedPoints.Contains(cell)) return;
    Board* b = board.Get();
    M3Core* core = m3Core.Get();
    if (Platform::SceneObject* marker = Spawn(Selection)) {
        Vec3 at = b->GetPosition(cell) + core->Node().LocalPosition();
        at.z = -10.0f;
        marker->Node().SetLocalPosition(at);
        _selections.push_back(marker);
    }
    // Added before the recursion; together with the check at the top this lets each cell be
    // handled once, so two bombs that hit each other do not loop.
    _selectedPoints.Add(cell);
    // The bomb's own cell is marked but starts no chain, since its victims are already being
    // walked.
    if (token == dynamic_cast<AbstractToken*>(thisBomb)) return;
    auto* reached = dynamic_cast<ILineBomb*>(token);
    if (reached && !_tokens->Contains(token)) {
        if (thisBomb->CanRotate(token)) {
            auto rotation = std::make_unique<RotateBombAction>(cell);
            rotation->Do();
            _rotations.push_back(std::move(rotation));
            // The turn puts a new token in the cell, so the bomb is read again before its victims
            // are asked for.
            reached = dynamic_cast<ILineBomb*>(b->GetToken(cell));
        }
        DoBombs(reached);
    }
    UpdateDamage();
}

// ---- damage ----------------------------------------------------------------------------------------------------

float LineControl::GetMpForLength(int count) {
    if (count >= 15) return 2.0f;
    if (count >= 10) return 1.5f;
    if (count >= 6) return 1.2f;
    return 1.0f;
}

float LineControl::GetMp() const {
    return GetMpForLength(_tokens->Count());
}

// Heroes are stored by colour value minus 1. A colour without a hero falls back to emptyHero, then
// to the node's empty hero, and to null without a node.
HeroController* LineControl::GetHeroByColor(TokenColor color) const {
    const int index = static_cast<int>(color) - 1;
    if (index >= 0 && index < static_cast<int>(_heroes.size()) && _heroes[static_cast<std::size_t>(index)])
        return _heroes[static_cast<std::size_t>(index)];
    if (emptyHero) return emptyHero;
    const LineMechanicNode* node = LineMechanicNode::Instance();
    return node ? node->EmptyHero() : nullptr;
}

int LineControl::GetAttack() const {
    if (_tokens->Empty()) return 0;
    // The whole line shares one colour, so its first token speaks for all. The product is cut to a
    // whole number: a factor of 1.5 on 25 attack gives 37.
    const TokenColor color = _tokens->Item(0)->Color();
    const HeroController* hero = GetHeroByColor(color);
    const int heroAttack = hero ? hero->GetAttack() : 0;
    return static_cast<int>(GetColorMultiplier(color) * static_cast<float>(heroAttack));
}

int LineControl::GetAtkByToken(AbstractToken* token, int colorAtk) const {
    if (dynamic_cast<ILineBomb*>(token)) return static_cast<int>(static_cast<float>(colorAtk) * BombMp);
    return colorAtk;
}

// Each token's share is cut to a whole number before it is added. Six plain tokens at attack 11
// and multiplier 1.2 give 13 each, so 78 and not 79. A previewed cell outside the line counts
// double: 26.4, cut to 26.
void LineControl::UpdateDamage() {
    const float mp = GetMp();
    const int attack = GetAttack();
    int total = 0;
    for (AbstractToken* token : *_tokens)
        total += static_cast<int>(mp * static_cast<float>(GetAtkByToken(token, attack)));
    if (Board* b = board.Get())
        for (GridPoint cell : _selectedPoints) {
            AbstractToken* token = b->GetToken(cell);
            if (token && !_tokens->Contains(token)) total += static_cast<int>(mp * static_cast<float>(attack) * 2.0f);
        }
    std::ostringstream text;
    text << total;
    if (mp > 1.0f) text << " x" << mp;
    if (!_tokens->Empty()) {
        // The attack already contains this factor; it is printed for the player and not applied a
        // second time.
        const float m = GetColorMultiplier(_tokens->Item(0)->Color());
        if (std::fabs(m - 1.0f) > 0.0001f) text << "Color mp: " << m;
    }
    damageText = text.str();
    if (ILineDamageView* view = DamageView()) view->SetText(damageText);
}

std::string LineControl::GetSpriteNameByColor(TokenColor color) {
    const int index = static_cast<int>(color) - 1;
    if (index < 0 || index >= static_cast<int>(_spriteNames.size())) return {};
    return _spriteNames[static_cast<std::size_t>(index)];
}

// ---- IControl --------------------------------------------------------------------------------------------------

float LineControl::GetDelayToToken(AbstractToken* from, AbstractToken* to, PopContext*) {
    M3Core* core = m3Core.Get();
    const float perCell = core ? core->simulationDurationPerCell : 0.187f;
    const float unit = perCell / 0.187f * 0.05f;
    if (!from) {
        // Works only while _tokens is filled, which is why OnUp pops before it clears; a token not
        // in the line gets no delay.
        const int index = to ? _tokens->IndexOf(to) : -1;
        return index >= 0 ? unit * static_cast<float>(index) : 0.0f;
    }
    if (!to) return 0.0f;
    const GridPoint d = to->Point - from->Point;
    return unit * static_cast<float>(std::abs(d.x) + std::abs(d.y)) * 2.0f;
}

bool LineControl::IsGoodBoard() {
    M3Core* core = m3Core.Get();
    return core && core->Scanner() && core->Scanner()->ScanForLineLongEnough();
}

void LineControl::Update_Pop() {
    if (M3Core* core = m3Core.Get()) core->GoingToPopAttempt.Clear();
}

void LineControl::Clear() {
    UnFadeOthers();
    _doneScanForLineCheck = false;
    if (M3Core* core = m3Core.Get()) {
        Platform::SceneNode& node = core->Node();
        Vec3 p = node.LocalPosition();
        p.y = coreRestY;
        node.SetLocalPosition(p);
    }
    for (HeroController* hero : _heroes) {
        // A colour without a hero leaves a null slot in _heroes.
        if (!hero) continue;
        hero->Clear();
        DestroyUnit(hero);
    }
    _heroes.clear();
    for (EnemyController* enemy : _enemies) {
        enemy->Clear();
        DestroyUnit(enemy);
    }
    _enemies.clear();
    if (MockUI) MockUI->Clear();
}

// No bombs are popped here: the flag is set at once, before the UI hears of the win.
void LineControl::ClearBombsOnWin() {
    M3Core* core = m3Core.Get();
    if (!core) return;
    if (core->PuzzleValues()) core->PuzzleValues()->AllBombsCleared = true;
    if (auto* ui = core->UIController()) ui->OnWin();
}

bool LineControl::CanAffectOnPop(GridPoint point, GridPoint direction) {
    return !BoardMechanics().IsThereBorderBetweenWith(point, direction);
}

std::shared_ptr<NewPuzzleJson> LineControl::CreateEmptyPuzzle() {
    auto document = std::make_shared<NewPuzzleJson>();
    document->width = 7;
    document->height = 7;
    return document;
}

std::array<int, 6> LineControl::GetSpriteIds(Platform::SpriteView* view) {
    // A null view leaves each id at -1.
    std::array<int, 6> ids{-1, -1, -1, -1, -1, -1};
    if (!view) return ids;
    for (std::size_t i = 0; i < _spriteNames.size(); ++i) ids[i] = view->GetSpriteIdByName(_spriteNames[i]);
    return ids;
}

void LineControl::NextMove() {
    throw std::logic_error("the line mode has no automatic move");
}

void LineControl::ImplJumpSequence(Platform::SceneNode* node, Platform::Sequence* jump) {
    ClassicM3Control::ImplJumpSequenceClassic(node, jump);
}

// ---- idle hint -------------------------------------------------------------------------------------------------

void LineControl::OnFixedUpdate() {
    M3Core* core = m3Core.Get();
    if (!core || core->disableWaitingForShake) return;
    if (_waitingForShakeSeq.IsActive() || _shakingSeq.IsActive() || AnyTokenMoving()) return;
    if (core->PuzzleValues() && core->PuzzleValues()->IsComplete) return;
    if (!_tokens->Empty()) return;
    SetUpWaitingForShake();
}

void LineControl::SetUpWaitingForShake() {
    M3Core* core = m3Core.Get();
    if (!core || !core->Scanner()) return;
    if (core->Scanner()->ScanForLineLongEnough()) {
        if (AnyTokenMoving() || _waitingForShakeSeq.IsActive()) return;
        _waitingForShakeSeq = Platform::Tweens::NewSequence();
        _waitingForShakeSeq.AppendInterval(1.0f).AppendCallback([this] {
            // The handle is released first, because the scan stores the next wait in it. Should
            // the scan find nothing, the handle stays free and a later fixed update can start
            // again.
            _waitingForShakeSeq.Reset();
            ScanForPossibleMoves();
        });
    } else if (auto* shuffle = core->shuffleHandler.Get()) {
        shuffle->Reshuffle(FxShuffleController::Instance());
    }
    _doneScanForLineCheck = true;
}

// Both waits of the hint share this one handle, so the call cancels whichever is running.
void LineControl::StopWaitingForHint() {
    _waitingForShakeSeq.Kill();
    _waitingForShakeSeq.Reset();
}

void LineControl::StopHintAnimation() {
    ClassicM3Control::StopShaking(_shakingSeq, _shakingList);
}

void LineControl::ScanForPossibleMoves() {
    M3Core* core = m3Core.Get();
    if (!core || !core->allowChecks || AnyTokenMoving() || !core->Scanner()) return;
    const auto line = core->Scanner()->ScanForLongestLine();
    if (!line) return;
    std::vector<AbstractToken*> tokens = line->list;
    _waitingForShakeSeq = Platform::Tweens::NewSequence();
    // The tokens are captured as a copy of raw pointers, so they have to be checked against the
    // board when the wait ends.
    _waitingForShakeSeq.AppendInterval(4.0f).AppendCallback([this, tokens] { OnHintWaitEnded(tokens); });
}

void LineControl::OnHintWaitEnded(std::vector<AbstractToken*> tokens) {
    _waitingForShakeSeq.Reset();
    if (AnyTokenMoving()) return;
    Board* b = board.Get();
    // A token of the found line may have left the board during the wait; the hint then waits for the next scan.
    for (AbstractToken* token : tokens)
        if (!b || !b->ContainsTokenV2(token)) return;
    ShowHintAnimation(tokens);
}

void LineControl::ShowHintAnimation(const std::vector<AbstractToken*>& tokens) {
    // Ends a running shake first, so two sequences never move the same tokens.
    StopHintAnimation();
    _shakingSeq = Platform::Tweens::NewSequence();
    int index = 0;
    for (AbstractToken* token : tokens)
        if (token) _shakingSeq.Join(token->Shake(_shakingList, index++));
    _shakingSeq.AppendInterval(1.5f);
    // Repeats without end, with the pause above between rounds, until StopHintAnimation ends it.
    _shakingSeq.SetLoops(-1);
}

// Plays the longest line as if the player had drawn it and returns the cells used. The result is
// empty when the board is busy or blocked, or when fewer than three tokens could be joined; in the
// latter case OnUp takes the line back.
std::vector<GridPoint> LineControl::PlayHintLine() {
    M3Core* core = m3Core.Get();
    if (!core || !core->Scanner() || IsBlocked() || AnyTokenMoving()) return {};
    const auto found = core->Scanner()->ScanForLongestLine();
    if (!found || found->list.size() < 3) return {};
    StopWaitingForHint();
    StopHintAnimation();
    _tokens->Clear();
    // The found chain is a path of neighbours; it is drawn by the player's own rules, point by point.
    std::vector<GridPoint> path;
    // Cells are noted before drawing starts, because a bomb swap in AddPoint changes the Point of
    // tokens further along.
    for (AbstractToken* token : found->list) path.push_back(token->Point);
    AddPoint(path.front());
    for (std::size_t i = 1; i < path.size() && !_tokens->Empty(); ++i)
        if (IsDistanceShortEnough(path[i])) AddPoint(path[i]);
    std::vector<GridPoint> drawn;
    if (_tokens->Count() > 2)
        for (AbstractToken* token : *_tokens) drawn.push_back(token->Point);
    OnUp(path.back(), Vec3{});
    return drawn;
}

// A new component of the line mode needs its own entry here before the registry knows its type.
void RegisterLineComponentTypes() {
    Platform::ComponentRegistry::Register<LineControl>();
    Platform::ComponentRegistry::Register<HeroController>();
    Platform::ComponentRegistry::Register<EnemyController>();
    Platform::ComponentRegistry::Register<RegularEnemy>();
    Platform::ComponentRegistry::Register<LargeEnemy>();
    Platform::ComponentRegistry::Register<BoxerEnemy>();
    Platform::ComponentRegistry::Register<ColorWeakEnemy>();
    Platform::ComponentRegistry::Register<LineMechanicNode>();
    Platform::ComponentRegistry::Register<M3LineUIController>();
}

}  // namespace Quorvane::Match3::Control
