/*
 * Tracks which colours a box still needs and, once it is removed, bursts it over the whole board.
 * Each hit strikes one colour off the set and hides its marker; the pop that matches the last
 * colour may remove the box. Removal leads to Boom, which puts the box on a stack shared by all
 * boxes so that bursts run one after another. A box stays on that stack until its burst has ended,
 * and the end of one burst starts the next.
 */
#include "engine/pieces/BoomBox.h"

#include <algorithm>
#include <string>

#include "engine/control/PopTokensHandler.h"
#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/M3Core.h"
#include "engine/core/TemplateNodes.h"
#include "engine/pieces/PieceUtils.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

using Platform::GridPoint;

namespace {

constexpr TokenColor kColors[] = {TokenColor::Red, TokenColor::Green, TokenColor::Blue, TokenColor::Purple,
                                  TokenColor::Yellow};

// OnHit finds a marker by its place in this list, so the numbered children must run from 0 without
// a gap.
std::vector<Platform::SceneObject*> Markers(Platform::SceneObject& box, const char* path, int count) {
    std::vector<Platform::SceneObject*> markers;
    for (int i = 0; i < count; ++i)
        if (Platform::SceneObject* marker = box.FindChild(std::string(path) + std::to_string(i)))
            markers.push_back(marker);
    return markers;
}

void Show(Platform::SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void BoomBox::Awake() {
    MultiCellToken::Awake();
    bg = Object().FindChild("Scaler/Bg");
    bg4 = Object().FindChild("Scaler/Bg4");
    colorParts = Markers(Object(), "Scaler/Bg/Colors/", 5);
    colorParts4 = Markers(Object(), "Scaler/Bg4/Colors/", 4);
}

void BoomBox::OnEnable() {
    MultiCellToken::OnEnable();
    if (M3Core* core = Core()) _colorsToken = core->ChangedNumbersOfColorsInEditor.Subscribe([this] { InitColors(); });
}

void BoomBox::OnDisable() {
    // The core may already be gone at this point; the token is zeroed either way, so a later
    // disable does not unsubscribe twice.
    if (M3Core* core = M3Core::Instance(); core && _colorsToken)
        core->ChangedNumbersOfColorsInEditor.Unsubscribe(_colorsToken);
    _colorsToken = 0;
    MultiCellToken::OnDisable();
}

void BoomBox::Clear() {
    MultiCellToken::Clear();
    InitColors();
    // Adding a box to the board starts the bursts afresh.
    Stack.clear();
}

void BoomBox::InitColors() {
    Show(bg, false);
    Show(bg4, false);
    _colors = {std::begin(kColors), std::end(kColors)};
    M3Core* core = Core();
    // Without a core the box takes the five-colour look. Below five colours Yellow is dropped, as
    // the box could otherwise wait for a colour the level lacks.
    const bool fiveColors = !core || core->colors >= 5;
    _colorParts = fiveColors ? colorParts : colorParts4;
    for (Platform::SceneObject* marker : _colorParts) Show(marker, true);
    if (fiveColors) {
        Show(bg, true);
    } else {
        _colors.erase(TokenColor::Yellow);
        Show(bg4, true);
    }
}

bool BoomBox::CanBeRemovedByThisPop() const {
    // The set still holds the last colour while this is asked, so a pop of that very colour
    // already counts as the removing one.
    if (_colors.size() <= 1 && popContext && !popContext->tokens.Empty() && _colors.contains(popContext->GetColor()) &&
        IsNewFreeHit())
        return true;
    return _colors.empty();
}

void BoomBox::PartPop(const std::shared_ptr<PopContext>& request) {
    if (TakeRequest(request)) OnHit(request);
}

void BoomBox::OnHit(const std::shared_ptr<PopContext>& request) {
    if (request->tokens.Empty() && request->Color == TokenColor::All) return;
    const TokenColor color = request->GetColor();
    // A colour already struck off, or never needed, ends here without a marker change or a sound.
    if (!_colors.erase(color)) return;
    // Colour values start one above the marker indices: a colour with value 3 hides marker 2.
    const auto index = static_cast<std::size_t>(static_cast<int>(color) - 1);
    if (index < _colorParts.size()) Show(_colorParts[index], false);
    if (NutMechanicNode* node = NutMechanicNode::Instance()) PieceUtils::Play(node->NutCrackSound);
}

void BoomBox::UpdateToolbarTile() {
    MultiCellToken::UpdateToolbarTile();
    if (Platform::SceneObject* colors = bg ? bg->FindChild("Colors") : nullptr) {
        colors->Node().SetLocalPosition(Platform::Vec3(-29.0f, -27.5f, -10.0f));
        colors->Node().SetLocalScale(Platform::Vec3(0.5f, 0.5f, 1.0f));
    }
}

void BoomBox::OnRemovedByPop() {
    Boom();
}

void BoomBox::Boom() {
    const bool running = !Stack.empty();
    // Pushed before bursting, because OnBurstEnded looks the box up on the stack. A box that
    // arrives during another's burst just waits there.
    Stack.push_back(Platform::Ref<BoomBox>(this));
    if (!running) Burst();
}

void BoomBox::Burst() {
    Platform::Log::Info("BOOOM! " + Point.ToString());
    M3Core* core = Core();
    Board* b = board();
    const Platform::Ref<BoomBox> self(this);
    // Even a burst that cannot run reports its end; otherwise the boxes waiting behind it would
    // never start.
    if (!core || !b || !core->popTokensHandler) return OnBurstEnded(self);

    // The cell features under the box feel the last hit once.
    const std::vector<GridPoint> block = BlockPoints(Point);
    for (std::size_t i = 1; i < block.size(); ++i)
        if (CellController* cell = b->GetCell(block[i])) cell->PopCellEventCall(_lastTrayTokenPopContext.get());

    OrderedSet<GridPoint> points;
    points.Add(Point);
    for (const auto& [p, cell] : b->Cells())
        if (cell && cell->IsVisible()) points.Add(p);
    for (const GridPoint& p : block) points.Remove(p);
    // Cells under other boxes are left out as well, so one burst does not strike another box.
    for (const auto& [p, token] : b->Tokens())
        if (token != this && dynamic_cast<BoomBox*>(token))
            for (const GridPoint& q : BlockPoints(p)) points.Remove(q);

    auto request = std::make_shared<PopContext>();
    request->points = points;
    request->tokens = core->GetBombReadyTokensByPoints(std::vector<GridPoint>(points.begin(), points.end()));
    b->Lock(request->tokens, "BoomBomb");
    request->affectNeighbours = false;
    request->isDoubleRainbow = true;
    request->host = this;
    Platform::Sequence popped = core->popTokensHandler->PopTokens(request);
    // An inactive sequence would never report its end, so the end is handled directly.
    if (!popped.IsActive()) return OnBurstEnded(self);
    popped.OnKill([self] { OnBurstEnded(self); });
}

void BoomBox::OnBurstEnded(const Platform::Ref<BoomBox>& box) {
    auto it = std::find(Stack.begin(), Stack.end(), box);
    if (it == Stack.end()) return;  // the stack was started afresh meanwhile
    Stack.erase(it);
    // The newest waiting box goes first: with A bursting and B and C waiting, C follows A and B
    // comes last. Boxes that no longer exist are dropped on the way.
    while (!Stack.empty()) {
        if (BoomBox* next = Stack.back().Get()) return next->Burst();
        Stack.pop_back();
    }
}

}  // namespace Quorvane::Match3
