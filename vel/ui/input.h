#pragma once
// What the window hands the widget host, in logical units (the plug-in's editorSize space,
// origin top left, y down). The window converts window-system events into these records, so
// tests and tools drive the editor with no window system at all.
#include <cstdint>
#include <string>
#include <variant>

namespace vel::ui {

// [main-thread] everything below.
struct Point {
    float x = 0.0f;
    float y = 0.0f;
};

// The keys a text entry or a modal widget may need; every other key stays with the window.
enum class KeyKind : uint8_t {
    Enter = 0, // main or keypad
    Tab = 1,
    Escape = 2,
    Backspace = 3,
    Up = 4,
    Down = 5,
};

// Pointer input: the primary button's press and release, moves, leaving the editor, and the
// secondary button's release (which opens a parameter's menu). "fine" is Shift or Ctrl held.
struct PointerInput {
    enum class Action : uint8_t { Move, Press, Release, Leave, SecondaryRelease };
    Action action = Action::Move;
    Point at;
    bool fine = false;
    bool isDouble = false; // only for Press
};

// Vertical scroll: positive away from the user, one notch is 1.
struct WheelInput {
    Point at;
    float delta = 0.0f;
    bool fine = false;
};

struct KeyInput {
    KeyKind kind = KeyKind::Enter;
};

// Typed or pasted bytes (UTF-8 as the window system delivers them).
struct TextInput {
    std::string bytes;
};

// The keyboard focus went elsewhere: an open text entry commits.
struct FocusLostInput {};

using Input = std::variant<PointerInput, WheelInput, KeyInput, TextInput, FocusLostInput>;

// Short spellings for input tables.
inline Input move(float x, float y, bool fine = false)
{
    return PointerInput{PointerInput::Action::Move, {x, y}, fine, false};
}
inline Input press(float x, float y, bool fine = false)
{
    return PointerInput{PointerInput::Action::Press, {x, y}, fine, false};
}
inline Input doublePress(float x, float y) { return PointerInput{PointerInput::Action::Press, {x, y}, false, true}; }
inline Input release() { return PointerInput{PointerInput::Action::Release, {}, false, false}; }
inline Input leave() { return PointerInput{PointerInput::Action::Leave, {}, false, false}; }
inline Input secondaryRelease(float x, float y)
{
    return PointerInput{PointerInput::Action::SecondaryRelease, {x, y}, false, false};
}
inline Input wheel(float x, float y, float delta, bool fine = false) { return WheelInput{{x, y}, delta, fine}; }
inline Input key(KeyKind kind) { return KeyInput{kind}; }
inline Input text(std::string bytes) { return TextInput{std::move(bytes)}; }

} // namespace vel::ui
