// Small engine utilities: numeric, vector and colour extensions, sprite sizing, two progress bars, the board's
// colour and random helpers and the listing of a level series. Owned by the goals and board UI subsystem.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/grid/GridPoint.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vec.h"
#include "platform/random/EngineRandom.h"
#include "platform/resources/ValueCurve.h"
#include "platform/scene/SceneComponent.h"

namespace Platform {
class SpriteDrawer;
class SpriteView;
}  // namespace Platform

namespace Quorvane::Match3 {
enum class TokenColor;
}

namespace Quorvane::Match3::Utils {

class ExtensionMethods {
public:
    class IHasName {
    public:
        virtual ~IHasName() = default;
        virtual std::string Name() const = 0;
    };

    static bool CloseTo(float value, float closeTo, float margin);
    static float StepTo(float value, float target, float step);
    static float Abs(float value);
    static float Clamp01(float value);
    static float Invert01(float value);
    static float Clamp(float value, float min, float max);
    static int Clamp(int value, int from, int to);
    // Both ends included; drawn from the game's random generator.
    static float Range(float value, float spread);
    static int Range(int value, int spread);
    static float Remap(float value, float from1, float to1, float from2, float to2);
    static float RemapClamp(float value, float from1, float to1, float from2, float to2);
    static float LerpTo(float value, float target, float t);
    static Platform::Vec3 With(Platform::Vec3 v, std::optional<float> x = {}, std::optional<float> y = {},
                               std::optional<float> z = {});
    static Platform::Vec2 With(Platform::Vec2 v, std::optional<float> x = {}, std::optional<float> y = {});
    static Platform::Vec3 WithModified(Platform::Vec3 v, std::optional<float> x = {}, std::optional<float> y = {},
                                       std::optional<float> z = {});
    static Platform::Vec2 WithModified(Platform::Vec2 v, std::optional<float> x = {}, std::optional<float> y = {});
    static Platform::Vec3 NearestPointOnAxis(Platform::Vec3 axis, Platform::Vec3 point, bool isNormalized = false);
    static Platform::Vec3 Clamp(Platform::Vec3 v, float length);
    static Platform::Vec2 Clamp(Platform::Vec2 v, float maxLength);
    static Platform::GridPoint Normalize(Platform::GridPoint v);
    static Platform::GridPoint RoundToInt(Platform::Vec2 v);
    static bool ContainBounds(const Platform::BoundsBox& bounds, const Platform::BoundsBox& target);
    // "#" and 6 or 8 hex digits, or a colour name; the given colour when the text does not parse.
    static Platform::ColorRgba FromHex(Platform::ColorRgba colour, std::string_view text);
    static std::string ToHex(Platform::ColorRgba colour);

    template <class T>
    static T* GetByName(const std::vector<T*>& collection, std::string_view name) {
        for (T* e : collection)
            if (e && e->Name() == name) return e;
        return nullptr;
    }
    template <class T>
    static T* GetByName(const std::vector<T*>& collection, std::string_view name,
                        const std::function<std::string(const T*)>& nameOf) {
        for (T* e : collection)
            if (e && nameOf(e) == name) return e;
        return nullptr;
    }
    template <class T>
    static T* GetGOByName(const std::vector<T*>& collection, std::string_view name) {
        for (T* e : collection)
            if (e && e->Name() == name) return e;
        return nullptr;
    }
};

class SpriteViewExtensions {
public:
    static Platform::Vec2 GetSourcePixelSize(const Platform::SpriteView& sprite);
    static void SetSize(Platform::SpriteView& sprite, Platform::Vec2 pixelSize);
    static void AdjustSizeToSquare(Platform::SpriteView& sprite, float side);
};

class SpriteToolkitExtensions {};

// A left-aligned bar: the foreground grows from the background's left edge and is full at 1.
class ProgressBar : public Platform::SceneComponent {
    PLATFORM_TYPE(ProgressBar, Platform::SceneComponent, "ProgressBar")

public:
    Platform::Ref<Platform::SpriteDrawer> _background;
    Platform::Ref<Platform::SpriteDrawer> _foreground;
    float _initMaxWidth = 0.0f;
    float _centerPointX = 0.0f;
    float _leftPointX = 0.0f;
    float _currValue = 0.0f;

    float Value() const { return _currValue; }
    void SetValue(float v) { PushNewValue(v); }
    void PushNewValue(float v);
};

// A meter of tiled sprites stretched in height by Progress, with a marker riding on its end.
class TiledProgressSlider : public Platform::SceneComponent {
    PLATFORM_TYPE(TiledProgressSlider, Platform::SceneComponent, "TiledProgressSlider")

public:
    float Progress = 0.0f;
    Platform::Ref<Platform::SpriteView> Top;
    Platform::Vec3 LowTopPos{0, 0, 0};
    Platform::Vec3 HighTopPos{0, 0, 0};
    Platform::ValueCurve ScaleCurve;
    std::vector<Platform::Ref<Platform::SpriteView>> SpritesToCull;
    std::vector<Platform::Vec2> _initSizes;

protected:
    void Start() override;
    void Update() override;
};

class M3Common {
public:
    static const std::array<Platform::GridPoint, 4>& NeighbourDirections();
    // Its own stream, so random texts never move the game's random sequence. Seeded once, on first use.
    static Platform::EngineRandom& Random();
    static TokenColor ShiftColorBy(TokenColor colour, int shift);
    static TokenColor ClampColor(TokenColor colour);
    static std::string RandomString(int length);
};

class LevelsUtils {
public:
    // The series' level files ("<series>-<n>.json") of the active control's folder, ordered by n.
    static std::vector<std::string> GetLevels();
    // The same over an explicit folder and puzzle name.
    static std::vector<std::string> GetLevels(const std::string& folder, const std::string& puzzleName);
};

}  // namespace Quorvane::Match3::Utils
