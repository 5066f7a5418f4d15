// The wave editor's scene "VeskMap": its component types, the scene built from the template resource
// "Scenes/VeskMap", and the save game's hand-over to the editor's test object. Process-wide registration.
#pragma once

namespace Mirelock::UI::VeskLevel {

inline constexpr const char* kWaveEditorScene = "VeskMap";

/// Registers the scene and the editor's component types; the save game serves the test object's developer save
/// while that object exists. Safe to call again (a test's hook reset undoes the save hand-over).
void RegisterWaveEditorScene();
void RegisterWaveEditorComponentTypes();

}  // namespace Mirelock::UI::VeskLevel
