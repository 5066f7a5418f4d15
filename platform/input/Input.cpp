/*
 * Turns a queue of injected events into per-frame keyboard, mouse, touch and text state. The
 * Inject methods only append to the queue; BeginFrame clears what lasted one frame and then
 * applies events in order, and the getters read the result. An event that would hide a press made
 * in the same frame is held back, with all events behind it, until the next BeginFrame. So a quick
 * press and release is still seen as down in one frame and up in a later one.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/loop/Engine.h"

namespace Platform {
namespace {

// Source of the serial each new Input takes; incremented before use, so the first one gets 1.
std::uint64_t g_inputSerial = 0;

// clang-format off
constexpr std::array<std::string_view, static_cast<std::size_t>(KeyCode::Count)> kKeyNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Digit0", "Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8", "Digit9",
    "Escape",
    "Return", "KeypadEnter", "Space", "Delete", "Backspace", "Tab", "Insert", "Home", "End",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "PageUp", "PageDown",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "KeypadPlus", "KeypadMinus", "LeftBracket", "RightBracket", "Period", "Comma", "Minus", "Equals", "Slash",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
// clang-format on

bool ValidButton(int button) {
    return button >= 0 && button < 3;
}

}  // namespace

std::string_view KeyCodeName(KeyCode key) {
    const int i = static_cast<int>(key);
    if (i < 0 || i >= static_cast<int>(KeyCode::Count)) return "None";
    return kKeyNames[static_cast<std::size_t>(i)];
}

Input::Input() : _serial(++g_inputSerial) {}

// Without an engine a local instance is made on first use. It is a separate object: events queued
// in it are not passed on to the engine's input later.
Input& Input::Current() {
    if (Engine::Exists()) return Engine::Instance().GetInput();
    static Input fallback;
    return fallback;
}

// Gives -1 for value 0 and for values outside the table, which getters read as not pressed and the
// Inject methods drop.
int Input::KeyIndex(KeyCode key) {
    const int i = static_cast<int>(key);
    return (i > 0 && i < kKeyCount) ? i : -1;
}

// Call once per frame, before the getters are read. The clearing must come before ApplyPending: it
// would otherwise wipe the new events, and the old down flags would keep holding back their
// releases.
void Input::BeginFrame() {
    ++_frame;
    std::fill(std::begin(_keyDown), std::end(_keyDown), false);
    std::fill(std::begin(_keyUp), std::end(_keyUp), false);
    std::fill(std::begin(_buttonDown), std::end(_buttonDown), false);
    std::fill(std::begin(_buttonUp), std::end(_buttonUp), false);
    // Taken before the queued moves are applied, so it keeps the position from the end of the
    // previous frame.
    _mousePositionLastFrame = _mousePosition;
    _scroll = Vec2::Zero;
    _text.clear();
    // Ended and cancelled touches stay readable for the frame in which they finished and go at the
    // start of the next.
    std::erase_if(_touches,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : _touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2::Zero;
    }
    ApplyPending();
}

// Stops at the first event Apply refuses, so order is kept across kinds. With the queue A down, A
// up, B down, the first frame applies only A down; the next applies A up and B down.
void Input::ApplyPending() {
    std::size_t applied = 0;
    while (applied < _pending.size() && Apply(_pending[applied])) ++applied;
    _pending.erase(_pending.begin(), _pending.begin() + static_cast<std::ptrdiff_t>(applied));
}

Touch* Input::FindTouch(int fingerId) {
    for (Touch& t : _touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

// Returns true when the event is used up, also if it had no effect, and false when it must wait
// for the next frame.
bool Input::Apply(const Pending& e) {
    using Kind = Pending::Kind;
    switch (e.kind) {
        case Kind::KeyDown: {
            const int i = e.code;
            // A repeated key down while the key is held does not raise the down flag again.
            if (!_keyHeld[i]) {
                _keyHeld[i] = true;
                _keyDown[i] = true;
            }
            return true;
        }
        case Kind::KeyUp: {
            const int i = e.code;
            if (!_keyHeld[i]) return true;
            // Pressed in this very frame: the release waits, so that the key is seen held for a
            // frame.
            if (_keyDown[i]) return false;
            _keyHeld[i] = false;
            _keyUp[i] = true;
            return true;
        }
        case Kind::MouseMove:
            _mousePosition = e.vec;
            return true;
        case Kind::MouseButton: {
            const int b = e.code;
            if (e.down) {
                if (!_buttonHeld[b]) {
                    _buttonHeld[b] = true;
                    _buttonDown[b] = true;
                }
                return true;
            }
            if (!_buttonHeld[b]) return true;
            if (_buttonDown[b]) return false;
            _buttonHeld[b] = false;
            _buttonUp[b] = true;
            return true;
        }
        case Kind::Scroll:
            // Several scroll events in one frame add up.
            _scroll += e.vec;
            return true;
        case Kind::TouchBegin:
            // A finger id still in the list is not added a second time.
            if (FindTouch(e.code)) return true;
            _touches.push_back(Touch{e.code, e.vec, Vec2::Zero, TouchPhase::Began});
            return true;
        case Kind::TouchMove: {
            Touch* t = FindTouch(e.code);
            if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return true;
            // A touch that began in this frame keeps its Began phase and zero delta; only its
            // position follows the move.
            if (t->phase != TouchPhase::Began) {
                // Deltas add up over the frame: from x = 10, moves to 13 and 15 give 3 + 2 = 5.
                t->deltaPosition += e.vec - t->position;
                t->phase = TouchPhase::Moved;
            }
            t->position = e.vec;
            return true;
        }
        case Kind::TouchEnd:
        case Kind::TouchCancel: {
            Touch* t = FindTouch(e.code);
            if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return true;
            // As with keys, a touch that began in this frame must show Began before it may end.
            if (t->phase == TouchPhase::Began) return false;
            if (e.kind == Kind::TouchEnd) {
                t->deltaPosition += e.vec - t->position;
                t->position = e.vec;
                t->phase = TouchPhase::Ended;
            } else {
                // A cancel carries no position, so the last known one stays.
                t->phase = TouchPhase::Canceled;
            }
            return true;
        }
        case Kind::Text:
            _text += e.text;
            return true;
        // Never waits, unlike single releases: a key pressed in this frame can have both its down
        // and up flags set. Touches that have already ended keep that phase.
        case Kind::ReleaseAll:
            for (int i = 0; i < kKeyCount; ++i)
                if (_keyHeld[i]) {
                    _keyHeld[i] = false;
                    _keyUp[i] = true;
                }
            for (int b = 0; b < kButtonCount; ++b)
                if (_buttonHeld[b]) {
                    _buttonHeld[b] = false;
                    _buttonUp[b] = true;
                }
            for (Touch& t : _touches)
                if (t.phase != TouchPhase::Ended) t.phase = TouchPhase::Canceled;
            return true;
    }
    return true;
}

bool Input::GetKey(KeyCode key) const {
    const int i = KeyIndex(key);
    return i >= 0 && _keyHeld[i];
}

bool Input::GetKeyDown(KeyCode key) const {
    const int i = KeyIndex(key);
    return i >= 0 && _keyDown[i];
}

bool Input::GetKeyUp(KeyCode key) const {
    const int i = KeyIndex(key);
    return i >= 0 && _keyUp[i];
}

bool Input::AnyKey() const {
    return std::any_of(std::begin(_keyHeld), std::end(_keyHeld), [](bool b) { return b; });
}

bool Input::AnyKeyDown() const {
    return std::any_of(std::begin(_keyDown), std::end(_keyDown), [](bool b) { return b; });
}

bool Input::GetMouseButton(int button) const {
    return ValidButton(button) && _buttonHeld[button];
}
bool Input::GetMouseButtonDown(int button) const {
    return ValidButton(button) && _buttonDown[button];
}
bool Input::GetMouseButtonUp(int button) const {
    return ValidButton(button) && _buttonUp[button];
}

float Input::GetAxis(std::string_view name) const {
    // The one axis known here; any other name logs a warning and reads 0.
    if (name == "Mouse ScrollWheel") return _scroll.y * kScrollAxisPerNotch;
    Log::WarningOnce("Input axis '" + std::string(name) + "' is not defined");
    return 0;
}

// With no real touches the left mouse button stands in as one touch. The up flag counts too, so
// the touch can still be read as Ended in the frame of its release.
int Input::TouchCount() const {
    if (!_touches.empty()) return static_cast<int>(_touches.size());
    return (_buttonHeld[0] || _buttonDown[0] || _buttonUp[0]) ? 1 : 0;
}

// Real touches come first; otherwise one is built from the left button as finger 0. The down flag
// is tested before the up flag, so a release and a new press in one frame read as Began.
Touch Input::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount()) throw std::out_of_range("index");
    if (!_touches.empty()) return _touches[static_cast<std::size_t>(index)];
    Touch t;
    t.fingerId = 0;
    t.position = _mousePosition;
    if (_buttonDown[0]) {
        t.phase = TouchPhase::Began;
    } else {
        t.deltaPosition = MouseDelta();
        if (_buttonUp[0])
            t.phase = TouchPhase::Ended;
        else
            t.phase = t.deltaPosition == Vec2::Zero ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    return t;
}

// Clamped to at least 1, so a size of 0 x 0 is stored as 1 x 1.
void Input::SetScreenSize(int width, int height) {
    _screenWidth = std::max(1, width);
    _screenHeight = std::max(1, height);
}

// The key is checked here because Apply uses the stored index without a test.
void Input::InjectKeyDown(KeyCode key) {
    const int i = KeyIndex(key);
    if (i >= 0) _pending.push_back(Pending{Pending::Kind::KeyDown, i, true, {}, {}});
}

void Input::InjectKeyUp(KeyCode key) {
    const int i = KeyIndex(key);
    if (i >= 0) _pending.push_back(Pending{Pending::Kind::KeyUp, i, false, {}, {}});
}

void Input::InjectMouseMove(Vec2 screenPosition) {
    _pending.push_back(Pending{Pending::Kind::MouseMove, 0, false, screenPosition, {}});
}

void Input::InjectMouseButton(int button, bool down) {
    if (ValidButton(button)) _pending.push_back(Pending{Pending::Kind::MouseButton, button, down, {}, {}});
}

void Input::InjectScroll(Vec2 notches) {
    _pending.push_back(Pending{Pending::Kind::Scroll, 0, false, notches, {}});
}

void Input::InjectTouchBegin(int fingerId, Vec2 screenPosition) {
    _pending.push_back(Pending{Pending::Kind::TouchBegin, fingerId, true, screenPosition, {}});
}

void Input::InjectTouchMove(int fingerId, Vec2 screenPosition) {
    _pending.push_back(Pending{Pending::Kind::TouchMove, fingerId, true, screenPosition, {}});
}

void Input::InjectTouchEnd(int fingerId, Vec2 screenPosition) {
    _pending.push_back(Pending{Pending::Kind::TouchEnd, fingerId, false, screenPosition, {}});
}

void Input::InjectTouchCancel(int fingerId) {
    _pending.push_back(Pending{Pending::Kind::TouchCancel, fingerId, false, {}, {}});
}

void Input::InjectText(std::string_view utf8) {
    // The text is copied into the event, so the caller's buffer need not outlive the call.
    if (!utf8.empty()) _pending.push_back(Pending{Pending::Kind::Text, 0, false, {}, std::string(utf8)});
}

void Input::InjectReleaseAll() {
    _pending.push_back(Pending{Pending::Kind::ReleaseAll, 0, false, {}, {}});
}

// Takes two frames to play out: the first BeginFrame applies the move and the press, the second
// the release. Events already waiting in the queue go first.
void Input::TapAt(Vec2 screenPosition) {
    InjectMouseMove(screenPosition);
    InjectMouseButton(0, true);
    InjectMouseButton(0, false);
}

// Like TapAt, the release shows one frame after the press. If the key is already held, the press
// changes nothing and the release can apply in the same frame.
void Input::PressKey(KeyCode key) {
    InjectKeyDown(key);
    InjectKeyUp(key);
}

}  // namespace Platform
