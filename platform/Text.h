#pragma once
// A text label. The renderer draws `text` inside the element's rectangle at the alignment.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Component {
public:
    Text() = default;
    explicit Text(std::string initial) : text(std::move(initial)) {}

    std::string text;
    Color color = Color::Black();
    int fontSize = 36;  // canvas units
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool raycastTarget = true;
    // A label outside any canvas floats in the world at its object (a shelf's price tag): this
    // tall in metres, facing the viewer.
    float worldHeight = 0.08f;
    // Printed on its object's face (the one its forward axis leaves) rather than floating: seen
    // at an angle it narrows with the face, and edge-on or from behind it does not show.
    bool printed = false;

    // Live labels of every engine, so a renderer finds the world's labels without walking the
    // scene.
    static const std::vector<Text*>& LiveInAllEngines();
    void OnEnable() override;
    void OnDisable() override;

    // Where the alignment puts the text inside its rectangle: 0..1 across, 0..1 up.
    static Vector2 AlignmentPoint(TextAlignment alignment);
    static const char* AlignmentName(TextAlignment alignment);
};

}  // namespace platform
