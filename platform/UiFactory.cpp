/*
 * Assembles interface pieces by creating an object, giving it a UiRect through Element, then
 * adding a graphic and the control that uses it. The composite builders stack Panel and Label, so
 * a control's fill, handle, mark or caption is a child drawn over its parent. Those child graphics
 * are closed to touches, which leaves a tap or drag to the outer object that holds the control.
 */
#include "platform/UiFactory.h"

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/PictureLibrary.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/Toggle.h"
#include "platform/UiRect.h"

namespace platform {

namespace {
// The UiRect keeps its centred anchor and pivot, so position runs from centre to centre: a height
// of 40 at y 50 covers 30 to 70 above the parent's centre.
GameObject& Element(GameObject& parent, const std::string& name, Vector2 position, Vector2 size) {
    GameObject& o = parent.engine().CreateObject(name, &parent);
    o.localPosition = {position.x, position.y, 0};
    o.AddComponent<UiRect>().size = size;
    return o;
}
}  // namespace

GameObject& UiFactory::Canvas(Engine& engine, const std::string& name, int sortOrder) {
    GameObject& o = engine.CreateObject(name);
    // The qualified name is needed because the member function Canvas hides the type inside this
    // class.
    o.AddComponent<platform::Canvas>().sortOrder = sortOrder;
    return o;
}

GameObject& UiFactory::Panel(GameObject& parent, const std::string& name, Vector2 position, Vector2 size,
                             Color color, const std::string& sprite) {
    GameObject& o = Element(parent, name, position, size);
    o.AddComponent<Image>(sprite).color = color;
    return o;
}

GameObject& UiFactory::Label(GameObject& parent, const std::string& name, const std::string& text,
                             Vector2 position, Vector2 size, int fontSize, Color color) {
    GameObject& o = Element(parent, name, position, size);
    Text& t = o.AddComponent<Text>(text);
    t.fontSize = fontSize;
    t.color = color;
    t.raycastTarget = false;  // labels never swallow a tap meant for what lies beneath
    return o;
}

GameObject& UiFactory::Backed(GameObject& label, Color backing) {
    // An Image already on the label is reused, so a second call recolours the backing instead of
    // adding another.
    Image& image = label.GetComponent<Image>() ? *label.GetComponent<Image>() : label.AddComponent<Image>();
    image.color = backing;
    // One graphic open to touches makes the whole object a target, so the backing must be closed
    // as well as the words.
    image.raycastTarget = false;
    return label;
}

GameObject& UiFactory::Button(GameObject& parent, const std::string& name, const std::string& label,
                              Vector2 position, Vector2 size, std::function<void()> onClick, Color color) {
    GameObject& o = Panel(parent, name, position, size, color);
    auto& button = o.AddComponent<platform::Button>();
    button.targetGraphic = o.GetComponent<Image>();
    if (onClick) button.onClick.AddListener(std::move(onClick));
    // The cast drops the fraction: a button 50 units high gets 22.5, so font size 22.
    Label(o, name + "Label", label, {0, 0}, size, static_cast<int>(size.y * 0.45f));
    return o;
}

GameObject& UiFactory::Slider(GameObject& parent, const std::string& name, Vector2 position, Vector2 size,
                              float minValue, float maxValue, Color track, Color fill) {
    GameObject& o = Panel(parent, name, position, size, track);
    GameObject& fillObject = Panel(o, name + "Fill", {0, 0}, size, fill);
    Image& fillImage = *fillObject.GetComponent<Image>();
    fillImage.type = ImageType::Filled;
    fillImage.fillMethod = FillMethod::Horizontal;
    fillImage.raycastTarget = false;  // the track takes the drag
    // A round handle rides at the value, taller than the track so the finger sees what it drags.
    const float knob = size.y * 1.5f;
    // A track 40 units high gets a handle of 60, standing 10 units out above and below.
    GameObject& handle =
        Panel(o, name + "Handle", {0, 0}, {knob, knob}, Color::White(), PictureLibrary::kDisc);
    handle.GetComponent<Image>()->raycastTarget = false;
    auto& slider = o.AddComponent<platform::Slider>();
    slider.fillImage = &fillImage;
    slider.handle = &handle;
    slider.SetMaxValue(maxValue);
    slider.SetMinValue(minValue);
    return o;
}

GameObject& UiFactory::Toggle(GameObject& parent, const std::string& name, const std::string& checkName,
                              Vector2 position, Vector2 size, Color color, Color check,
                              const std::string& sprite) {
    GameObject& o = Panel(parent, name, position, size, color, sprite);
    auto& toggle = o.AddComponent<platform::Toggle>();
    // The mark is inset 20 units at the sides and 15 at top and bottom, so a 100 by 80 box holds a
    // 60 by 50 mark. Layout clamps negative sizes to 0, so a box 40 wide or less shows none.
    GameObject& mark = Panel(o, checkName, {0, 0}, {size.x - 40, size.y - 30}, check);
    mark.GetComponent<Image>()->raycastTarget = false;
    toggle.graphic = mark.GetComponent<Image>();
    toggle.allowSwitchOff = true;
    toggle.SetIsOnWithoutNotify(true);
    return o;
}

void UiFactory::Show(const Ref<GameObject>& element, bool on) {
    if (GameObject* o = element.Get()) o->SetActive(on);
}

}  // namespace platform
