#pragma once
// The interface's engine side: where every element lies on screen, what a touch lands on,
// which control a finger holds, and lookup of elements by name for scripts and state dumps.
//
// Touch routing (each frame, right after Input has advanced):
//   - a touch that begins lands on the topmost element under it that takes touches; the
//     control it presses is that element or its nearest ancestor that is a control, so a
//     label on a button presses the button and an image drawn over a button shields it;
//   - a button, toggle or input field acts when the same finger lifts over the same control
//     (a click); lifting elsewhere, a canceled touch, or a drag that turns into scrolling does
//     nothing;
//   - a slider takes the value under the finger from the first touch on; a scroll view starts
//     following the finger once it has moved dragThresholdPixels;
//   - the stick, the look area and touch buttons are held by the finger that began on them and
//     are let go when it lifts, or when the control or its canvas stops taking touches.
// The mouse is not routed here: front-ends that want to click with it feed it as a touch.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Image.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Text.h"
#include "platform/UiRect.h"

namespace platform {

class Canvas;
class GameObject;
class Input;
class InputField;
struct Touch;

enum class UiKind {
    Rect,
    Image,
    Text,
    Button,
    Toggle,
    Slider,
    InputField,
    ScrollRect,
    Joystick,
    LookArea,
    TouchButton
};
const char* UiKindName(UiKind kind);

// One drawn element, as a renderer or a state dump sees it.
struct UiElementInfo {
    GameObject* object = nullptr;
    std::string name;
    std::string path;  // from the canvas object down, "HUD/ShopPanel/BuyButton"
    UiKind kind = UiKind::Rect;
    ScreenRect rect;
    ScreenRect clip;  // valid when clipped
    bool clipped = false;
    UiTurn turn;  // the rectangle is drawn turned by this
    int canvasSortOrder = 0;
    int depth = 0;               // 0 for the canvas object
    bool raycastTarget = false;  // a touch here would land on it

    bool hasImage = false;
    std::string sprite;
    Color color;  // the image colour, tinted by its button's state
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fill = 1;

    bool hasText = false;
    std::string text;
    Color textColor;
    int fontSize = 0;
    TextAlignment alignment = TextAlignment::MiddleCenter;

    bool interactable = false;  // a control that would act on a tap or drag now
    std::string shortcut;       // a button's key
    bool pressed = false;       // a finger holds it
    bool hasValue = false;
    float value = 0;    // slider value, toggle 1/0, scroll view vertical (else horizontal) position
    std::string label;  // the words on a control: a button's or toggle's label, a field's text
};

class UiSystem : public EngineSystem {
public:
    // The UI of the running engine, or null.
    static UiSystem* Current();

    // Screen size in pixels; unusable sizes are refused with an error.
    void SetScreenSize(Vector2 pixels);
    Vector2 ScreenSize() const { return screenSize_; }
    float ScaleFactor(const Canvas& canvas) const;
    float dragThresholdPixels = 10;

    // Geometry.
    Canvas* CanvasOf(const GameObject& element) const;
    std::optional<UiFrame> FrameOf(const GameObject& element) const;

    // Elements under a screen point that take touches, topmost first: higher canvas sort
    // order first, then later siblings and children before what they cover. Nothing drawn
    // below an open modal panel is among them.
    std::vector<GameObject*> RaycastAll(Vector2 screenPoint) const;
    // The topmost shown modal panel (see ModalPanel), or null: while there is one, the player
    // is held by it.
    GameObject* OpenModal() const;
    // The element is drawn below the open modal panel, so it takes no touches and no presses.
    bool BehindModal(const GameObject& element) const;
    bool IsPointerOverElement(Vector2 screenPoint) const;
    // Some element named other than excludingName is under the point.
    bool IsPointerOverElement(Vector2 screenPoint, std::string_view excludingName) const;

    // The active element with this name (or "Parent/Child" path) on any canvas, hidden
    // canvases included; the topmost canvas wins, then the first in hierarchy order.
    GameObject* FindElement(std::string_view nameOrPath) const;
    // Everything drawn now, back to front.
    std::vector<UiElementInfo> VisibleElements() const;

    // What a player sees of a control without touching it: the element is drawn now (active,
    // its canvas shown), and a press of it would act (also not behind an open modal panel).
    bool IsShown(std::string_view nameOrPath) const;
    bool CanPress(std::string_view nameOrPath) const;

    // Script actions, as a player's tap would do them. Each logs an error and returns false
    // for an unknown, inactive, hidden or non-interactable element, or one without the control.
    // Press clicks a button, flips a toggle, taps a touch button or focuses an input field.
    bool Press(std::string_view name);
    // A finger resting on a button, as a held control reads it (Button::IsHeld), and lifted
    // again. Holding refuses what Press refuses; letting go always works, whatever became of
    // the button meanwhile.
    bool Hold(std::string_view name);
    void Release(std::string_view name);
    bool SetSliderValue(std::string_view name, float value);
    // Types the whole text into the field and ends the edit (both its events fire).
    bool SetInputText(std::string_view name, std::string_view text);

    InputField* FocusedInputField() const { return focused_.Get(); }

    void BeginFrame() override;
    // Presses every drawn, pressable button whose shortcut key went down this frame.
    void PressShortcuts(const Input& input);

private:
    struct Node {
        GameObject* object;
        Canvas* canvas;
        UiFrame frame;
        int depth;
    };
    struct Pointer {
        Ref<GameObject> press;
        Ref<GameObject> drag;
        Vector2 pressPosition;
        bool eligibleForClick = true;
        bool dragging = false;
    };
    std::vector<Canvas*> Canvases(bool shownOnly) const;
    std::vector<Node> Nodes() const;
    // Index in the node list of the topmost shown modal panel; 0 when none is shown.
    static size_t ModalIndex(const std::vector<Node>& nodes);
    void Visit(GameObject& object, Canvas& canvas, const UiFrame& frame, int depth,
               const std::unordered_set<const GameObject*>& waiting, std::vector<Node>& out) const;
    GameObject* FindIn(std::string_view nameOrPath, bool includeInactive) const;
    GameObject* Resolve(std::string_view name, const char* action) const;
    static bool IsRaycastTarget(const GameObject& object);
    static bool IsPressHandler(const GameObject& object);
    static bool IsDragHandler(const GameObject& object);
    GameObject* Handler(GameObject* top, bool press) const;
    void Route(Input& input);
    void PointerDown(const Touch& touch);
    void PointerMove(const Touch& touch);
    void PointerUp(const Touch& touch, bool ended);
    void ReleaseControl(int fingerId, Pointer& p);
    void ReleaseUnusable();
    void FocusField(InputField* field);

    Vector2 screenSize_{1920, 1080};
    std::map<int, Pointer> pointers_;
    Ref<InputField> focused_;
};

}  // namespace platform
