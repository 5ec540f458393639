#pragma once
// Touches, keys, mouse and the named axes, as the game reads them each frame.
//
// Front-ends (the desktop window, the headless runner, tests) feed raw events at any time:
// BeginTouch / MoveTouch / EndTouch / CancelTouch, KeyDown / KeyUp, SetMousePosition,
// MouseButtonDown / MouseButtonUp, TypeText. At the start of each frame the events are turned
// into what that frame sees, so every phase is seen for at least one frame:
//   - a new touch is Began for exactly one frame, even if it already ended again;
//   - then Moved in frames in which its position changed, Stationary in the others;
//   - an ended touch is Ended (or Canceled) for one frame and gone in the next;
//   - a key or button pressed and released between two frames is down in one frame and up in
//     the next.
// Positions are screen pixels, origin bottom-left, y up. Bad events (NaN positions, a touch
// ended twice, unknown key names) are logged and dropped.
//
// Axes: "Horizontal" and "Vertical" are -1..1 from WASD / arrow keys plus the on-screen stick;
// "Mouse X" and "Mouse Y" are the mouse movement this frame times mouseAxisScale plus the
// look area's delta. Keyboard axes are raw (no smoothing), so headless runs are exact.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Math.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
const char* TouchPhaseName(TouchPhase phase);

struct Touch {
    int fingerId = -1;
    TouchPhase phase = TouchPhase::Canceled;
    Vector2 position;
    Vector2 deltaPosition;  // since the previous frame
    Vector2 startPosition;  // where the finger came down
};

class Input : public EngineSystem {
public:
    // The input of the running engine, or null.
    static Input* Current();

    // Axis units per pixel of mouse movement. A front-end that turns the mouse into touches
    // sets 0 so a drag does not look twice.
    float mouseAxisScale = 0.1f;
    // How far a look drag of this finger turns the view, against a finger on a touch screen
    // (1). A desktop mouse travels many more pixels than a thumb for the same turn, so its
    // front-end gives the mouse's finger less; the player's sensitivity applies on top.
    void SetLookScale(int fingerId, float scale) { lookScales_[fingerId] = scale; }
    float LookScale(int fingerId) const {
        const auto it = lookScales_.find(fingerId);
        return it == lookScales_.end() ? 1.0f : it->second;
    }

    // ---- feed ----
    void BeginTouch(int fingerId, Vector2 position);
    void MoveTouch(int fingerId, Vector2 position);
    void EndTouch(int fingerId);
    void CancelTouch(int fingerId);
    // Key names are case-insensitive: letters, digits, "space", "return", "escape", "tab",
    // "backspace", "delete", arrows "up" "down" "left" "right", "left shift", "right shift",
    // "left ctrl", "right ctrl", "left alt", "right alt", "f1".."f12", "`".
    void KeyDown(std::string_view key);
    void KeyUp(std::string_view key);
    void SetMousePosition(Vector2 position);
    void MouseButtonDown(int button);  // 0 left, 1 right, 2 middle
    void MouseButtonUp(int button);
    // Characters typed (UTF-8; '\b' backspace, '\n' Enter), delivered to the next frame.
    void TypeText(std::string_view text);
    // On-screen controls add to an axis for the current frame only.
    void AddAxisInput(std::string_view axis, float value);
    // Drops every touch, key and button (the app lost focus).
    void ReleaseAll();

    // ---- this frame ----
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    // Out of range: logged, and a Canceled touch with finger id -1 comes back.
    Touch GetTouch(int index) const;
    const std::vector<Touch>& Touches() const { return touches_; }
    const Touch* FindTouch(int fingerId) const;

    // Unknown axis names are logged once each and read 0.
    float GetAxis(std::string_view axis) const;
    bool GetKey(std::string_view key) const;
    bool GetKeyDown(std::string_view key) const;
    // Some key went down this frame.
    bool AnyKeyDown() const;
    bool GetKeyUp(std::string_view key) const;
    Vector2 MousePosition() const { return mousePosition_; }
    Vector2 MouseDelta() const { return mouseDelta_; }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    // Text typed since the previous frame.
    const std::string& InputString() const { return inputString_; }

    // Turns the fed events into this frame's state; runs once per frame whichever system asks
    // first (the UI routes touches in the same phase and needs them advanced).
    void AdvanceFrame();
    void BeginFrame() override { AdvanceFrame(); }

private:
    struct TouchRecord {
        int fingerId = -1;
        Vector2 position;       // latest fed
        Vector2 framePosition;  // as seen last frame
        Vector2 startPosition;
        bool reportedBegan = false;
        bool endRequested = false;
        bool canceled = false;
        bool reportedEnd = false;
    };
    struct ButtonRecord {
        bool held = false, down = false, up = false;
        bool pendingDown = false, pendingUp = false;
    };
    TouchRecord* LiveTouch(int fingerId);
    std::map<int, float> lookScales_;
    void FinishTouch(int fingerId, bool cancel);
    static void Advance(ButtonRecord& b);
    static void Press(ButtonRecord& b);
    static void Release(ButtonRecord& b);
    static bool EventuallyDown(const ButtonRecord& b);
    bool KnownKey(std::string_view key, std::string& normalized) const;
    const ButtonRecord* Key(std::string_view key) const;
    bool ValidButton(int button) const;
    void ErrorOnce(const std::string& what) const;

    std::vector<TouchRecord> records_;
    std::vector<Touch> touches_;
    std::map<std::string, ButtonRecord> keys_;
    ButtonRecord mouseButtons_[3];
    Vector2 mousePosition_, mouseFramePosition_, mouseDelta_;
    bool mouseKnown_ = false;
    std::string pendingText_, inputString_;
    std::map<std::string, float> axisInput_;
    uint64_t advancedFrame_ = 0;
    bool advancedOnce_ = false;
    mutable std::set<std::string> reported_;
};

}  // namespace platform
