// Registers the drawing, UI toolkit, sound and animation components with the ComponentRegistry so JSON object templates
// can name them ("SpriteView", "TextLabel", "SoundSource", ...). Idempotent; the engine calls it at start-up.
#pragma once

namespace Platform {

void RegisterPresentationComponents();

}  // namespace Platform
