#include "platform/draw/DrawList.h"

#include <algorithm>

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

}  // namespace Platform
