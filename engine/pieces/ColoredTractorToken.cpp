/*
 * Counts popped tokens of one colour and, when full, clears a line of cells. While enabled it
 * listens to ColorTokenPoppedEvent; each match raises _value until it reaches _intValue and the
 * piece joins ReadyToActivateTokens. Activate later takes it out of the board model, pops the
 * cells ahead and starts the drive, whose end returns the object to the pool. _rotation picks both
 * the picture and the direction of the line, so it must stay within 0 to 3.
 */
#include "engine/pieces/ColoredTractorToken.h"

#include <algorithm>
#include <limits>

#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/JsonArgs.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3Pool.h"
#include "engine/pieces/PieceUtils.h"
#include "platform/core/Log.h"
#include "platform/draw/SpriteView.h"
#include "platform/draw/TextLabel.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace Quorvane::Match3 {

using Platform::GridPoint;

namespace {

constexpr const char* kColorKey = "color";
constexpr const char* kRotationKey = "rotation";
constexpr const char* kMaxKey = "maxValue";

// Runs when the drive's tween is killed, by which time the piece may be gone, hence the reference
// test. The depth is put back before the object goes to the pool, so its next use does not start
// at the drive's depth.
void EndDrive(const Platform::Ref<AbstractToken>& held, float z) {
    AbstractToken* tractor = held.Get();
    M3Core* core = M3Core::Instance();
    if (!tractor) return;
    tractor->Node().SetLocalZ(z);
    if (core && core->Pool) core->Pool->Despawn(&tractor->Object());
}

// Changes only the x scale. The slider tween calls this through a reference, so it does nothing
// once the piece is gone.
void SetFill(const Platform::Ref<ColoredTractorToken>& held, float progress) {
    if (Platform::SceneNode* fill = held ? held->ProgressSlider : nullptr) {
        const Platform::Vec3 scale = fill->LocalScale();
        fill->SetLocalScale(Platform::Vec3(progress, scale.y, scale.z));
    }
}

// Gives the tween its starting point, so the bar moves on from where it stands.
float FillOf(const Platform::Ref<ColoredTractorToken>& held) {
    Platform::SceneNode* fill = held ? held->ProgressSlider : nullptr;
    return fill ? fill->LocalScale().x : 0.0f;
}

}  // namespace

void ColoredTractorToken::Awake() {
    AbstractColorToken::Awake();
    if (Platform::SceneObject* text = Object().FindChild("Scaler/Text"))
        Text = text->GetComponent<Platform::TextLabel>();
    if (Platform::SceneObject* fill = Object().FindChild("Scaler/Bar/Fill")) ProgressSlider = &fill->Node();
}

void ColoredTractorToken::OnEnable() {
    AbstractColorToken::OnEnable();
    // The handler holds a bare this, so OnDisable must unsubscribe it, or a pooled tractor would
    // go on counting pops.
    _poppedToken = M3Core::ColorTokenPoppedEvent.Subscribe([this](AbstractToken* t) { OnColorTokenPopped(t); });
}

void ColoredTractorToken::OnDisable() {
    M3Core::ColorTokenPoppedEvent.Unsubscribe(_poppedToken);
    _poppedToken = 0;
    AbstractColorToken::OnDisable();
}

JsonArgs ColoredTractorToken::GetArgs() const {
    JsonArgs args = AbstractColorToken::GetArgs();
    args.ints.insert_or_assign(kColorKey, static_cast<int>(Color()));
    args.ints.insert_or_assign(kRotationKey, _rotation);
    args.ints.insert_or_assign(kMaxKey, _intValue);
    return args;
}

void ColoredTractorToken::Clear() {
    AbstractColorToken::Clear();
    _sliderTween.Kill(true);
    SetColor(RandomColor());
    // Set before SetValue, which divides by it; the text comes last because it shows both numbers,
    // here 0/10.
    _intValue = kDefaultMax;
    SetValue(0);
    _rotation = 0;
    UpdateRotationView();
    UpdateText();
}

void ColoredTractorToken::LoadArgsImpl(const JsonArgs& args) {
    if (args.ints.empty()) return;
    // A colour of zero or less counts as not set and leaves the current one. The same goes for a
    // maximum of 0, while a maximum of 1 is brought up to MinValue, 2.
    if (const int* color = args.ints.get(kColorKey); color && *color > 0)
        SetColor(static_cast<TokenColor>(PieceUtils::ClampLoaded(*color, 1, 6, TypeName(), kColorKey)));
    if (const int* rotation = args.ints.get(kRotationKey))
        _rotation = PieceUtils::ClampLoaded(*rotation, 0, 3, TypeName(), kRotationKey);
    if (const int* most = args.ints.get(kMaxKey); most && *most != 0)
        _intValue = PieceUtils::ClampLoaded(*most, MinValue(), ValuesLimit(), TypeName(), kMaxKey);
    UpdateRotationView();
    UpdateText();
}

int ColoredTractorToken::ValuesLimit() const {
    return std::numeric_limits<int>::max();
}

void ColoredTractorToken::SetIntValue(int value) {
    // The lower bound of 2 also keeps the divisor in SetValue above zero.
    _intValue = std::max(value, MinValue());
    UpdateText();
}

void ColoredTractorToken::SetValue(int value) {
    // The count is stored first, so it holds even without a bar to move. At 3 of 10 the bar then
    // slides to an x scale of 0.3 in half a second.
    _value = value;
    _sliderTween.Kill(true);
    if (!ProgressSlider) return;
    const float to = _intValue > 0 ? static_cast<float>(_value) / static_cast<float>(_intValue) : 0.0f;
    const Platform::Ref<ColoredTractorToken> self(this);
    _sliderTween =
        Platform::Tweens::To([self] { return FillOf(self); }, [self](float p) { SetFill(self, p); }, to, 0.5f);
}

void ColoredTractorToken::UpdateText() {
    if (Text) Text->SetText(std::to_string(_value) + "/" + std::to_string(_intValue));
}

bool ColoredTractorToken::Rotate() {
    // Wraps from West to North: (3 + 1) % 4 is 0.
    _rotation = (_rotation + 1) % 4;
    UpdateRotationView();
    return true;
}

void ColoredTractorToken::UpdateRotationView() {
    UpdateSpriteColor();
}

void ColoredTractorToken::UpdateSpriteColor() {
    if (!sprite) return;
    PieceUtils::ShowSprite(
        sprite, std::string(Platform::EnumName(Color())) + "_" + DirectionNames[static_cast<std::size_t>(_rotation)]);
    // Left is the right-hand picture turned about.
    const float turn = _rotation == 3 ? 180.0f : 0.0f;
    // Set on every redraw, so a turn left from West is undone when the piece faces another way.
    sprite->Node().SetLocalRotationZ(turn);
    // Gives each row its own depth: row 7 lies at 0.007.
    sprite->Node().SetLocalZ(static_cast<float>(Point.y) * 0.001f);
}

void ColoredTractorToken::OnColorTokenPopped(AbstractToken* token) {
    // The last test ignores pops while the full tractor waits, so it queues only once per filling.
    // At 9 of 10 the next match makes it 10 and queues it; another match stops here.
    if (!token || token->Color() != Color() || _value >= _intValue) return;
    SetValue(std::clamp(_value + 1, 0, _intValue));
    UpdateText();
    if (_value >= _intValue)
        if (M3Core* core = Core()) core->ReadyToActivateTokens.Add(this);
}

AbstractToken::OrderedSet<GridPoint> ColoredTractorToken::GetPoints() {
    OrderedSet<GridPoint> line;
    Board* b = board();
    if (!b) return line;
    const GridPoint d = CellController::BorderDirections[static_cast<std::size_t>(_rotation)];
    // Starts one cell ahead, so its own cell is never in the line, and ends at the first point
    // without a cell. Facing East at x 2 in a row of cells 0 to 6, it gives 3, 4, 5 and 6.
    for (GridPoint p = Point + d; b->GetCell(p); p = p + d) line.Add(p);
    return line;
}

void ColoredTractorToken::Activate() {
    Board* b = board();
    M3Core* core = Core();
    if (!b || !core) return;
    // Leaves the model before the blast, so its cell is already free when the line pops and the
    // column is marked to fall. The test spares another piece that may hold the point.
    if (b->GetToken(Point) == this) b->RemoveTokenFromModelByPoint(Point);
    const OrderedSet<GridPoint> line = GetPoints();
    Platform::Log::Info("Activate: " + std::to_string(line.Count()));
    PieceUtils::PopAsBlast(this, line, true);
    LaunchBulletTween(static_cast<int>(line.Count()));
    if (core->Gravity) core->Gravity->MarkColumnForFallDown(Point.x);
}

void ColoredTractorToken::LaunchBulletTween(int cells) {
    Board* b = board();
    M3Core* core = Core();
    // Kept for EndDrive, since the drive itself runs at depth -5.
    const float z = Node().LocalPosition().z;
    Node().SetLocalZ(-6);
    const Platform::Vec3 at = Node().LocalPosition();
    Node().SetLocalPosition(Platform::Vec3(at.x, at.y, -5));
    const GridPoint d = CellController::BorderDirections[static_cast<std::size_t>(_rotation)];
    const auto n = static_cast<float>(cells);
    const auto side = static_cast<float>(b ? b->cellSide : 115);
    const float perCell = core ? core->simulationDurationPerCell : 0.187f;
    const Platform::Vec3 to(at.x + static_cast<float>(d.x) * side * n, at.y + static_cast<float>(d.y) * side * n, -5);
    Platform::Ref<AbstractToken> held(this);
    // The time grows with the distance and with the board's pace: six cells at 0.187 per cell take
    // 0.6 s, and with a side of 115 cover 690 units. With no cells ahead the target is the
    // starting place.
    Platform::DOLocalMove(Node(), to, n * 0.1f * (perCell / 0.187f))
        .SetEase(Platform::EaseKind::Linear)
        .OnKill([held, z] { EndDrive(held, z); });
}

}  // namespace Quorvane::Match3
