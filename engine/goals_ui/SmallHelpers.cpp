/*
 * Gives the match-3 code its small arithmetic, vector, colour and sprite-sizing helpers, two
 * progress bars, a shared random generator and the ordered list of levels in the current puzzle's
 * series. The number and vector helpers take values and return new ones, so callers must use the
 * result. The bars do keep state: TiledProgressSlider records sprite sizes in Start, and Update
 * scales from those records, so Start has to come first. The level list starts from the running
 * core and leaves the filtering and sorting to an overload that needs only a folder and a name.
 */
#include "engine/goals_ui/SmallHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "engine/core/AbstractColorToken.h"
#include "engine/core/IControl.h"
#include "engine/core/M3Core.h"
#include "engine/core/M3FileUtils.h"
#include "engine/core/TokenColor.h"
#include "platform/draw/SpriteDrawer.h"
#include "platform/draw/SpriteView.h"
#include "platform/fs/FileSystem.h"
#include "platform/math/MathUtil.h"
#include "platform/scene/SceneObject.h"

namespace Quorvane::Match3::Utils {

using Platform::Vec2;
using Platform::Vec3;

// ---------------------------------------------------------------- numbers

bool ExtensionMethods::CloseTo(float value, float closeTo, float margin) {
    // Both ends are included. A negative margin leaves an empty interval, so the answer is then
    // false.
    return closeTo - margin <= value && value <= closeTo + margin;
}

float ExtensionMethods::StepTo(float value, float target, float step) {
    if (value == target) return target;
    // The sign of `step` is ignored, as the direction comes from the target. The move stops at the
    // target: from 9 towards 10 with step 3 gives 10, not 12.
    const float s = std::fabs(step);
    if (value < target) return std::min(value + s, target);
    return std::max(value - s, target);
}

float ExtensionMethods::Abs(float value) {
    return std::fabs(value);
}
float ExtensionMethods::Clamp01(float value) {
    return Platform::Clamp01(value);
}
float ExtensionMethods::Invert01(float value) {
    return 1.0f - value;
}
float ExtensionMethods::Clamp(float value, float min, float max) {
    // The upper limit is applied last, so it wins if the limits are given in reverse.
    return std::min(std::max(value, min), max);
}

int ExtensionMethods::Clamp(int value, int from, int to) {
    if (value > to) return to;
    if (value < from) return from;
    return value;
}

float ExtensionMethods::Range(float value, float spread) {
    return Platform::Random::Range(value - spread, value + spread);
}

int ExtensionMethods::Range(int value, int spread) {
    // The extra 1 allows for an integer range whose upper end is excluded: value 5 with spread 2
    // asks for Range(3, 8), which gives 3 to 7.
    return Platform::Random::Range(value - spread, value + spread + 1);
}

float ExtensionMethods::Remap(float value, float from1, float to1, float from2, float to2) {
    // Does not limit the result: 15 mapped from 0..10 to 100..200 gives 250. from1 and to1 must
    // differ, as their difference is the divisor.
    return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

float ExtensionMethods::RemapClamp(float value, float from1, float to1, float from2, float to2) {
    const float r = Remap(value, from1, to1, from2, to2);
    // std::clamp needs its limits in order, so they are sorted to allow a falling output range: 15
    // mapped from 0..10 to 1..0 gives -0.5, which becomes 0.
    return std::clamp(r, std::min(from2, to2), std::max(from2, to2));
}

float ExtensionMethods::LerpTo(float value, float target, float t) {
    return Platform::Lerp(value, target, t);
}

// ---------------------------------------------------------------- vectors

Vec3 ExtensionMethods::With(Vec3 v, std::optional<float> x, std::optional<float> y, std::optional<float> z) {
    // A component that is not given keeps its old value. WithModified below adds to the components
    // instead of replacing them.
    return Vec3(x.value_or(v.x), y.value_or(v.y), z.value_or(v.z));
}

Vec2 ExtensionMethods::With(Vec2 v, std::optional<float> x, std::optional<float> y) {
    return Vec2(x.value_or(v.x), y.value_or(v.y));
}

Vec3 ExtensionMethods::WithModified(Vec3 v, std::optional<float> x, std::optional<float> y, std::optional<float> z) {
    return Vec3(v.x + x.value_or(0), v.y + y.value_or(0), v.z + z.value_or(0));
}

Vec2 ExtensionMethods::WithModified(Vec2 v, std::optional<float> x, std::optional<float> y) {
    return Vec2(v.x + x.value_or(0), v.y + y.value_or(0));
}

namespace {

float Length(Vec3 v) {
    return std::sqrt(Platform::Dot(v, v));
}
float Length(Vec2 v) {
    return std::sqrt(Platform::Dot(v, v));
}

Vec3 Normalised(Vec3 v) {
    const float len = Length(v);
    // A vector too short to have a usable direction becomes zero, which avoids dividing by a
    // length near zero.
    return len > 1e-5f ? v / len : Vec3(0, 0, 0);
}

int Sign(int v) {
    return (v > 0) - (v < 0);
}

}  // namespace

Vec3 ExtensionMethods::NearestPointOnAxis(Vec3 axis, Vec3 point, bool isNormalized) {
    // The projection below is correct only for a unit axis, so pass isNormalized only when that
    // holds. The axis runs through the origin: point (3, 4, 0) on axis (2, 0, 0) gives (3, 0, 0).
    if (!isNormalized) axis = Normalised(axis);
    return axis * Platform::Dot(point, axis);
}

Vec3 ExtensionMethods::Clamp(Vec3 v, float length) {
    // The result has exactly this length, so shorter vectors are stretched, unlike in the Vec2
    // overload. A near-zero vector stays zero.
    return Normalised(v) * length;
}

Vec2 ExtensionMethods::Clamp(Vec2 v, float maxLength) {
    const float len = Length(v);
    return len > maxLength && len > 0 ? v * (maxLength / len) : v;
}

Platform::GridPoint ExtensionMethods::Normalize(Platform::GridPoint v) {
    // Works per component, so diagonals survive: (3, -7) becomes (1, -1).
    return {Sign(v.x), Sign(v.y)};
}

Platform::GridPoint ExtensionMethods::RoundToInt(Vec2 v) {
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return {static_cast<int>(std::nearbyint(v.x)), static_cast<int>(std::nearbyint(v.y))};
}

bool ExtensionMethods::ContainBounds(const Platform::BoundsBox& bounds, const Platform::BoundsBox& target) {
    return bounds.Contains(target.Min()) && bounds.Contains(target.Max());
}

// ---------------------------------------------------------------- colours

Platform::ColorRgba ExtensionMethods::FromHex(Platform::ColorRgba colour, std::string_view text) {
    // Hex digits only after "#"; bare text must be a colour name.
    if (text.empty()) return colour;
    // Bare text made up only of hex digits is refused and the given colour returned, so "ff0000"
    // needs its "#". The same colour is the fallback for the parser below.
    if (text.front() != '#' &&
        std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return colour;
    return Platform::ColorRgba::FromHex(text, colour);
}

std::string ExtensionMethods::ToHex(Platform::ColorRgba colour) {
    return colour.ToHex();
}

// ---------------------------------------------------------------- sprites

Vec2 SpriteViewExtensions::GetSourcePixelSize(const Platform::SpriteView& sprite) {
    const Platform::BoundsBox b = sprite.GetUntrimmedBounds();
    const Vec2 texel = sprite.TexelSize();
    // World size divided by the size of one texel gives pixels: 2 units at 0.01 per texel is 200.
    // A zero texel size gives 0 on that axis, which SetSize treats as nothing to scale.
    return Vec2(texel.x != 0 ? b.size.x / texel.x : 0, texel.y != 0 ? b.size.y / texel.y : 0);
}

void SpriteViewExtensions::SetSize(Platform::SpriteView& sprite, Vec2 pixelSize) {
    const Vec2 source = GetSourcePixelSize(sprite);
    if (source.x == 0 || source.y == 0) return;
    sprite.Node().SetLocalScale(Vec3(pixelSize.x / source.x, pixelSize.y / source.y, 1.0f));
}

void SpriteViewExtensions::AdjustSizeToSquare(Platform::SpriteView& sprite, float side) {
    const Vec2 s = GetSourcePixelSize(sprite);
    // The longer side becomes `side` and the other keeps the proportion: 200 by 100 with side 50
    // becomes 50 by 25.
    if (s.x > s.y)
        SetSize(sprite, Vec2(side, s.y / (s.x / side)));
    else
        SetSize(sprite, Vec2(s.x / (s.y / side), side));
}

// ---------------------------------------------------------------- bars

void ProgressBar::PushNewValue(float v) {
    // Stored before the drawers are checked, so the value is kept even when there is nothing to
    // draw.
    _currValue = v;
    Platform::SpriteDrawer* bg = _background.Get();
    Platform::SpriteDrawer* fg = _foreground.Get();
    if (!bg || !fg) return;
    const Platform::BoundsBox bounds = bg->Bounds();
    _centerPointX = bg->Node().Position().x;
    _leftPointX = bounds.Min().x;
    const float width = bg->Size().x;
    fg->SetSize(Vec2(Platform::Lerp(0.0f, width, v), fg->Size().y));
    // Moving the centre along with the width keeps the left edge still: on a bar from 0 to 10, a
    // value of 0.4 gives width 4 centred at 2, which spans 0 to 4.
    fg->Node().SetX(Platform::Lerp(_leftPointX, _centerPointX, v));
}

void TiledProgressSlider::Start() {
    if (SpritesToCull.empty()) throw std::out_of_range("SpritesToCull");
    LowTopPos = Vec3(0, 0, 0);
    Platform::SpriteView* first = SpritesToCull.front().Get();
    HighTopPos = Vec3(0, first ? first->TiledHeight() : 0.0f, 0);
    _initSizes.clear();
    // A missing sprite still gets an entry, so index i means the same sprite in both lists.
    for (const auto& ref : SpritesToCull) _initSizes.push_back(ref ? ref->Dimensions() : Vec2(0, 0));
}

void TiledProgressSlider::Update() {
    // Heights are scaled from the sizes saved in Start, not the current ones, so repeated frames
    // do not shrink the sprites further.
    for (std::size_t i = 0; i < SpritesToCull.size() && i < _initSizes.size(); ++i)
        if (auto* s = SpritesToCull[i].Get()) s->SetDimensions(Vec2(_initSizes[i].x, _initSizes[i].y * Progress));
    if (auto* top = Top.Get()) {
        Vec3 p = Platform::Lerp(LowTopPos, HighTopPos, Platform::Clamp01(Progress));
        p.z = -0.001f;
        top->Node().SetLocalPosition(p);
        top->Node().SetLocalScale(ScaleCurve.Evaluate(Progress));
    }
}

// ---------------------------------------------------------------- board helpers

const std::array<Platform::GridPoint, 4>& M3Common::NeighbourDirections() {
    // Clockwise order, so the opposite of direction i is (i + 2) % 4.
    static const std::array<Platform::GridPoint, 4> dirs{Platform::GridPoint::N, Platform::GridPoint::E,
                                                         Platform::GridPoint::S, Platform::GridPoint::W};
    return dirs;
}

Platform::EngineRandom& M3Common::Random() {
    // Seeded from the side stream so headless runs stay reproducible.
    static Platform::EngineRandom random(Platform::EngineRandom::Secondary().NextUInt());
    return random;
}

TokenColor M3Common::ShiftColorBy(TokenColor colour, int shift) {
    return AbstractColorToken::ShiftColorBy(colour, shift);
}

TokenColor M3Common::ClampColor(TokenColor colour) {
    return ShiftColorBy(colour, 0);
}

std::string M3Common::RandomString(int length) {
    static constexpr std::string_view kChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string out;
    for (int i = 0; i < length; ++i)
        out.push_back(kChars[static_cast<std::size_t>(Random().Range(0, static_cast<int>(kChars.size())))]);
    return out;
}

// ---------------------------------------------------------------- level series

std::vector<std::string> LevelsUtils::GetLevels() {
    M3Core* core = M3Core::Instance();
    // Without a core there is no puzzle name to search by. A missing control only leaves the
    // folder name empty.
    if (!core) return {};
    auto* control = core->Control();
    const std::string folder = Platform::FileSystem::Combine(M3FileUtils::GetPuzzlesPersistentDataPath(),
                                                             control ? control->FolderName() : "");
    return GetLevels(folder, core->puzzleName);
}

std::vector<std::string> LevelsUtils::GetLevels(const std::string& folder, const std::string& puzzleName) {
    // The series is the part before the first dash, so "forest-12" gives "forest"; a name without
    // a dash is used whole.
    const std::string series = puzzleName.substr(0, puzzleName.find('-'));
    auto numberOf = [](const std::string& path) {
        const std::string name = Platform::FileSystem::FileName(path);
        const auto dash = name.find('-');
        const auto dot = name.find('.');
        // Names without a number between the first dash and the first dot sort as 0, ahead of the
        // numbered levels.
        if (dash == std::string::npos || dot == std::string::npos || dot <= dash) return 0;
        return std::atoi(name.substr(dash + 1, dot - dash - 1).c_str());
    };
    std::vector<std::string> out;
    for (auto& path : Platform::FileSystem::ListFiles(folder, "*.json"))
        if (Platform::FileSystem::FileName(path).rfind(series, 0) == 0) out.push_back(path);
    // Sorting by number puts level 2 before level 10, which plain text order would not. Files with
    // equal numbers keep the order in which they were listed.
    std::stable_sort(out.begin(), out.end(),
                     [&](const std::string& a, const std::string& b) { return numberOf(a) < numberOf(b); });
    return out;
}

}  // namespace Quorvane::Match3::Utils
