/*
 * Finds or builds the scene nodes of the match-3 mechanics by class name, fills their designer
 * fields from JSON and hands templates to the board's object pool. NodeByName searches the scenes
 * first and otherwise has a node built from the first template resource that loads, then adopts it
 * as the instance of its class. Configure writes through the pointers that Fields returns, and
 * NodeTemplate reads through the same ones. Component types have to be known before a template is
 * instantiated, so CreateNodeObject registers them first.
 */
#include "engine/core/MechanicNode.h"

#include <nlohmann/json.hpp>

#include "engine/core/Board.h"
#include "engine/core/CellController.h"
#include "engine/core/CellMechanicNode.h"
#include "engine/core/ClassicM3MechanicNode.h"
#include "engine/core/Collectables.h"
#include "engine/core/EmptyToken.h"
#include "engine/core/FlightTweens.h"
#include "engine/core/IControl.h"
#include "engine/core/M3Core.h"
#include "engine/core/ResponsiveUIElements.h"
#include "engine/core/SimpleToken.h"
#include "engine/core/TemplateNodes.h"
#include "engine/core/TimeLimitFeature.h"
#include "platform/draw/PresentationComponents.h"
#include "platform/json/Json.h"
#include "platform/scene/Scene.h"

namespace Quorvane::Match3 {

void RegisterCoreComponentTypes() {
    static bool registered = false;
    if (registered) return;
    // Set before the registrations run, so a nested call returns at once instead of registering
    // everything again.
    registered = true;
    Platform::RegisterPresentationComponents();
    using Platform::ComponentRegistry;
    ComponentRegistry::Register<CellController>();
    ComponentRegistry::Register<SimpleToken>();
    ComponentRegistry::Register<EmptyToken>();
    ComponentRegistry::Register<TimeLimitFeature>();
    ComponentRegistry::Register<Utils::FlightTweens>();
    ComponentRegistry::Register<Utils::SmartProjectile>();
    ComponentRegistry::Register<TimeLimitPuzzleFeatureNode>();
    ComponentRegistry::Register<Board>();
    ComponentRegistry::Register<M3Pool>();
    ComponentRegistry::Register<CellMechanicNode>();
    ComponentRegistry::Register<ClassicM3MechanicNode>();
    ComponentRegistry::Register<BeetleCollectable>();
    ComponentRegistry::Register<IdolCollectable>();
    ComponentRegistry::Register<CrateCollectable>();
    ComponentRegistry::Register<CarpetCollectable>();
    ComponentRegistry::Register<IvyCollectable>();
    RegisterResponsiveUIElements();
    ComponentRegistry::Register<BugCollectable>();
    ComponentRegistry::Register<BallonsCollectable>();
    ComponentRegistry::Register<HoneyCollectable>();
    ComponentRegistry::Register<ColorfulCupcakesCollectable>();
    ComponentRegistry::Register<RefrigeratorBottlesCollectable>();
    RegisterTemplateNodeTypes();
}

namespace {

// Null while there is no core or the core has no pool; the bin methods below test for that and
// then do nothing.
M3Pool* CorePool() {
    M3Core* core = M3Core::Instance();
    return core ? core->Pool.Get() : nullptr;
}

// A number, an array or null ends in an empty template, which AddRecycleBin later skips.
Platform::ObjectTemplate ReadTemplate(const Platform::Json& value) {
    if (value.is_string()) return Platform::TemplateRegistry::FindOrLoad(value.get<std::string>());
    if (value.is_object()) return Platform::ObjectTemplate::FromJson(value);
    return {};
}

}  // namespace

// The pool receives _recycleBins with the template, the same list ClearRecycleBins passes back.
// Without a pool the request is dropped, not queued, so the pool must exist before a node loads if
// its templates are to be pooled.
void AbstractMechanicBehaviour::AddRecycleBin(const Platform::ObjectTemplate& value, int preload) {
    if (!value) return;
    if (M3Pool* pool = CorePool()) pool->AddRecycleBin(value, _recycleBins, preload);
}

void AbstractMechanicBehaviour::AddRecycleBin(const std::vector<Platform::ObjectTemplate>& value, int preload) {
    AddArrayRecycleBin(value, preload);
}

// `preload` applies to each element, not to the list as a whole: three filled templates with a
// preload of 5 make three requests of 5.
void AbstractMechanicBehaviour::AddArrayRecycleBin(const std::vector<Platform::ObjectTemplate>& value, int preload) {
    for (const Platform::ObjectTemplate& templ : value) AddRecycleBin(templ, preload);
}

void AbstractMechanicBehaviour::ClearRecycleBins() {
    if (M3Pool* pool = CorePool()) pool->ClearRecycleBins(_recycleBins);
}

void AbstractMechanicBehaviour::Configure(const Platform::Json& description) {
    for (const NodeField& field : Fields()) {
        const std::string key(field.name);
        // A missing key leaves the field as it was, whereas a key present with null overwrites a
        // template field with an empty one.
        if (!description.contains(key)) continue;
        const Platform::Json& value = description[key];
        if (field.sound && value.is_string()) {
            // The field gets the address of a clip stored in the _clips map. Map entries stay in
            // place when others are inserted, so pointers handed out earlier remain valid; a
            // container that moves its elements would break them.
            Platform::SoundClip& clip = _clips[key];
            clip = Platform::SoundLibrary::Get(value.get<std::string>());
            *field.sound = &clip;
        }
        if (field.one) *field.one = ReadTemplate(value);
        if (field.many) {
            // The list is replaced, not extended, and a value that is not an array leaves it
            // empty. Unreadable elements still take a slot, so list indexes match those in the
            // JSON.
            field.many->clear();
            if (value.is_array())
                for (const auto& element : value) field.many->push_back(ReadTemplate(element));
        }
    }
}

std::vector<std::string> AbstractMechanicBehaviour::NodeResourceCandidates(std::string_view name) {
    std::vector<std::string> candidates;
    const std::string n(name);
    if (M3Core* core = M3Core::Instance())
        if (auto* control = core->Control()) candidates.push_back(control->NodesFolder() + "/" + n);
    // Skips a name the control's folder already gave. With the folder "Mechanics" and the name
    // "Ivy" the result is "Mechanics/Ivy", "Ivy", without a repeat.
    for (std::string c : {"Mechanics/" + n, n})
        if (std::find(candidates.begin(), candidates.end(), c) == candidates.end()) candidates.push_back(c);
    return candidates;
}

Platform::SceneObject* AbstractMechanicBehaviour::CreateNodeObject(std::string_view name) {
    RegisterCoreComponentTypes();
    const std::string n(name);
    // The first candidate that loads wins, so a template in the control's folder takes precedence
    // over the shared one.
    for (const std::string& candidate : NodeResourceCandidates(name)) {
        Platform::ObjectTemplate templ = Platform::TemplateRegistry::FindOrLoad(candidate);
        if (!templ) continue;
        auto& engine = Platform::Engine::Instance();
        Platform::SceneObject* parent = engine.Find("M3/MECHANICS");
        Platform::SceneObject* obj = engine.Instantiate(templ, parent);
        obj->SetName("[" + n + "]*mono");
        return obj;
    }
    Platform::Log::Error("No such view in Resources directory: " + n);
    return nullptr;
}

AbstractMechanicBehaviour* AbstractMechanicBehaviour::NodeByName(std::string_view name) {
    if (!Platform::Engine::Exists()) return nullptr;
    auto& engine = Platform::Engine::Instance();
    // The active scene comes before the persistent one. The class name must match exactly, and a
    // node already waiting to be destroyed is passed over so that it does not become the instance.
    for (Platform::Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()})
        for (AbstractMechanicBehaviour* node : scene->FindObjectsOfType<AbstractMechanicBehaviour>(true))
            if (node->Type().name == name && !node->Object().IsPendingDestroy()) {
                // Adopting the current instance again does nothing in AbstractMechanicNode, so
                // repeated lookups do not run the load step twice.
                node->AdoptAsInstance();
                return node;
            }
    // Stops before CreateNodeObject, which would log an error for the missing resource.
    if (!Platform::ComponentRegistry::Has(name)) return nullptr;
    Platform::SceneObject* obj = CreateNodeObject(name);
    if (!obj) return nullptr;
    for (AbstractMechanicBehaviour* node : obj->GetComponents<AbstractMechanicBehaviour>())
        if (node->Type().name == name) {
            node->AdoptAsInstance();
            return node;
        }
    Platform::Log::Error("No ViewHandler component attached to the view: " + std::string(name));
    return nullptr;
}

// Asking for a template can create the node as a side effect, because NodeByName builds one when
// the scenes hold none.
Platform::ObjectTemplate AbstractMechanicBehaviour::NodeTemplate(std::string_view node, std::string_view field,
                                                                 int index) {
    AbstractMechanicBehaviour* found = NodeByName(node);
    if (!found) return {};
    for (const NodeField& each : found->Fields()) {
        if (each.name != field) continue;
        // A single template acts like a list of one: index 0 gives it, any other index an empty
        // template.
        if (each.one) return index == 0 ? *each.one : Platform::ObjectTemplate();
        if (each.many && index >= 0 && static_cast<std::size_t>(index) < each.many->size())
            return (*each.many)[static_cast<std::size_t>(index)];
        return {};
    }
    return {};
}

void AbstractMechanicBehaviour::OnDestroy() {}

}  // namespace Quorvane::Match3
