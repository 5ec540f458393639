/*
 * Turns rows of plain data into live UI objects. The row factories fill in a kind and its fields,
 * and the modifiers return changed copies, so a row can be described in one chained expression.
 * UiTable::Build then walks the rows once, in order: it looks up the parent and handler, creates
 * the element, applies the shared modifiers and records it in the UiPanel. That record is what
 * later rows find their parents in and what bindings are filled from, so the order of rows
 * matters.
 */
#include "platform/UiTable.h"

#include "platform/Button.h"
#include "platform/HintPlace.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/Toggle.h"
#include "platform/UiFactory.h"
#include "platform/UiRect.h"

namespace platform {

UiRow UiRow::Panel(std::string name, UiBox box, Color color) {
    UiRow row;
    row.name = std::move(name);
    row.kind = UiRowKind::Panel;
    row.box = box;
    row.color = color;
    return row;
}

// Starts from Panel, as the other kinds do, then overwrites the kind; a default set in Panel
// therefore reaches them all.
UiRow UiRow::Label(std::string name, UiBox box, std::string text, int fontSize, Color color) {
    UiRow row = Panel(std::move(name), box, color);
    row.kind = UiRowKind::Label;
    row.text = std::move(text);
    row.fontSize = fontSize;
    return row;
}

UiRow UiRow::Button(std::string name, UiBox box, std::string text, std::string action, Color color) {
    UiRow row = Panel(std::move(name), box, color);
    row.kind = UiRowKind::Button;
    row.text = std::move(text);
    row.action = std::move(action);
    return row;
}

// Takes no action name; a slider that needs a handler gets one through WithAction.
UiRow UiRow::Slider(std::string name, UiBox box, float minValue, float maxValue, Color track, Color fill) {
    UiRow row = Panel(std::move(name), box, track);
    row.kind = UiRowKind::Slider;
    row.minValue = minValue;
    row.maxValue = maxValue;
    row.accent = fill;
    return row;
}

UiRow UiRow::Toggle(std::string name, UiBox box, std::string checkName, std::string action, Color color,
                    Color check) {
    UiRow row = Panel(std::move(name), box, color);
    row.kind = UiRowKind::Toggle;
    row.text = std::move(checkName);
    row.action = std::move(action);
    row.accent = check;
    return row;
}

// Like the other modifiers, works on a copy and leaves this row alone, so the returned row must be
// used.
UiRow UiRow::In(std::string parentName) const {
    UiRow row = *this;
    row.parent = std::move(parentName);
    return row;
}
UiRow UiRow::WithAction(std::string actionName) const {
    UiRow row = *this;
    row.action = std::move(actionName);
    return row;
}
UiRow UiRow::Hidden() const {
    UiRow row = *this;
    row.hidden = true;
    return row;
}
UiRow UiRow::Backed(Color backingColor) const {
    UiRow row = *this;
    row.backing = backingColor;
    return row;
}
UiRow UiRow::InPlace(std::string place) const {
    UiRow row = *this;
    row.hintPlace = std::move(place);
    return row;
}
UiRow UiRow::Shortcut(std::string key) const {
    UiRow row = *this;
    row.shortcut = std::move(key);
    return row;
}
UiRow UiRow::NoRaycast() const {
    UiRow row = *this;
    row.raycastTarget = false;
    return row;
}
UiRow UiRow::Stretched() const {
    UiRow row = *this;
    row.stretch = true;
    return row;
}
UiRow UiRow::Filled(FillMethod method) const {
    UiRow row = *this;
    row.filled = true;
    row.fillMethod = method;
    return row;
}
UiRow UiRow::WithSprite(std::string spriteName) const {
    UiRow row = *this;
    row.sprite = std::move(spriteName);
    return row;
}
UiRow UiRow::Anchored(Vector2 at) const {
    UiRow row = *this;
    row.anchor = at;
    return row;
}

// ---------------------------------------------------------------------------------------------

GameObject* UiPanel::Root() const {
    return elements_.empty() ? nullptr : elements_.front().second.Get();
}

// Scans from the front, so the earliest of several equal names wins. A miss is silent here;
// Element is the variant that logs it.
GameObject* UiPanel::Find(std::string_view name) const {
    for (const auto& [elementName, element] : elements_)
        if (elementName == name) return element.Get();
    return nullptr;
}

GameObject* UiPanel::Element(std::string_view name) const {
    GameObject* element = Find(name);
    if (!element) Log::Error("Panel \"{}\" has no element \"{}\"", tableName_, name);
    return element;
}

void UiPanel::MissingComponent(std::string_view name) const {
    Log::Error("Panel \"{}\": element \"{}\" is not of the kind asked for", tableName_, name);
}

void UiPanel::Add(const std::string& name, GameObject& element) {
    if (Find(name)) Log::Error("Panel \"{}\" names \"{}\" twice; the first is kept", tableName_, name);
    // A duplicate is still appended, but Find stops at the earlier entry, so the later element
    // cannot be reached by name.
    elements_.emplace_back(name, &element);
}

// Const because it writes through the pointers held in the bindings, not to the panel. One failed
// binding does not stop the rest.
int UiPanel::Bind(std::span<const UiBinding> bindings) const {
    int bound = 0;
    for (const UiBinding& binding : bindings) {
        GameObject* element = Element(binding.Name());
        if (!element) continue;
        if (binding.BindTo(*element))
            ++bound;
        else
            MissingComponent(binding.Name());
    }
    return bound;
}

// ---------------------------------------------------------------------------------------------

namespace {

// An empty result means either no action or an unknown one; only the unknown one is logged. The
// handler is returned as a copy, so the elements do not need the actions map to outlive Build.
std::function<void()> ActionOf(const UiPanel& panel, const UiRow& row, const UiActions& actions) {
    if (row.action.empty()) return {};
    auto it = actions.find(row.action);
    if (it == actions.end()) {
        Log::Error("Panel \"{}\": no handler \"{}\" for \"{}\"", panel.TableName(), row.action, row.name);
        return {};
    }
    return it->second;
}

GameObject& Create(GameObject& parent, const UiRow& row, std::function<void()> action) {
    const Vector2 at{row.box.x, row.box.y};
    const Vector2 size{row.box.width, row.box.height};
    switch (row.kind) {
        case UiRowKind::Label: {
            GameObject& o = UiFactory::Label(parent, row.name, row.text, at, size, row.fontSize, row.color);
            // The alpha decides: a backing with alpha 0 counts as none.
            if (row.backing.a > 0) UiFactory::Backed(o, row.backing);
            return o;
        }
        case UiRowKind::Button: {
            GameObject& o = UiFactory::Button(parent, row.name, row.text, at, size, std::move(action), row.color);
            if (auto* button = o.GetComponent<Button>()) button->shortcut = row.shortcut;
            return o;
        }
        case UiRowKind::Slider: {
            GameObject& o = UiFactory::Slider(parent, row.name, at, size, row.minValue, row.maxValue,
                                              row.color, row.accent);
            // The wrapper drops the new value, since table handlers take no arguments; a handler
            // that needs it must read the slider itself.
            if (action) o.GetComponent<Slider>()->onValueChanged.AddListener([action](float) { action(); });
            return o;
        }
        case UiRowKind::Toggle: {
            GameObject& o =
                UiFactory::Toggle(parent, row.name, row.text, at, size, row.color, row.accent, row.sprite);
            if (action) o.GetComponent<Toggle>()->onValueChanged.AddListener([action](bool) { action(); });
            return o;
        }
        case UiRowKind::Panel:
            break;
    }
    return UiFactory::Panel(parent, row.name, at, size, row.color, row.sprite);
}

// What every kind shares: the look and placement modifiers of the row.
void Finish(GameObject& o, const UiRow& row) {
    auto* rect = o.GetComponent<UiRect>();
    if (rect) rect->anchor = row.anchor;
    // Stretching follows the anchor assignment, so that assignment cannot overwrite anything the
    // stretch sets.
    if (rect && row.stretch) rect->StretchToParent();
    if (auto* image = o.GetComponent<Image>()) {
        // A toggle's sprite was already handed to the factory in Create. For other kinds an empty
        // name leaves the factory's image as it is.
        if (row.kind != UiRowKind::Toggle && !row.sprite.empty()) image->sprite = row.sprite;
        // Only ever switches raycasts off; with the flag at its default, the factory's own choice
        // stands.
        if (!row.raycastTarget) image->raycastTarget = false;
        if (row.filled) {
            image->type = ImageType::Filled;
            image->fillMethod = row.fillMethod;
            // Filled images start empty, so nothing of them shows until the owner raises the
            // amount.
            image->SetFillAmount(0);
        }
    }
    if (auto* text = o.GetComponent<Text>(); text && !row.raycastTarget) text->raycastTarget = false;
    if (!row.hintPlace.empty()) o.AddComponent<HintPlace>(row.hintPlace);
    // Done last, once all the components are set up.
    if (row.hidden) o.SetActive(false);
}

}  // namespace

UiPanel UiTable::Build(GameObject& parent, std::span<const UiRow> rows, const UiActions& actions,
                       std::span<const UiBinding> bindings) {
    // The first row names the panel in log messages; an empty table borrows the parent's name.
    UiPanel panel(rows.empty() ? parent.name : rows.front().name);
    for (const UiRow& row : rows) {
        GameObject* under = &parent;
        if (!row.parent.empty()) {
            // Only elements already recorded can be found, so a parent row must come before its
            // children.
            under = panel.Find(row.parent);
            if (!under) {
                Log::Error(
                    "Panel \"{}\": \"{}\" hangs under \"{}\", which the table has not made; it goes "
                    "under \"{}\"",
                    panel.TableName(), row.name, row.parent, parent.name);
                under = &parent;
            }
        }
        // The action is looked up for every kind, so an unknown name on a panel or label row is
        // logged too, though Create ignores handlers there.
        GameObject& o = Create(*under, row, ActionOf(panel, row, actions));
        Finish(o, row);
        panel.Add(row.name, o);
        // Records the caption as an element of its own: a button "Buy" also yields "BuyLabel",
        // which bindings and later rows can name.
        if (row.kind == UiRowKind::Button)
            if (GameObject* label = o.Find(row.name + "Label")) panel.Add(label->name, *label);
    }
    // Runs after the loop so a binding may name any row. The count is dropped because each failure
    // has been logged.
    panel.Bind(bindings);
    return panel;
}

}  // namespace platform
