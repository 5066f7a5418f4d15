/*
 * Does the work of the item lists that needs no item type: measuring items, turning an index into
 * a local position and reading layout settings from JSON. The list templates pass the measured
 * sizes to UniformPosition and place their items at the result. Horizontal lists step by width and
 * break lines by height; vertical lists swap the two.
 */
#include "engine/goals_ui/ItemsController.h"

#include <nlohmann/json.hpp>

#include <string>

#include "platform/tween/Tweens.h"
#include "platform/ui/LayoutBox.h"
#include "platform/ui/ScrollArea.h"

namespace Quorvane::Match3::Items::Common {

using Platform::Vec2;
using Platform::Vec3;

// Looked up on first use and then cached; a failed lookup is tried again on the next call.
Platform::LayoutBox* ItemController::Layout() const {
    if (!_layout) _layout = Object().GetComponent<Platform::LayoutBox>();
    return _layout.Get();
}

Vec2 ItemController::ItemSize() const {
    Platform::LayoutBox* layout = Layout();
    return layout ? layout->ItemSize() : Vec2(0, 0);
}

float ItemController::GetMainSize(ItemsLayout layout) const {
    return layout == ItemsLayout::Horizontal ? ItemSize().x : ItemSize().y;
}

float ItemController::GetNewLineSize(ItemsLayout layout) const {
    return layout == ItemsLayout::Horizontal ? ItemSize().y : ItemSize().x;
}

Vec2 ItemController::MeasureTemplate(const Platform::ObjectTemplate& templ) {
    // Built inactive and outside any scene, so nothing wakes and nothing registers.
    Platform::SceneObject probe(templ.Name());
    probe.SetActive(false);
    templ.Build(probe);
    auto* layout = probe.GetComponent<Platform::LayoutBox>();
    return layout ? layout->ItemSize() : Vec2(0, 0);
}

void SmoothAnimator::SetLocalPosition(Platform::SceneNode& node, const Vec3& target) const {
    Platform::DOLocalMove(node, target, 1.0f);
}

Vec3 ItemsLayoutRules::UniformPosition(int index, float mainSize, float newLineSize, float lineStart) const {
    int line = 0;
    int k = index < 1 ? 0 : index;
    if (LineSize() > 0 && index >= 1) {
        line = index / LineSize();
        k = index % LineSize();
    }
    const float along = lineStart + static_cast<float>(k) * StepSign() * mainSize;
    return NewLineVector() * (static_cast<float>(line) * newLineSize) + LayoutVector() * along;
}

namespace {

// Names are matched by position, so their order must follow the enum's values. A missing key or an
// unknown name keeps the current value.
template <class E>
E ReadEnum(const Platform::Json& d, const char* key, E current, std::initializer_list<const char*> names) {
    auto it = d.find(key);
    if (it == d.end()) return current;
    if (it->is_number_integer()) return static_cast<E>(it->get<int>());
    if (it->is_string()) {
        int i = 0;
        for (const char* name : names) {
            if (it->get<std::string>() == name) return static_cast<E>(i);
            ++i;
        }
    }
    return current;
}

}  // namespace

// Keys absent from the JSON leave their fields as they were, so defaults survive a partial
// description.
void ConfigureLayout(const Platform::Json& d, ItemsLayoutRules& rules, Platform::ObjectTemplate& item) {
    if (!d.is_object()) return;
    rules.Layout = ReadEnum(d, "layout", rules.Layout, {"Horizontal", "Vertical"});
    rules.Alignment = ReadEnum(d, "alignment", rules.Alignment, {"Left", "Center"});
    rules.Direction = ReadEnum(d, "direction", rules.Direction, {"Default", "Inverse"});
    rules.Rows = d.value("rows", rules.Rows);
    rules.Columns = d.value("columns", rules.Columns);
    if (auto it = d.find("item"); it != d.end() && it->is_string())
        item = Platform::TemplateRegistry::FindOrLoad(it->get<std::string>());
}

void RemeasureScrollArea(Platform::ScrollArea* area) {
    if (area) area->SetContentLength(area->MeasureContentLength());
}

}  // namespace Quorvane::Match3::Items::Common
