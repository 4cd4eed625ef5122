/*
 * Registers the compiled-in font files with a NanoVG context and links each text face to a
 * fallback for glyphs it lacks. One pass over the table does both, so a fallback must stand above
 * the faces that name it.
 */
#include "vel/gfx/fonts.h"

#include "vel/fonts/font_data.h"

#include <nanovg.h>

namespace vel {

namespace {

struct Face {
    const char* name;
    // A reference, so building the table does not read the font objects during static
    // initialisation.
    const fonts::FontData& data;
    const char* fallback;
};

// Fallbacks first, since the others name them.
const Face faces[] = {
    {"fallback-regular", fonts::ibmPlexSansRegular, nullptr},
    {"fallback-medium", fonts::ibmPlexSansMedium, nullptr},
    {"text", fonts::spaceGroteskRegular, "fallback-regular"},
    {"text-medium", fonts::spaceGroteskMedium, "fallback-medium"},
    {"text-bold", fonts::spaceGroteskBold, "fallback-medium"},
    {"mono", fonts::jetBrainsMonoRegular, "fallback-regular"},
    {"mono-medium", fonts::jetBrainsMonoMedium, "fallback-medium"},
};

} // namespace

bool registerFonts(NVGcontext* context) // [main-thread]
{
    if (!context)
        return false;
    bool all = true;
    for (const Face& face : faces) {
        // The data is static and never freed; NanoVG only reads it.
        auto* bytes = const_cast<unsigned char*>(face.data.data);
        // The final 0 tells NanoVG not to free the bytes.
        if (nvgCreateFontMem(context, face.name, bytes, static_cast<int>(face.data.size), 0) < 0) {
            all = false;
            // A failed face has nothing to link; the remaining faces are still registered.
            continue;
        }
        if (face.fallback && !nvgAddFallbackFont(context, face.name, face.fallback))
            all = false;
    }
    return all;
}

} // namespace vel
