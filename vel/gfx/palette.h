#pragma once
#include <cstdint>

// The fixed neutral colours every plug-in of the framework shares, as 0x00RRGGBB.
namespace vel::palette {

inline constexpr uint32_t background = 0x121110;    // editor background
inline constexpr uint32_t well = 0x050505;          // value boxes, dark panels, dark icon ground
inline constexpr uint32_t fieldPanel = 0x1B1917;    // Field panels
inline constexpr uint32_t face = 0x2A2724;          // key and button faces at rest, knob bodies
inline constexpr uint32_t track = 0x2F2B28;         // knob tracks, header rule, quiet outlines
inline constexpr uint32_t faceRaised = 0x34302C;    // key and button faces when hovered
inline constexpr uint32_t faintText = 0x7A736B;     // faint marks and text, the resize grip
inline constexpr uint32_t secondaryText = 0x9B948B; // captions, section titles, labels at rest
inline constexpr uint32_t primaryText = 0xECE7E1;   // primary text, knob pointers, typed text
inline constexpr uint32_t meterOver = 0xF7758C;     // meter readout above 0 dB
inline constexpr uint32_t meterGreen = 0x97D100;
inline constexpr uint32_t meterYellow = 0xFFE65A;
inline constexpr uint32_t meterRed = 0xD62E5C;
inline constexpr uint32_t meterGreenUnlit = 0x2E3E14;
inline constexpr uint32_t meterYellowUnlit = 0x3F3815;
inline constexpr uint32_t meterRedUnlit = 0x522A30;
inline constexpr uint32_t fallbackMark = 0xF37E63; // the mark of a plug-in without an icon

} // namespace vel::palette
