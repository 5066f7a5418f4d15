/*
 * Tracks four petals, each holding the colour it still needs, with TokenColor::All marking a
 * filled one. A pop beside the flower stores the popped token and its colour; OnPop then fills the
 * matching petal and drops the stored token, so each neighbour hit is used once. Without a stored
 * token, only a bomb's request fills a petal.
 */
#include "engine/pieces/ColorMatchToken.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/AbstractColorToken.h"
#include "engine/core/M3Core.h"
#include "engine/pieces/CollectFlight.h"
#include "engine/pieces/PieceUtils.h"
#include "platform/core/Log.h"
#include "platform/draw/SpriteView.h"
#include "platform/grid/Collections.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3 {

void ColorMatchToken::Awake() {
    AbstractToken::Awake();
    for (std::size_t i = 0; i < Sprites.size(); ++i)
        if (Platform::SceneObject* petal = Object().FindChild("Scaler/Petal" + std::to_string(i)))
            Sprites[i] = petal->GetComponent<Platform::SpriteView>();
    // The first petal also serves as the token's main sprite, the one FlyTiltedToGoal rotates.
    if (Sprites[0]) sprite = Sprites[0];
}

void ColorMatchToken::UpdateTarget() {
    M3Core::UpdateTarget(Quorvane::Match3::PuzzleTargetType::ColorMatch, true, true, false);
}

void ColorMatchToken::Clear() {
    AbstractToken::Clear();
    _token = nullptr;
    M3Core* core = Core();
    const int colors = core ? core->colors : 0;
    if (colors < 4) {
        Platform::Log::Error("The number of colors is less than 4!");
        return;
    }
    // Only the level's colours take part, and the min stops the range at the end of the list. With
    // 6 colours, six are shuffled and four kept, so no two petals need the same colour.
    std::vector<TokenColor> order(
        AbstractColorToken::ColorList.begin(),
        AbstractColorToken::ColorList.begin() +
            std::min<std::size_t>(static_cast<std::size_t>(colors), AbstractColorToken::ColorList.size()));
    Platform::Shuffle(order);
    order.resize(4);
    Platform::Shuffle(order);
    std::copy(order.begin(), order.end(), _colors.begin());
    UpdateSprites();
}

void ColorMatchToken::UpdateSprites() {
    for (std::size_t i = 0; i < Sprites.size(); ++i)
        PieceUtils::ShowSprite(Sprites[i], _colors[i] == TokenColor::All
                                               ? std::string("PetalNeutral")
                                               : "Petal_" + std::string(Platform::EnumName(_colors[i])));
}

int ColorMatchToken::FilledPetals() const {
    return static_cast<int>(std::count(_colors.begin(), _colors.end(), TokenColor::All));
}

// With three petals filled and only Red open, a stored Red neighbour or a bomb's request gives
// true.
bool ColorMatchToken::IsAlmostFilled() const {
    const int filled = FilledPetals();
    if (filled == 4) return true;
    if (filled != 3) return false;
    if (_token && std::find(_colors.begin(), _colors.end(), _tokenColor) != _colors.end()) return true;
    return popContext && popContext->IsHostBomb();
}

void ColorMatchToken::OnNeighbourPop(AbstractToken* popped, OrderedSet<AbstractToken*>& victims) {
    if (!IsFree()) return;
    _token = popped;
    // The colour is copied now so that IsAlmostFilled can compare it without reading the popped
    // token again.
    _tokenColor = popped ? popped->Color() : TokenColor::All;
    victims.Add(this);
}

void ColorMatchToken::OnPop() {
    const PopContext* request = popContext.get();
    TokenColor color = TokenColor::All;
    if (request) {
        // The request's own colour comes first; its tokens are asked only when it has none.
        if (request->Color != TokenColor::All)
            color = request->Color;
        else if (!request->tokens.Empty())
            color = request->GetColor();
    }
    if (_token) {
        for (TokenColor& petal : _colors)
            if (petal == color && color != TokenColor::All) petal = TokenColor::All;
        UpdateSprites();
        _token = nullptr;
    } else if (request && request->IsHostBomb()) {
        // A bomb ignores colour and fills the first open petal: Red, All, Blue, Green loses Red,
        // and the next bomb takes Blue.
        const auto open =
            std::find_if(_colors.begin(), _colors.end(), [](TokenColor c) { return c != TokenColor::All; });
        if (open != _colors.end()) *open = TokenColor::All;
        UpdateSprites();
    }
}

void ColorMatchToken::RemoveByPopTween(bool, Platform::SceneNode*, float, std::shared_ptr<PuzzleTargetInst>) {
    FlyTiltedToGoal(*this, Quorvane::Match3::PuzzleTargetType::ColorMatch);
}

}  // namespace Quorvane::Match3
