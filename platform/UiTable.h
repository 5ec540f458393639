#pragma once
// A panel written as a table: one row per element (name, kind, rectangle, text, action), built
// by one routine through the UI factory. The code that owns the panel refers to its elements by
// name: it hands over the handlers its rows name and the references it wants filled, and every
// name the table cannot resolve (a parent, an action, a reference) is logged instead of
// crashing, so a renamed element shows in the log at once rather than as a dead button.
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace platform {

enum class UiRowKind { Panel, Label, Button, Slider, Toggle };

// Canvas units: the centre's offset from the parent's centre (y up) and the size.
struct UiBox {
    float x = 0, y = 0, width = 0, height = 0;
};

struct UiRow {
    std::string name;
    UiRowKind kind = UiRowKind::Panel;
    UiBox box;
    std::string text;    // a label's text, a button's caption, a toggle's check mark's name
    std::string action;  // a button's click, a slider's or toggle's change; empty: none
    std::string parent;  // the earlier row it hangs under; empty: the table's parent
    Color color = Color::White();
    int fontSize = 36;  // labels; a button's caption scales with its height
    std::string sprite;
    Color accent = Color::White();  // a slider's fill, a toggle's check mark
    float minValue = 0, maxValue = 1;
    Vector2 anchor{0.5f, 0.5f};
    bool hidden = false;
    bool raycastTarget = true;
    bool stretch = false;  // covers its parent whatever the box says
    bool filled = false;   // an image drawn partly, from an empty fill
    FillMethod fillMethod = FillMethod::Horizontal;
    Color backing = Color::Clear();  // a label's own backing (Backed); clear: none
    std::string shortcut;            // a button's key (Shortcut)
    std::string hintPlace;           // the place it shares with hints of its kind (InPlace)

    static UiRow Panel(std::string name, UiBox box, Color color);
    static UiRow Label(std::string name, UiBox box, std::string text, int fontSize = 36,
                       Color color = Color::Black());
    static UiRow Button(std::string name, UiBox box, std::string text, std::string action,
                        Color color = Color::White());
    // The track is the row's colour, the fill its accent.
    static UiRow Slider(std::string name, UiBox box, float minValue, float maxValue, Color track, Color fill);
    // Starts on; the check mark, named checkName, is the accent inset in the box.
    static UiRow Toggle(std::string name, UiBox box, std::string checkName, std::string action, Color color,
                        Color check);

    UiRow In(std::string parentName) const;
    UiRow WithAction(std::string actionName) const;
    UiRow Hidden() const;
    UiRow NoRaycast() const;
    UiRow Stretched() const;
    UiRow Filled(FillMethod method = FillMethod::Horizontal) const;
    UiRow WithSprite(std::string spriteName) const;
    UiRow Anchored(Vector2 at) const;
    // A label shown over the scene: its words on a solid backing of this colour.
    UiRow Backed(Color backingColor) const;
    // A button a key presses too, where there is a keyboard.
    UiRow Shortcut(std::string key) const;
    // A hint that takes turns with the other hints of its place (HintPlace).
    UiRow InPlace(std::string place) const;
};

using UiActions = std::map<std::string, std::function<void()>, std::less<>>;

// A handler that calls the action on the target while the target lives.
template <typename T, typename F>
std::function<void()> UiHandler(T& target, F action) {
    Ref<T> ref(&target);
    return [ref, action] {
        if (T* t = ref.Get()) action(*t);
    };
}
template <typename T>
std::function<void()> UiHandler(T& target, void (T::*method)()) {
    return UiHandler(target, [method](T& t) { (t.*method)(); });
}

// A reference of the panel's owner filled from the element of that name: the object itself, one
// of its components, or one more entry of a list.
class UiBinding {
public:
    template <typename T>
    UiBinding(std::string name, Ref<T>* field) : name_(std::move(name)) {
        bind_ = [field](GameObject& element) {
            T* target = Pick<T>(element);
            if (target) *field = target;
            return target != nullptr;
        };
    }
    template <typename T>
    UiBinding(std::string name, std::vector<Ref<T>>* list) : name_(std::move(name)) {
        bind_ = [list](GameObject& element) {
            T* target = Pick<T>(element);
            if (target) list->emplace_back(target);
            return target != nullptr;
        };
    }

    const std::string& Name() const { return name_; }
    // False when the element lacks the component the reference wants.
    bool BindTo(GameObject& element) const { return bind_(element); }

private:
    template <typename T>
    static T* Pick(GameObject& element) {
        if constexpr (std::is_same_v<T, GameObject>)
            return &element;
        else
            return element.GetComponent<T>();
    }
    std::string name_;
    std::function<bool(GameObject&)> bind_;
};

// What a table built: its elements by row name (a button's caption too, as name + "Label").
class UiPanel {
public:
    UiPanel() = default;
    explicit UiPanel(std::string tableName) : tableName_(std::move(tableName)) {}

    // The first row's element: the panel itself when the table starts with it.
    GameObject* Root() const;
    // The element, or null after logging that the table has none of that name.
    GameObject* Element(std::string_view name) const;
    template <typename T>
    T* Get(std::string_view name) const {
        GameObject* element = Element(name);
        if (!element) return nullptr;
        T* component = element->GetComponent<T>();
        if (!component) MissingComponent(name);
        return component;
    }
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    // Fills each reference; a name without an element, or an element without the wanted
    // component, is logged and its reference left as it was. Returns how many were filled.
    int Bind(std::span<const UiBinding> bindings) const;
    int Bind(std::initializer_list<UiBinding> bindings) const {
        return Bind(std::span<const UiBinding>(bindings.begin(), bindings.size()));
    }
    const std::string& TableName() const { return tableName_; }

private:
    friend class UiTable;
    GameObject* Find(std::string_view name) const;
    void Add(const std::string& name, GameObject& element);
    void MissingComponent(std::string_view name) const;
    std::string tableName_;
    std::vector<std::pair<std::string, Ref<GameObject>>> elements_;
};

class UiTable {
public:
    // Creates the rows in order under the parent (or under the earlier row each names), gives
    // each button, slider and toggle the handler its action names, then fills the bindings.
    static UiPanel Build(GameObject& parent, std::span<const UiRow> rows, const UiActions& actions = {},
                         std::span<const UiBinding> bindings = {});
    static UiPanel Build(GameObject& parent, std::span<const UiRow> rows, const UiActions& actions,
                         std::initializer_list<UiBinding> bindings) {
        return Build(parent, rows, actions, std::span<const UiBinding>(bindings.begin(), bindings.size()));
    }
};

}  // namespace platform
