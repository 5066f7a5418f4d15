// Polled keyboard, mouse, touch and text input plus the screen size, for one frame at a time.
// Owned by the Engine (Engine::GetInput()); backends and tests feed it through the Inject* calls.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vec.h"

namespace Platform {

// clang-format off
enum class KeyCode : int {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Escape,  // also the phone's back key
    Return, KeypadEnter, Space, Delete, Backspace, Tab, Insert, Home, End,
    UpArrow, DownArrow, LeftArrow, RightArrow, PageUp, PageDown,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    KeypadPlus, KeypadMinus, LeftBracket, RightBracket, Period, Comma, Minus, Equals, Slash,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count  // number of codes, not a key
};
// clang-format on

/// "Space", "A", "Digit7", "F12"...; "None" for codes outside the enum.
std::string_view KeyCodeName(KeyCode key);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;       // screen pixels, y up from the bottom
    Vec2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// Timing of injected events: every Inject* call queues; the queue is applied at the start of the next
// frame (BeginFrame). A backend that injects from PollEvents calls ApplyPending() afterwards so its events
// count in the frame being polled. A release that arrives in the same frame as its press (a key, a mouse
// button or a touch) waits for the next frame, together with every event queued after it, so a press and
// its release always fall in two consecutive frames.
class Input {
public:
    static constexpr int kDefaultScreenWidth = 720;
    static constexpr int kDefaultScreenHeight = 1280;
    /// "Mouse ScrollWheel" reads this much per wheel notch.
    static constexpr float kScrollAxisPerNotch = 0.1f;

    Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    /// The running engine's input; a process-wide fallback instance when no engine exists.
    static Input& Current();
    /// Distinct for every Input ever made: services that keep per-engine state use it to notice a new engine.
    std::uint64_t Serial() const { return _serial; }

    /// Engine: ends the previous frame's transitions, then applies the queued events.
    void BeginFrame();
    /// Applies the queued events to the current frame (backends, after their poll).
    void ApplyPending();
    long long FrameIndex() const { return _frame; }

    // --- keyboard ------------------------------------------------------------------------
    bool GetKey(KeyCode key) const;      // held
    bool GetKeyDown(KeyCode key) const;  // went down this frame
    bool GetKeyUp(KeyCode key) const;    // went up this frame
    bool AnyKey() const;
    bool AnyKeyDown() const;

    // --- mouse (buttons 0 left, 1 right, 2 middle; others read false) -------------------
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vec2 MousePosition() const { return _mousePosition; }  // screen pixels, y up from the bottom
    Vec2 MouseDelta() const { return _mousePosition - _mousePositionLastFrame; }
    Vec2 MouseScrollDelta() const { return _scroll; }  // wheel notches this frame, y positive away from the user
    /// "Mouse ScrollWheel": the wheel's y this frame in axis units; any other name reads 0 (warned once).
    float GetAxis(std::string_view name) const;

    // --- touches -----------------------------------------------------------------------------
    /// Real touches; without any, a held (or just pressed/released) left mouse button is touch 0.
    int TouchCount() const;
    /// Throws std::out_of_range("index") outside 0..TouchCount()-1.
    Touch GetTouch(int index) const;
    bool HasRealTouches() const { return !_touches.empty(); }

    // --- text ---------------------------------------------------------------------------------
    /// UTF-8 text typed this frame (for text fields); control keys come as key events.
    const std::string& InputString() const { return _text; }

    // --- screen -------------------------------------------------------------------------------
    int ScreenWidth() const { return _screenWidth; }
    int ScreenHeight() const { return _screenHeight; }
    /// Backends set the window size; values below 1 become 1. Takes effect at once.
    void SetScreenSize(int width, int height);

    // --- injection -----------------------------------------------------------------------------
    void InjectKeyDown(KeyCode key);
    void InjectKeyUp(KeyCode key);
    void InjectMouseMove(Vec2 screenPosition);
    void InjectMouseButton(int button, bool down);
    void InjectScroll(Vec2 notches);
    /// A begin for a finger already down, or a move/end for an unknown one, is ignored.
    void InjectTouchBegin(int fingerId, Vec2 screenPosition);
    void InjectTouchMove(int fingerId, Vec2 screenPosition);
    void InjectTouchEnd(int fingerId, Vec2 screenPosition);
    void InjectTouchCancel(int fingerId);
    void InjectText(std::string_view utf8);
    /// Releases every held key, button and touch (window focus lost).
    void InjectReleaseAll();

    // --- helpers over the injection calls ---------------------------------------------------------
    /// Mouse to `screenPosition` and a left click: pressed next frame, released the frame after.
    void TapAt(Vec2 screenPosition);
    /// Key down next frame, up the frame after.
    void PressKey(KeyCode key);
    std::size_t PendingCount() const { return _pending.size(); }

private:
    struct Pending {
        enum class Kind {
            KeyDown,
            KeyUp,
            MouseMove,
            MouseButton,
            Scroll,
            TouchBegin,
            TouchMove,
            TouchEnd,
            TouchCancel,
            Text,
            ReleaseAll
        };
        Kind kind;
        int code = 0;  // key, button or finger
        bool down = false;
        Vec2 vec;
        std::string text;
    };
    static constexpr int kKeyCount = static_cast<int>(KeyCode::Count);
    static constexpr int kButtonCount = 3;

    // False when the event must wait for the next frame.
    bool Apply(const Pending& e);
    Touch* FindTouch(int fingerId);
    static int KeyIndex(KeyCode key);

    std::uint64_t _serial;
    long long _frame = 0;
    std::vector<Pending> _pending;

    bool _keyHeld[kKeyCount] = {};
    bool _keyDown[kKeyCount] = {};
    bool _keyUp[kKeyCount] = {};
    bool _buttonHeld[kButtonCount] = {};
    bool _buttonDown[kButtonCount] = {};
    bool _buttonUp[kButtonCount] = {};
    Vec2 _mousePosition;
    Vec2 _mousePositionLastFrame;
    Vec2 _scroll;
    std::vector<Touch> _touches;  // in the order the fingers went down
    std::string _text;
    int _screenWidth = kDefaultScreenWidth;
    int _screenHeight = kDefaultScreenHeight;
};

}  // namespace Platform
