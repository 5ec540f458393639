/*
 * Builds the list of shown elements from the scene whenever it is asked, and uses it for
 * enumeration, hit tests and modal checks, so no layout is kept between calls. Nodes lists
 * elements back to front, RaycastAll reads that list from the front, and Handler climbs from the
 * top hit to the control that answers. BeginFrame advances the input, then Route steers one record
 * per finger in pointers_ through down, move and up. Press, Hold and the setters find a control by
 * name and pass through Resolve before acting.
 */
#include "platform/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/HintPlace.h"
#include "platform/Input.h"
#include "platform/InputField.h"
#include "platform/Joystick.h"
#include "platform/Log.h"
#include "platform/LookArea.h"
#include "platform/ModalPanel.h"
#include "platform/ScrollRect.h"
#include "platform/Slider.h"
#include "platform/Toggle.h"
#include "platform/TouchButton.h"

namespace platform {

namespace {

bool Finite(Vector2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Looks past the first component of the type, so a disabled one does not hide an enabled one
// behind it. Whether the object itself is active is not asked here; callers that care must check
// it.
template <typename T>
T* Enabled(const GameObject& o) {
    for (T* c : o.GetComponents<T>())
        if (c->enabled()) return c;
    return nullptr;
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Counts the canvases above this one: 0 for an outermost canvas, 2 for one inside two others.
// Canvases uses it to break ties in sort order.
int CanvasNesting(const Canvas& c) {
    int n = 0;
    for (const GameObject* o = c.gameObject().Parent(); o; o = o->Parent())
        if (o->GetComponent<Canvas>()) ++n;
    return n;
}

}  // namespace

const char* UiKindName(UiKind kind) {
    switch (kind) {
        case UiKind::Rect:
            return "Rect";
        case UiKind::Image:
            return "Image";
        case UiKind::Text:
            return "Text";
        case UiKind::Button:
            return "Button";
        case UiKind::Toggle:
            return "Toggle";
        case UiKind::Slider:
            return "Slider";
        case UiKind::InputField:
            return "InputField";
        case UiKind::ScrollRect:
            return "ScrollRect";
        case UiKind::Joystick:
            return "Joystick";
        case UiKind::LookArea:
            return "LookArea";
        case UiKind::TouchButton:
            return "TouchButton";
    }
    // The switch has no default, so a compiler can warn when a new kind is left out. This line
    // answers for a value outside the enumerators.
    return "Rect";
}

UiSystem* UiSystem::Current() {
    return Engine::CurrentSystem<UiSystem>();
}

void UiSystem::SetScreenSize(Vector2 pixels) {
    // NaN compares false with everything and would slip past the two size tests, so finiteness is
    // tested first. Frames are worked out on demand, so an accepted size shows in the next query.
    if (!Finite(pixels) || pixels.x <= 0 || pixels.y <= 0) {
        Log::Error("Screen size {}x{} refused; keeping {}x{}", pixels.x, pixels.y, screenSize_.x,
                   screenSize_.y);
        return;
    }
    screenSize_ = pixels;
}

float UiSystem::ScaleFactor(const Canvas& canvas) const {
    return canvas.ScaleFactorFor(screenSize_);
}

// ---- geometry ----

Canvas* UiSystem::CanvasOf(const GameObject& element) const {
    return element.GetComponentInParent<Canvas>();
}

std::optional<UiFrame> UiSystem::FrameOf(const GameObject& element) const {
    std::vector<const GameObject*> chain;
    const Canvas* canvas = nullptr;
    for (const GameObject* o = &element; o; o = o->Parent()) {
        // The nearest canvas ends the climb, so an element under a nested canvas is laid out from
        // the whole screen, not from the outer canvas's elements. An element that is itself a
        // canvas leaves the chain empty and gets the screen frame.
        if ((canvas = o->GetComponent<Canvas>())) break;
        chain.push_back(o);
    }
    if (!canvas) return std::nullopt;
    UiFrame frame = UiRect::CanvasFrame(screenSize_, ScaleFactor(*canvas));
    const GameObject* parent = &canvas->gameObject();
    // The chain was gathered from the element upwards, but a frame needs its parent's frame first,
    // so it is read in reverse. The parent is tracked alongside because the clipping flag belongs
    // to it, not to the child. Visit must derive frames the same way, or hits and queries would
    // disagree.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const UiRect* pr = parent->GetComponent<UiRect>();
        frame = UiRect::ChildFrame(frame, pr && pr->clipChildren, **it);
        parent = *it;
    }
    return frame;
}

std::vector<Canvas*> UiSystem::Canvases(bool shownOnly) const {
    Engine* engine = Engine::Current();
    if (!engine) return {};
    // The engine's index by type keeps this search cheap, in the scene's order.
    std::vector<Canvas*> all = engine->FindObjectsOfType<Canvas>();
    if (shownOnly) std::erase_if(all, [](Canvas* c) { return !c->IsShown(); });
    // Back to front: sort order, then nested canvases over their outer one, then scene order.
    std::stable_sort(all.begin(), all.end(), [](Canvas* a, Canvas* b) {
        // Sort order outranks nesting: a nested canvas of order 0 inside one of order 5 lies
        // behind it. Nesting decides between equal orders, and the stable sort keeps scene order
        // for the rest.
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return CanvasNesting(*a) < CanvasNesting(*b);
    });
    return all;
}

void UiSystem::Visit(GameObject& object, Canvas& canvas, const UiFrame& frame, int depth,
                     const std::unordered_set<const GameObject*>& waiting, std::vector<Node>& out) const {
    // A parent is stored before its children and siblings in order, which makes the list run back
    // to front: A with children B and D, and C under B, gives A, B, C, D. Hit tests and the modal
    // shield rely on this order.
    out.push_back({&object, &canvas, frame, depth});
    const UiRect* r = object.GetComponent<UiRect>();
    const bool clips = r && r->clipChildren;
    // Skipping a child skips everything below it too. A nested canvas loses nothing by that, as
    // Nodes visits it separately with a fresh screen frame and depth 0.
    for (GameObject* child : object.Children()) {
        if (child->IsDestroyed() || !child->ActiveInHierarchy()) continue;
        if (child->GetComponent<Canvas>()) continue;  // drawn as a canvas of its own
        if (waiting.count(child)) continue;           // a hint waiting for its place
        Visit(*child, canvas, UiRect::ChildFrame(frame, clips, *child), depth + 1, waiting, out);
    }
}

std::vector<UiSystem::Node> UiSystem::Nodes() const {
    std::vector<Node> out;
    const Engine* engine = Engine::Current();
    const std::unordered_set<const GameObject*> waiting =
        engine ? HintPlace::Waiting(*engine) : std::unordered_set<const GameObject*>{};
    // Without an engine Canvases gives an empty list, so the result is empty as well.
    for (Canvas* c : Canvases(true))
        Visit(c->gameObject(), *c, UiRect::CanvasFrame(screenSize_, ScaleFactor(*c)), 0, waiting, out);
    return out;
}

// ---- hit tests ----

bool UiSystem::IsRaycastTarget(const GameObject& o) {
    bool hasGraphic = false;
    for (Image* i : o.GetComponents<Image>()) {
        // Set for a disabled graphic too, so a control whose picture is switched off does not fall
        // back to taking touches by its area.
        hasGraphic = true;
        if (i->enabled() && i->raycastTarget) return true;
    }
    for (Text* t : o.GetComponents<Text>()) {
        hasGraphic = true;
        if (t->enabled() && t->raycastTarget) return true;
    }
    // Drawn elements take touches by their graphics; a bare control takes them by its area.
    if (hasGraphic) return false;
    return IsPressHandler(o) || IsDragHandler(o);
}

bool UiSystem::IsPressHandler(const GameObject& o) {
    return Enabled<Joystick>(o) || Enabled<LookArea>(o) || Enabled<TouchButton>(o) || Enabled<Slider>(o) ||
           Enabled<Toggle>(o) || Enabled<InputField>(o) || Enabled<Button>(o);
}

bool UiSystem::IsDragHandler(const GameObject& o) {
    return Enabled<ScrollRect>(o) || Enabled<Slider>(o);
}

GameObject* UiSystem::Handler(GameObject* top, bool press) const {
    if (!top) return nullptr;
    const Canvas* canvas = CanvasOf(*top);
    // The object is tested before the canvas check ends the climb, so a control on the canvas's
    // own object can answer. Interactability is not asked: a greyed button still claims the touch
    // instead of passing it to a control further up.
    for (GameObject* o = top; o; o = o->Parent()) {
        if (press ? IsPressHandler(*o) : IsDragHandler(*o)) return o;
        if (canvas && o == &canvas->gameObject()) break;
    }
    return nullptr;
}

// Searches from the end, so the frontmost modal panel wins. With one at index 6, nodes 0 to 5 are
// shielded, while the panel and whatever is drawn after it stay reachable. The answer 0 means
// either no modal or a modal that comes first; both shield nothing, but a caller that needs the
// panel must tell them apart.
size_t UiSystem::ModalIndex(const std::vector<Node>& nodes) {
    for (size_t i = nodes.size(); i-- > 0;)
        if (Enabled<ModalPanel>(*nodes[i].object)) return i;
    return 0;
}

GameObject* UiSystem::OpenModal() const {
    // Leaves early so that no node list is built while no modal panel is shown.
    if (!ModalPanel::AnyShown()) return nullptr;
    std::vector<Node> nodes = Nodes();
    const size_t modal = ModalIndex(nodes);
    // Index 0 is ambiguous and the list may be empty, so the node is checked again for a modal
    // panel before it is returned.
    return modal < nodes.size() && Enabled<ModalPanel>(*nodes[modal].object) ? nodes[modal].object : nullptr;
}

bool UiSystem::BehindModal(const GameObject& element) const {
    if (!ModalPanel::AnyShown()) return false;
    std::vector<Node> nodes = Nodes();
    const size_t modal = ModalIndex(nodes);
    // An element absent from the list, such as one on a hidden canvas, gives false. Callers
    // therefore test visibility separately.
    for (size_t i = 0; i < modal; ++i)
        if (nodes[i].object == &element) return true;
    return false;
}

std::vector<GameObject*> UiSystem::RaycastAll(Vector2 screenPoint) const {
    if (!Finite(screenPoint)) {
        Log::Error("UI hit test at a point that is not a number; nothing is there");
        return {};
    }
    std::vector<Node> nodes = Nodes();
    // The nodes run back to front, so an open modal panel shields everything before it.
    const size_t modal = ModalIndex(nodes);
    std::vector<GameObject*> hits;
    // The index is lowered after the comparison, so the loop runs from the last node down to the
    // modal one inclusive. Hits thus come out front first, and callers take the first as the
    // topmost.
    for (size_t i = nodes.size(); i-- > modal;) {
        const Node& n = nodes[i];
        if (n.canvas->raycasterEnabled && n.frame.Contains(screenPoint) && IsRaycastTarget(*n.object))
            hits.push_back(n.object);
    }
    return hits;
}

bool UiSystem::IsPointerOverElement(Vector2 screenPoint) const {
    return !RaycastAll(screenPoint).empty();
}

bool UiSystem::IsPointerOverElement(Vector2 screenPoint, std::string_view excludingName) const {
    for (GameObject* o : RaycastAll(screenPoint))
        if (o->name != excludingName) return true;
    return false;
}

// ---- lookup ----

GameObject* UiSystem::FindIn(std::string_view nameOrPath, bool includeInactive) const {
    Engine* engine = Engine::Current();
    if (!engine || nameOrPath.empty()) return nullptr;
    const size_t slash = nameOrPath.find('/');
    // "Panel/Row/Icon" splits into head "Panel" and rest "Row/Icon". A name without a slash is all
    // head, and "Panel/" leaves an empty rest, so it finds the same object as "Panel".
    const std::string_view head = nameOrPath.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);

    // Hidden canvases are searched as well, so a found element is not yet a shown one. Callers ask
    // its canvas, and Resolve can then say which canvas is hidden.
    std::vector<Canvas*> canvases =
        includeInactive ? engine->FindObjectsOfType<Canvas>(true) : Canvases(false);
    if (!includeInactive) std::reverse(canvases.begin(), canvases.end());  // topmost first
    // A canvas under another is searched on its own turn: the walk stops at every canvas's
    // object, found in this sorted list rather than by asking each child for its components.
    std::vector<const GameObject*> canvasObjects;
    for (const Canvas* c : engine->FindObjectsOfType<Canvas>(true)) canvasObjects.push_back(&c->gameObject());
    // The order by address means nothing in itself; binary_search needs the list sorted.
    std::sort(canvasObjects.begin(), canvasObjects.end());
    auto isCanvas = [&](const GameObject* o) {
        return std::binary_search(canvasObjects.begin(), canvasObjects.end(), o);
    };
    auto usable = [&](const GameObject& o) {
        return !o.IsDestroyed() && (includeInactive || o.ActiveInHierarchy());
    };
    for (Canvas* c : canvases) {
        std::vector<GameObject*> stack{&c->gameObject()};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            // Dropping an unusable object here drops its whole branch, since its children are
            // never pushed.
            if (!usable(*o)) continue;
            if (o->name == head) {
                if (rest.empty()) return o;
                // A matching head whose path leads nowhere does not end the search, as another
                // object of the same name further on may hold the rest.
                if (GameObject* found = o->Find(rest); found && usable(*found)) return found;
            }
            const auto& children = o->Children();
            // The stack hands back the last item first, so children are pushed in reverse to be
            // visited in their own order.
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                if (!isCanvas(*it)) stack.push_back(*it);
        }
    }
    return nullptr;
}

GameObject* UiSystem::FindElement(std::string_view nameOrPath) const {
    return FindIn(nameOrPath, false);
}

GameObject* UiSystem::Resolve(std::string_view name, const char* action) const {
    GameObject* o = FindElement(name);
    if (!o) {
        Engine* engine = Engine::Current();
        // The wider searches run after the lookup has failed and serve to pick the message that
        // tells a script writer what is wrong.
        if (FindIn(name, true))
            Log::Error("{} '{}': the element is not active", action, name);
        else if (engine && engine->Find(name))
            Log::Error("{} '{}': the object is not under a canvas", action, name);
        else
            Log::Error("{} '{}': no UI element has that name", action, name);
        return nullptr;
    }
    // FindIn walks down from canvas objects, so whatever it returns has a canvas and the pointer
    // is not null.
    const Canvas* canvas = CanvasOf(*o);
    if (!canvas->IsShown()) {
        Log::Error("{} '{}': its canvas '{}' is hidden", action, name, canvas->gameObject().name);
        return nullptr;
    }
    if (!canvas->raycasterEnabled) {
        Log::Error("{} '{}': its canvas '{}' takes no touches", action, name, canvas->gameObject().name);
        return nullptr;
    }
    if (BehindModal(*o)) {
        // BehindModal can be true only when a modal panel was found past index 0, so OpenModal has
        // a panel to name here.
        Log::Error("{} '{}': the panel '{}' is open over it", action, name, OpenModal()->name);
        return nullptr;
    }
    return o;
}

// ---- script actions ----

bool UiSystem::IsShown(std::string_view name) const {
    // An element behind a modal panel or scrolled out of its clip still counts as shown.
    const GameObject* o = FindElement(name);
    const Canvas* canvas = o ? CanvasOf(*o) : nullptr;
    return canvas && canvas->IsShown();
}

bool UiSystem::CanPress(std::string_view name) const {
    const GameObject* o = FindElement(name);
    const Canvas* canvas = o ? CanvasOf(*o) : nullptr;
    // These are the conditions Resolve applies, but without logging, so a script can poll until a
    // control is ready. The component order below matches Press, so both judge the same control
    // when an object carries several.
    if (!canvas || !canvas->IsShown() || !canvas->raycasterEnabled || BehindModal(*o)) return false;
    if (const Button* b = Enabled<Button>(*o)) return b->IsInteractable();
    if (const Toggle* t = Enabled<Toggle>(*o)) return t->IsInteractable();
    if (const TouchButton* tb = Enabled<TouchButton>(*o)) return tb->IsInteractable();
    if (const InputField* f = Enabled<InputField>(*o)) return f->IsInteractable();
    return false;
}

bool UiSystem::Hold(std::string_view name) {
    GameObject* o = Resolve(name, "Hold");
    if (!o) return false;
    // A script's finger, as the touch controls number theirs.
    constexpr int kScriptFinger = 9;
    if (Button* b = Enabled<Button>(*o); b && b->IsInteractable()) {
        // The hold is not entered in pointers_, so Route's clean-up of lost fingers does not end
        // it. The script must call Release.
        b->SetHeld(true);
        return true;
    }
    if (TouchButton* tb = Enabled<TouchButton>(*o); tb && tb->IsInteractable() && tb->OnPointerDown(kScriptFinger))
        return true;
    Log::Error("Hold '{}': the element is not a button that can be held now", name);
    return false;
}

void UiSystem::Release(std::string_view name) {
    // Uses plain lookup instead of Resolve, and GetComponent instead of Enabled, so a hold can
    // still be let go after a modal panel opened over the button, its canvas was hidden or the
    // component was disabled.
    GameObject* o = FindElement(name);
    if (!o) return;
    if (Button* b = o->GetComponent<Button>()) b->SetHeld(false);
    if (TouchButton* tb = o->GetComponent<TouchButton>()) tb->Release();
}

bool UiSystem::Press(std::string_view name) {
    GameObject* o = Resolve(name, "Press");
    if (!o) return false;
    auto refuse = [&] {
        Log::Error("Press '{}': the element is not interactable", name);
        return false;
    };
    if (Button* b = Enabled<Button>(*o)) return b->IsInteractable() ? b->Press() : refuse();
    if (Toggle* t = Enabled<Toggle>(*o)) return t->IsInteractable() ? t->Click() : refuse();
    if (TouchButton* tb = Enabled<TouchButton>(*o)) return tb->IsInteractable() ? tb->Tap() : refuse();
    if (InputField* f = Enabled<InputField>(*o)) {
        if (!f->IsInteractable()) return refuse();
        // Pressing a field gives it the focus, which ends the edit of another field first.
        FocusField(f);
        return true;
    }
    Log::Error("Press '{}': the element has nothing to press", name);
    return false;
}

bool UiSystem::SetSliderValue(std::string_view name, float value) {
    GameObject* o = Resolve(name, "SetSliderValue");
    // Resolve has already logged the reason, so a second message is not needed.
    if (!o) return false;
    Slider* s = Enabled<Slider>(*o);
    if (!s) {
        Log::Error("SetSliderValue '{}': the element is not a slider", name);
        return false;
    }
    if (!s->IsInteractable()) {
        Log::Error("SetSliderValue '{}': the slider is not interactable", name);
        return false;
    }
    if (std::isnan(value)) {
        Log::Error("SetSliderValue '{}': value NaN ignored", name);
        return false;
    }
    s->SetValue(value);
    return true;
}

bool UiSystem::SetInputText(std::string_view name, std::string_view text) {
    GameObject* o = Resolve(name, "SetInputText");
    if (!o) return false;
    InputField* f = Enabled<InputField>(*o);
    if (!f) {
        Log::Error("SetInputText '{}': the element is not an input field", name);
        return false;
    }
    if (!f->IsInteractable()) {
        Log::Error("SetInputText '{}': the field is not interactable", name);
        return false;
    }
    // The text goes through the same steps as a user's edit: focus, which closes another field's
    // edit, then the new text, then the end of the edit.
    FocusField(f);
    f->SetText(text);
    f->EndEdit();
    // EndEdit is called on the field directly, so the record of it is cleared here. Left set, it
    // would hold back keyboard shortcuts until Route noticed the lost focus.
    focused_.Reset();
    return true;
}

// Keeps at most one field focused; null just drops the focus.
void UiSystem::FocusField(InputField* field) {
    InputField* current = focused_.Get();
    if (current == field) {
        if (field) field->Focus();
        return;
    }
    if (current) current->EndEdit();
    // Cleared before the new field is asked, so a field that refuses the focus leaves none
    // recorded.
    focused_.Reset();
    if (field && field->Focus()) focused_ = field;
}

// ---- enumeration ----

std::vector<UiElementInfo> UiSystem::VisibleElements() const {
    std::vector<Node> nodes = Nodes();
    // Buttons tint their target graphic, which may sit on another object.
    std::map<const Image*, Color> tints;
    // Done in a pass of its own because a target may come before its button in the list, and its
    // entry would already be written. If two buttons share a target, the later one's tint stays.
    for (const Node& n : nodes)
        if (Button* b = Enabled<Button>(*n.object))
            if (Image* target = b->TargetGraphic()) tints[target] = b->CurrentTint();

    std::vector<UiElementInfo> out;
    out.reserve(nodes.size());
    for (const Node& n : nodes) {
        const GameObject& o = *n.object;
        UiElementInfo info;
        info.object = n.object;
        info.name = o.name;
        for (const GameObject* p = &o; p; p = p->Parent()) {
            // Names are put in front while climbing: "Icon", then "Row/Icon", then
            // "Canvas/Row/Icon". The canvas's name is included and the climb stops there.
            info.path = info.path.empty() ? p->name : p->name + "/" + info.path;
            if (p == &n.canvas->gameObject()) break;
        }
        info.rect = n.frame.rect;
        info.clip = n.frame.clip;
        info.clipped = n.frame.clipped;
        info.turn = n.frame.turn;
        info.canvasSortOrder = n.canvas->sortOrder;
        info.depth = n.depth;
        info.raycastTarget = n.canvas->raycasterEnabled && IsRaycastTarget(o);

        // The blocks from here on are not exclusive: a later match overwrites the kind, while
        // image and text details stay filled in. An object with an Image and a Button is reported
        // as a Button that still has its sprite. The last blocks rank Joystick over LookArea,
        // TouchButton and Slider, the order PointerDown uses, so keep the two in step.
        if (Image* img = Enabled<Image>(o)) {
            info.kind = UiKind::Image;
            info.hasImage = true;
            info.sprite = img->sprite;
            auto tint = tints.find(img);
            // The tint is multiplied in, not substituted: a red of 0.5 under a tint of 0.8 is
            // reported as 0.4. The image's own colour is left untouched.
            info.color = tint == tints.end() ? img->color : Multiply(img->color, tint->second);
            info.imageType = img->type;
            info.fillMethod = img->fillMethod;
            info.fillOrigin = img->fillOrigin;
            info.fillClockwise = img->fillClockwise;
            info.fill = img->FillAmount();
        }
        if (Text* txt = Enabled<Text>(o)) {
            if (!info.hasImage) info.kind = UiKind::Text;
            info.hasText = true;
            info.text = txt->text;
            info.textColor = txt->color;
            info.fontSize = txt->fontSize;
            info.alignment = txt->alignment;
        }
        auto childLabel = [&] {
            const Text* t = o.GetComponentInChildren<Text>();
            return t ? t->text : std::string();
        };
        if (Button* b = Enabled<Button>(o)) {
            info.kind = UiKind::Button;
            info.interactable = b->IsInteractable();
            info.pressed = b->IsHeld();
            info.shortcut = b->shortcut;
            info.label = childLabel();
        }
        if (ScrollRect* s = Enabled<ScrollRect>(o)) {
            info.kind = UiKind::ScrollRect;
            info.interactable = s->IsActiveAndEnabled();
            info.hasValue = true;
            // One number is reported, so a list that scrolls both ways gives its vertical
            // position.
            info.value = s->vertical ? s->NormalizedPosition().y : s->NormalizedPosition().x;
        }
        if (InputField* f = Enabled<InputField>(o)) {
            info.kind = UiKind::InputField;
            info.interactable = f->IsInteractable();
            info.pressed = f->IsFocused();
            info.label = f->GetText();
        }
        if (Toggle* t = Enabled<Toggle>(o)) {
            info.kind = UiKind::Toggle;
            info.interactable = t->IsInteractable();
            info.hasValue = true;
            info.value = t->IsOn() ? 1.0f : 0.0f;
            info.label = childLabel();
        }
        if (Slider* s = Enabled<Slider>(o)) {
            info.kind = UiKind::Slider;
            info.interactable = s->IsInteractable();
            info.hasValue = true;
            info.value = s->Value();
        }
        if (TouchButton* tb = Enabled<TouchButton>(o)) {
            info.kind = UiKind::TouchButton;
            info.interactable = tb->IsInteractable();
            info.pressed = tb->IsHeld();
        }
        if (LookArea* l = Enabled<LookArea>(o)) {
            info.kind = UiKind::LookArea;
            info.interactable = l->IsInteractable();
            info.pressed = l->IsHeld();
        }
        if (Joystick* j = Enabled<Joystick>(o)) {
            info.kind = UiKind::Joystick;
            info.interactable = j->IsInteractable();
            info.pressed = j->IsHeld();
        }
        // A control on a canvas that takes no touches cannot act now.
        if (!n.canvas->raycasterEnabled) info.interactable = false;
        out.push_back(std::move(info));
    }
    return out;
}

// ---- pointer routing ----

void UiSystem::BeginFrame() {
    Input* input = Input::Current();
    if (!input) return;
    // The order matters: touches must be this frame's before they are routed, and routing must
    // settle which field has the focus before shortcuts are considered.
    input->AdvanceFrame();
    Route(*input);
    PressShortcuts(*input);
}

void UiSystem::PressShortcuts(const Input& input) {
    // While a field is being edited, keys are text and must not also press buttons.
    if (focused_ || !input.AnyKeyDown()) return;
    Engine* engine = Engine::Current();
    if (!engine) return;
    for (Button* button : engine->FindObjectsOfType<Button>()) {
        if (button->shortcut.empty() || !button->IsInteractable() || !input.GetKeyDown(button->shortcut)) continue;
        const GameObject& o = button->gameObject();
        const Canvas* canvas = CanvasOf(o);
        // The checks run just before each press, so when two buttons share a key, the second is
        // skipped if the first one's action hid or covered it.
        if (canvas && canvas->IsShown() && canvas->raycasterEnabled && !BehindModal(o)) button->Press();
    }
}

void UiSystem::Route(Input& input) {
    for (const Touch& t : input.Touches()) {
        switch (t.phase) {
            case TouchPhase::Began:
                PointerDown(t);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                PointerMove(t);
                break;
            case TouchPhase::Ended:
                // The last movement is applied before the release, so a slider ends where the
                // finger lifted.
                PointerMove(t);
                PointerUp(t, true);
                break;
            case TouchPhase::Canceled:
                // A cancelled touch lets go of its control but never counts as a click.
                PointerUp(t, false);
                break;
        }
    }
    // A finger the input no longer reports lets go of what it held.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        if (!input.FindTouch(it->first)) {
            ReleaseControl(it->first, it->second);
            it = pointers_.erase(it);
        } else {
            ++it;
        }
    }
    // Runs before the axes are fed below, so a joystick whose panel closed this frame no longer
    // steers.
    ReleaseUnusable();

    if (InputField* f = focused_.Get()) {
        // A field may have ended its own edit or been switched off since the last frame; the
        // record is dropped and the typed text is not delivered.
        if (!f->IsFocused() || !f->IsInteractable())
            focused_.Reset();
        else if (!input.InputString().empty())
            f->Type(input.InputString());
    }

    for (auto& [finger, p] : pointers_) {
        GameObject* o = p.press.Get();
        if (!o) continue;
        // The axes are fed on each frame the finger stays down, even when it rests, so a tilted
        // stick keeps steering. The finger test leaves out a control that has since been released
        // or taken by another finger.
        if (Joystick* j = Enabled<Joystick>(*o); j && j->FingerId() == finger) {
            input.AddAxisInput(j->horizontalAxis, j->Value().x);
            input.AddAxisInput(j->verticalAxis, j->Value().y);
        } else if (LookArea* l = Enabled<LookArea>(*o); l && l->FingerId() == finger) {
            Vector2 d = l->Delta();
            if (d.x != 0) input.AddAxisInput(l->horizontalAxis, d.x);
            if (d.y != 0) input.AddAxisInput(l->verticalAxis, d.y);
        }
    }
}

void UiSystem::PointerDown(const Touch& touch) {
    // A finger number can start again without its end having been seen. The old control is
    // released first, or it would stay held once the record is replaced.
    if (auto stale = pointers_.find(touch.fingerId); stale != pointers_.end()) {
        ReleaseControl(touch.fingerId, stale->second);
        pointers_.erase(stale);
    }
    std::vector<GameObject*> hits = RaycastAll(touch.position);
    GameObject* top = hits.empty() ? nullptr : hits.front();
    GameObject* press = Handler(top, true);
    // The two searches can give different objects: for a button in a scrolling list, press is the
    // button and drag the list. PointerMove later decides which of them the gesture was meant for.
    GameObject* drag = Handler(top, false);

    // A tap anywhere but on the field being edited ends the edit.
    if (InputField* f = focused_.Get(); f && (!press || Enabled<InputField>(*press) != f))
        FocusField(nullptr);

    Pointer p;
    p.pressPosition = touch.position;
    p.drag = drag;
    if (press) {
        std::optional<UiFrame> frame = FrameOf(*press);
        if (Joystick* j = Enabled<Joystick>(*press)) {
            // A control that refuses the finger, for instance because another one holds it, leaves
            // press empty. This touch then neither drives it nor clicks, though it can still drag
            // a list around it.
            if (frame && j->OnPointerDown(touch.fingerId, touch.position, *frame)) p.press = press;
        } else if (LookArea* l = Enabled<LookArea>(*press)) {
            if (l->OnPointerDown(touch.fingerId)) p.press = press;
        } else if (TouchButton* tb = Enabled<TouchButton>(*press)) {
            if (tb->OnPointerDown(touch.fingerId)) p.press = press;
        } else if (Slider* s = Enabled<Slider>(*press)) {
            if (frame) s->OnPointerDown(touch.position, frame->rect);
            p.press = press;
        } else {
            // The button only looks held for now; its click waits for PointerUp.
            if (Button* b = Enabled<Button>(*press); b && b->IsInteractable()) b->SetHeld(true);
            p.press = press;
        }
    }
    pointers_[touch.fingerId] = p;
}

void UiSystem::PointerMove(const Touch& touch) {
    auto it = pointers_.find(touch.fingerId);
    // A finger without a record, whose start was not seen, is ignored.
    if (it == pointers_.end()) return;
    Pointer& p = it->second;
    GameObject* press = p.press.Get();
    if (press) {
        if (Joystick* j = Enabled<Joystick>(*press); j && j->FingerId() == touch.fingerId) {
            if (auto frame = FrameOf(*press)) j->OnDrag(touch.position, *frame);
        } else if (LookArea* l = Enabled<LookArea>(*press); l && l->FingerId() == touch.fingerId) {
            const Canvas* c = CanvasOf(*press);
            const Input* input = Input::Current();
            const float look = input ? input->LookScale(touch.fingerId) : 1.0f;
            l->OnDrag(touch.deltaPosition * look, c ? ScaleFactor(*c) : 1);
        } else if (Slider* s = Enabled<Slider>(*press); s && touch.deltaPosition != Vector2{}) {
            // A slider is updated only when the finger moved, so a resting finger does not
            // overwrite a value set by code meanwhile.
            if (auto frame = FrameOf(*press)) s->OnDrag(touch.position, frame->rect);
        }
    }
    GameObject* drag = p.drag.Get();
    // A slider is both press and drag handler and was served above; going on would apply the same
    // movement twice.
    if (!drag || drag == press) return;
    if (!p.dragging) {
        // Measured from where the finger went down, so slow movement adds up: with a threshold of
        // 10 pixels, steps of 4 start the drag on the third. Once started, it goes on even if the
        // finger returns.
        if ((touch.position - p.pressPosition).Magnitude() < dragThresholdPixels) return;
        p.dragging = true;
        // Scrolling a list is not a tap on the card the finger started on.
        if (press) {
            p.eligibleForClick = false;
            if (Button* b = Enabled<Button>(*press)) b->SetHeld(false);
        }
    }
    // The list receives this event's movement alone, so the distance spent reaching the threshold
    // is not caught up in a jump.
    if (ScrollRect* sr = Enabled<ScrollRect>(*drag))
        sr->OnDrag(touch.deltaPosition);
    else if (Slider* s = Enabled<Slider>(*drag))
        if (auto frame = FrameOf(*drag)) s->OnDrag(touch.position, frame->rect);
}

void UiSystem::PointerUp(const Touch& touch, bool ended) {
    auto it = pointers_.find(touch.fingerId);
    if (it == pointers_.end()) return;
    // The record is copied and erased before any control reacts, so code run by a click finds this
    // finger already gone. A reference would dangle after the erase.
    Pointer p = it->second;
    pointers_.erase(it);
    // Letting go comes before the click, so listeners see the button no longer held.
    ReleaseControl(touch.fingerId, p);
    GameObject* press = p.press.Get();
    if (!ended || !p.eligibleForClick || !press) return;
    std::vector<GameObject*> hits = RaycastAll(touch.position);
    // The finger must lift over the control it went down on. Sliding off and lifting elsewhere
    // gives no click; sliding back on before lifting does.
    if (Handler(hits.empty() ? nullptr : hits.front(), true) != press) return;
    if (Button* b = Enabled<Button>(*press))
        b->Press();
    else if (Toggle* t = Enabled<Toggle>(*press))
        t->Click();
    else if (InputField* f = Enabled<InputField>(*press))
        FocusField(f);
}

// Asks GetComponent instead of Enabled, so a control disabled during the touch is still let go.
// The finger tests protect a control that another finger has taken. A Button keeps no finger
// number here, so it is let go without that test.
void UiSystem::ReleaseControl(int fingerId, Pointer& p) {
    GameObject* o = p.press.Get();
    if (!o) return;
    if (Joystick* j = o->GetComponent<Joystick>(); j && j->FingerId() == fingerId) j->Release();
    if (LookArea* l = o->GetComponent<LookArea>(); l && l->FingerId() == fingerId) l->Release();
    if (TouchButton* tb = o->GetComponent<TouchButton>(); tb && tb->FingerId() == fingerId) tb->Release();
    if (Button* b = o->GetComponent<Button>()) b->SetHeld(false);
}

void UiSystem::ReleaseUnusable() {
    auto usable = [this](GameObject* o, bool pressed) {
        if (!o || !o->ActiveInHierarchy()) return false;
        const Canvas* c = CanvasOf(*o);
        // A modal panel opened in the middle of a touch takes the controls behind it away from the
        // finger.
        if (!c || !c->TakesTouches() || BehindModal(*o)) return false;
        if (!pressed) return IsDragHandler(*o);
        if (Joystick* j = Enabled<Joystick>(*o)) return j->IsInteractable();
        if (LookArea* l = Enabled<LookArea>(*o)) return l->IsInteractable();
        if (TouchButton* tb = Enabled<TouchButton>(*o)) return tb->IsInteractable();
        // Sliders, toggles, fields and buttons need only be enabled to keep their touch; being
        // interactable is not asked here.
        return IsPressHandler(*o);
    };
    for (auto& [finger, p] : pointers_) {
        if (p.press.Get() && !usable(p.press.Get(), true)) {
            ReleaseControl(finger, p);
            p.press.Reset();
            // Without this, a control that became usable again before the finger lifted could not
            // be told from one that was held throughout.
            p.eligibleForClick = false;
        }
        // Losing the drag target leaves the press alone, so a tap that had not yet turned into a
        // drag can still click.
        if (p.drag.Get() && !usable(p.drag.Get(), false)) p.drag.Reset();
    }
}

}  // namespace platform
