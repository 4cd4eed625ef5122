#pragma once

struct NVGcontext;

namespace vel {

// Registers the seven compiled-in faces under their names ("text", "text-medium", "text-bold",
// "mono", "mono-medium" and their fallbacks "fallback-regular", "fallback-medium"). Called once
// right after the context is created. False when a face could not be registered. [main-thread]
bool registerFonts(NVGcontext* context);

} // namespace vel
