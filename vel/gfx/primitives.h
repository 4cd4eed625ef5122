#pragma once
// The drawing routines every widget shares, so buttons, keys, lamps and captions look the same
// everywhere. Each draws at once into the context it is given, does nothing without a context,
// and leaves the letter spacing at 0.
#include "vel/geom/rect.h"

#include <nanovg.h>

#include <string>
#include <string_view>

namespace vel {

// [main-thread] everything below.
// Only the bytes "a" to "z" change; every other byte, of UTF-8 sequences too, stays.
std::string upperCase(std::string_view text);

// The rectangle without its bottom 2 units, where the shadow shows.
Rect faceRect(const Rect& r);

// Begins a new path holding a rounded rectangle; the radius is at most half of either side.
void roundedRectPath(NVGcontext* context, const Rect& r, float radius);

float textWidth(NVGcontext* context, std::string_view text, const char* face, float size, float letterSpacing);

// Returns the advance.
float drawText(NVGcontext* context, float x, float y, std::string_view text, const char* face, float size,
               NVGcolor colour, int align, float letterSpacing);

// Captions: upper case, "mono-medium", size 11, letter spacing 1.
float captionWidth(NVGcontext* context, std::string_view text);
float drawCaption(NVGcontext* context, float x, float y, std::string_view text, NVGcolor colour, int align);

// A button with its caption centred on the face: accent face when active, lighter when raised.
void drawButtonBox(NVGcontext* context, const Rect& r, std::string_view caption, bool active, bool raised);

// A key body, shadow and face, without caption.
void drawKeyBox(NVGcontext* context, const Rect& r, NVGcolor face);

// A round indicator: the accent with a soft glow when lit, the dim accent when not.
void drawLamp(NVGcontext* context, float cx, float cy, bool lit);

// The mark drawn where a plug-in has no icon, filling the square (x, y, size, size).
void drawFallbackMark(NVGcontext* context, float x, float y, float size);

} // namespace vel
