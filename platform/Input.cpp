/*
 * Turns raw touch, key, mouse and text events into state that holds still for a whole frame. The
 * feeding calls mostly leave marks: touch records, pending flags on keys and buttons, and a text
 * buffer. AdvanceFrame then plays those marks into what the getters report, at most one phase or
 * edge per touch, key or button each frame, so quick changes spread over several frames. The mouse
 * position and the axis input added by on-screen controls are the exceptions: they can be read as
 * soon as they are fed.
 */
#include "platform/Input.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace platform {

namespace {

// KnownKey compares these after lowercasing its input, so each entry must be lower case. Single
// letters and digits are accepted there without being listed.
constexpr const char* kNamedKeys[] = {
    "space",     "return", "enter", "escape",     "tab",         "backspace", "delete",     "up",
    "down",      "left",   "right", "left shift", "right shift", "left ctrl", "right ctrl", "left alt",
    "right alt", "`",      "f1",    "f2",         "f3",          "f4",        "f5",         "f6",
    "f7",        "f8",     "f9",    "f10",        "f11",         "f12"};

// Infinities are refused as well as NaN, since either would carry on into the deltas computed from
// positions.
bool Finite(Vector2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

}  // namespace

const char* TouchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    // Reached only by a value outside the enumerators, which a cast can produce.
    return "Canceled";
}

Input* Input::Current() {
    return Engine::CurrentSystem<Input>();
}

// The whole message is the key, so the same mistake repeated every frame logs one line, while
// another key, button or axis name still gets its own. The set is mutable so that const getters
// can report too.
void Input::ErrorOnce(const std::string& what) const {
    if (reported_.insert(what).second) Log::Error("{}", what);
}

// ---- touches ----

Input::TouchRecord* Input::LiveTouch(int fingerId) {
    // At most one record per finger can match, because BeginTouch adds none while one is live.
    // Records whose end is requested may still sit here under the same finger id until their end
    // has been shown. The pointer leads into the vector, so it must not be kept across a push_back
    // or erase.
    for (auto it = records_.rbegin(); it != records_.rend(); ++it)
        if (it->fingerId == fingerId && !it->endRequested) return &*it;
    return nullptr;
}

void Input::BeginTouch(int fingerId, Vector2 position) {
    if (!Finite(position)) {
        Log::Error("Touch {} began at a position that is not a number; ignored", fingerId);
        return;
    }
    if (TouchRecord* live = LiveTouch(fingerId)) {
        Log::Warning("Touch {} began again while already down; taken as a move", fingerId);
        live->position = position;
        return;
    }
    TouchRecord r;
    r.fingerId = fingerId;
    // framePosition starts equal to position, so later deltas count from the landing point and not
    // from zero.
    r.position = r.framePosition = r.startPosition = position;
    records_.push_back(r);
}

void Input::MoveTouch(int fingerId, Vector2 position) {
    if (!Finite(position)) {
        Log::Error("Touch {} moved to a position that is not a number; ignored", fingerId);
        return;
    }
    TouchRecord* live = LiveTouch(fingerId);
    if (!live) {
        Log::Warning("Touch {} moved but is not down; ignored", fingerId);
        return;
    }
    live->position = position;
}

void Input::FinishTouch(int fingerId, bool cancel) {
    TouchRecord* live = LiveTouch(fingerId);
    if (!live) {
        Log::Warning("Touch {} {} but is not down (ended twice?); ignored", fingerId,
                     cancel ? "was canceled" : "ended");
        return;
    }
    // The record stays until AdvanceFrame has shown the end, but LiveTouch no longer finds it, so
    // the same finger id may begin again at once.
    live->endRequested = true;
    live->canceled = cancel;
}

void Input::EndTouch(int fingerId) {
    FinishTouch(fingerId, false);
}
void Input::CancelTouch(int fingerId) {
    FinishTouch(fingerId, true);
}

Touch Input::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount()) {
        Log::Error("GetTouch({}) with {} touches down", index, TouchCount());
        return {};
    }
    return touches_[static_cast<size_t>(index)];
}

// The pointer leads into this frame's list and is invalid once AdvanceFrame rebuilds it.
const Touch* Input::FindTouch(int fingerId) const {
    for (const Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

// ---- keys and mouse ----

bool Input::KnownKey(std::string_view key, std::string& normalized) const {
    normalized.clear();
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes of non-ASCII text can be where char is signed.
    for (char c : key) normalized.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (normalized.size() == 1 && std::isalnum(static_cast<unsigned char>(normalized[0]))) return true;
    for (const char* k : kNamedKeys)
        if (normalized == k) return true;
    ErrorOnce(fmt::format("Unknown key name '{}'", key));
    return false;
}

void Input::Press(ButtonRecord& b) {
    // A held key repeating, or a third change between two frames, adds nothing a frame could show.
    if (EventuallyDown(b) || b.pendingDown) return;
    b.pendingDown = true;
}

void Input::Release(ButtonRecord& b) {
    if (!EventuallyDown(b) || b.pendingUp) return;
    b.pendingUp = true;
}

// The state once the pending changes have played out. A held button can only go up first and then
// down again; a button that is up can only go down first and then up. So with both flags set, a
// held button ends down and an unheld one ends up.
bool Input::EventuallyDown(const ButtonRecord& b) {
    return b.held ? !b.pendingUp || b.pendingDown : b.pendingDown && !b.pendingUp;
}

void Input::KeyDown(std::string_view key) {
    std::string k;
    if (KnownKey(key, k)) Press(keys_[k]);
}

void Input::KeyUp(std::string_view key) {
    std::string k;
    if (KnownKey(key, k)) Release(keys_[k]);
}

const Input::ButtonRecord* Input::Key(std::string_view key) const {
    std::string k;
    if (!KnownKey(key, k)) return nullptr;
    auto it = keys_.find(k);
    // A valid key that was never fed has no entry; the getters read that null as not held, not
    // down and not up.
    return it == keys_.end() ? nullptr : &it->second;
}

bool Input::GetKey(std::string_view key) const {
    const ButtonRecord* b = Key(key);
    return b && b->held;
}
bool Input::GetKeyDown(std::string_view key) const {
    const ButtonRecord* b = Key(key);
    return b && b->down;
}
bool Input::AnyKeyDown() const {
    // Only keys are looked at; mouse buttons do not count.
    for (const auto& [name, key] : keys_)
        if (key.down) return true;
    return false;
}
bool Input::GetKeyUp(std::string_view key) const {
    const ButtonRecord* b = Key(key);
    return b && b->up;
}

void Input::SetMousePosition(Vector2 position) {
    if (!Finite(position)) {
        Log::Error("Mouse position that is not a number ignored");
        return;
    }
    mousePosition_ = position;
    // The first position is where the mouse is, not a movement from the corner.
    if (!mouseKnown_) mouseFramePosition_ = position;
    mouseKnown_ = true;
}

bool Input::ValidButton(int button) const {
    if (button >= 0 && button < 3) return true;
    ErrorOnce(fmt::format("Unknown mouse button {}", button));
    return false;
}

void Input::MouseButtonDown(int button) {
    if (ValidButton(button)) Press(mouseButtons_[button]);
}

void Input::MouseButtonUp(int button) {
    if (ValidButton(button)) Release(mouseButtons_[button]);
}

bool Input::GetMouseButton(int button) const {
    return ValidButton(button) && mouseButtons_[button].held;
}
bool Input::GetMouseButtonDown(int button) const {
    return ValidButton(button) && mouseButtons_[button].down;
}
bool Input::GetMouseButtonUp(int button) const {
    return ValidButton(button) && mouseButtons_[button].up;
}

void Input::TypeText(std::string_view text) {
    pendingText_.append(text);
}

// ---- axes ----

namespace {
bool KnownAxis(std::string_view axis) {
    return axis == "Horizontal" || axis == "Vertical" || axis == "Mouse X" || axis == "Mouse Y";
}
}  // namespace

void Input::AddAxisInput(std::string_view axis, float value) {
    if (!KnownAxis(axis)) {
        ErrorOnce(fmt::format("Unknown input axis '{}'", axis));
        return;
    }
    if (!std::isfinite(value)) {
        ErrorOnce(fmt::format("Input for axis '{}' that is not a number ignored", axis));
        return;
    }
    // Several contributions to one axis in a frame add up, and AdvanceFrame clears the sum.
    axisInput_[std::string(axis)] += value;
}

float Input::GetAxis(std::string_view axis) const {
    if (!KnownAxis(axis)) {
        ErrorOnce(fmt::format("Unknown input axis '{}'", axis));
        return 0;
    }
    auto held = [this](std::string_view k) {
        auto it = keys_.find(std::string(k));
        return it != keys_.end() && it->second.held;
    };
    auto added = [this](std::string_view a) {
        auto it = axisInput_.find(std::string(a));
        return it == axisInput_.end() ? 0.0f : it->second;
    };
    auto keyAxis = [&](std::string_view plus1, std::string_view plus2, std::string_view minus1,
                       std::string_view minus2) {
        // Two keys for the same direction count once, and opposite directions cancel: "d" with
        // "right" gives 1, "d" with "a" gives 0.
        float v = 0;
        if (held(plus1) || held(plus2)) v += 1;
        if (held(minus1) || held(minus2)) v -= 1;
        return v;
    };
    // The clamp comes after the sum: "d" held with 0.5 from the stick makes 1.5 and reads 1, while
    // -0.4 from the stick reads 0.6. The mouse axes below are not clamped.
    if (axis == "Horizontal") return mathf::Clamp(keyAxis("d", "right", "a", "left") + added(axis), -1, 1);
    if (axis == "Vertical") return mathf::Clamp(keyAxis("w", "up", "s", "down") + added(axis), -1, 1);
    if (axis == "Mouse X") return mouseDelta_.x * mouseAxisScale + added(axis);
    return mouseDelta_.y * mouseAxisScale + added(axis);
}

// ---- frame ----

void Input::Advance(ButtonRecord& b) {
    const bool wasHeld = b.held;
    b.down = b.up = false;
    // One edge per call, chosen by the state at the start. A press and release fed between two
    // frames sets both flags on an unheld button: the first call gives held and down, the second
    // gives up.
    if (wasHeld && b.pendingUp) {
        b.held = false;
        b.up = true;
        b.pendingUp = false;
    } else if (!wasHeld && b.pendingDown) {
        b.held = true;
        b.down = true;
        b.pendingDown = false;
    }
}

void Input::AdvanceFrame() {
    Engine* engine = Engine::Current();
    // Without an engine there is no frame count, so every call counts as a new frame.
    const uint64_t frame = engine ? engine->time.frameCount : advancedFrame_ + 1;
    // The first call must pass even at frame 0, which equals the initial advancedFrame_;
    // advancedOnce_ tells the two apart.
    if (advancedOnce_ && frame == advancedFrame_) return;
    advancedOnce_ = true;
    advancedFrame_ = frame;

    // An end shown in the previous frame is removed before the list is rebuilt, which also frees
    // the finger id for a waiting touch.
    std::erase_if(records_, [](const TouchRecord& r) { return r.reportedEnd; });
    touches_.clear();
    for (TouchRecord& r : records_) {
        // A finger that lifted and came down again between two frames: the new touch waits
        // until the old one has shown its end.
        if (FindTouch(r.fingerId)) continue;
        Touch t;
        t.fingerId = r.fingerId;
        t.position = r.position;
        t.startPosition = r.startPosition;
        // Began comes before any requested end. Two quick taps of one finger between frames show
        // as Began, Ended, then Began again for the second. A Began touch has zero delta even if
        // it already moved; startPosition keeps the landing point.
        if (!r.reportedBegan) {
            r.reportedBegan = true;
            t.phase = TouchPhase::Began;
        } else if (r.endRequested) {
            r.reportedEnd = true;
            t.phase = r.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            t.deltaPosition = r.position - r.framePosition;
        } else {
            t.deltaPosition = r.position - r.framePosition;
            t.phase = t.deltaPosition == Vector2{} ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        r.framePosition = r.position;
        touches_.push_back(t);
    }

    for (auto& [name, b] : keys_) Advance(b);
    for (ButtonRecord& b : mouseButtons_) Advance(b);
    // The delta must be taken before the frame position is overwritten on the next line.
    mouseDelta_ = mousePosition_ - mouseFramePosition_;
    mouseFramePosition_ = mousePosition_;
    inputString_ = std::move(pendingText_);
    // A moved-from string has unspecified contents, so it is cleared before new text is appended.
    pendingText_.clear();
    axisInput_.clear();
}

void Input::ReleaseAll() {
    // Nothing is erased here: the touches are canceled through the normal path, so later frames
    // still report Canceled. One that has not been shown yet is Began first, and one already
    // ending keeps its own ending.
    for (TouchRecord& r : records_)
        if (!r.endRequested) {
            r.endRequested = true;
            r.canceled = true;
        }
    for (auto& [name, b] : keys_) Release(b);
    for (ButtonRecord& b : mouseButtons_) Release(b);
}

}  // namespace platform
