// Placeholder until the tween engine lands.
#pragma once
namespace Platform {
class TweenEngine {
public:
    void Update(float) {}
};
}  // namespace Platform
