#pragma once
// Builds the common interface pieces in one call each, so scenes read as a list of panels and
// controls rather than a list of components. Positions are canvas units from the parent's
// centre (y up); sizes are canvas units.
#include <functional>
#include <string>

#include "platform/Math.h"
#include "platform/Ref.h"

namespace platform {

class Engine;
class GameObject;

class UiFactory {
public:
    static GameObject& Canvas(Engine& engine, const std::string& name, int sortOrder = 0);
    // A rectangle; an empty sprite draws plain colour.
    static GameObject& Panel(GameObject& parent, const std::string& name, Vector2 position, Vector2 size,
                             Color color, const std::string& sprite = "");
    static GameObject& Label(GameObject& parent, const std::string& name, const std::string& text,
                             Vector2 position, Vector2 size, int fontSize = 36, Color color = Color::Black());
    // Gives a label a solid backing of its own, drawn under its words, so a notice shown over
    // the scene reads on a light floor as on a dark sign. It takes no touches.
    static GameObject& Backed(GameObject& label, Color backing);
    // A button with its label as a child named name + "Label".
    static GameObject& Button(GameObject& parent, const std::string& name, const std::string& label,
                              Vector2 position, Vector2 size, std::function<void()> onClick = {},
                              Color color = Color::White());
    // A slider whose track is the element's own image, whose fill is a child image, and whose
    // round handle (a child named name + "Handle") rides at the value.
    static GameObject& Slider(GameObject& parent, const std::string& name, Vector2 position, Vector2 size,
                              float minValue, float maxValue, Color track, Color fill);
    // A toggle that starts on, with its check mark as a child image inset in the box.
    static GameObject& Toggle(GameObject& parent, const std::string& name, const std::string& checkName,
                              Vector2 position, Vector2 size, Color color, Color check,
                              const std::string& sprite = "");
    // Shows or hides an element a scene may have left out; an empty reference is skipped.
    static void Show(const Ref<GameObject>& element, bool on);
};

}  // namespace platform
