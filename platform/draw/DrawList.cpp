/*
 * Answers queries on a finished frame: which item shows a sprite, text or kind, and which screen
 * passes apply to a camera. Searches scan the items in draw order, so the first match is the one
 * drawn earliest. Returned pointers refer into the list's own vectors and last only while those
 * stay unchanged.
 */
#include "platform/draw/DrawList.h"

#include <algorithm>

#include "platform/camera/ViewCamera.h"
#include "platform/draw/DrawMaterial.h"

namespace Platform {

const DrawItem* DrawList::FindSprite(std::string_view spriteName) const {
    const int i = IndexOfSprite(spriteName);
    return i < 0 ? nullptr : &items[i];
}

const DrawItem* DrawList::FindText(std::string_view text) const {
    for (const auto& item : items)
        if (!text.empty() && item.text == text) return &item;
    return nullptr;
}

const DrawItem* DrawList::FindKind(std::string_view kind) const {
    for (const auto& item : items)
        if (item.kind == kind) return &item;
    return nullptr;
}

int DrawList::IndexOfSprite(std::string_view spriteName) const {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].spriteName == spriteName) return static_cast<int>(i);
    return -1;
}

std::size_t DrawList::CountKind(std::string_view kind) const {
    return static_cast<std::size_t>(
        std::count_if(items.begin(), items.end(), [&](const DrawItem& i) { return i.kind == kind; }));
}

bool ScreenPass::Follows(const ViewCamera& view) const {
    // Cameras are compared by address; a pass without one follows the main camera only.
    return camera ? camera == &view : &view == &ViewCamera::Main();
}

ColorRgba ScreenPass::Multiplier() const {
    if (!material) return ColorRgba::White;
    const ColorRgba tint = material->Color();
    const float a = std::clamp(tint.a, 0.0f, 1.0f);
    // Blends from 1 towards the channel by alpha: channel 0.5 at alpha 0.4 gives 1 - 0.4 * 0.5 =
    // 0.8. Clamping keeps the result within 0 to 1, so a pass can darken but not brighten.
    auto mix = [a](float channel) { return 1.0f - a * (1.0f - std::clamp(channel, 0.0f, 1.0f)); };
    return {mix(tint.r), mix(tint.g), mix(tint.b), 1.0f};
}

std::vector<const ScreenPass*> DrawList::PassesFor(const ViewCamera& view) const {
    std::vector<const ScreenPass*> out;
    for (const auto& pass : passes)
        if (pass.Follows(view)) out.push_back(&pass);
    return out;
}

}  // namespace Platform
