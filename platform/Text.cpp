/*
 * Keeps enabled labels in a list shared by all engines and translates alignments into points and
 * names.
 */
#include "platform/Text.h"

#include "platform/LiveList.h"

namespace platform {

const std::vector<Text*>& Text::LiveInAllEngines() {
    return LiveList<Text>::Items();
}

// Must stay paired with the removal in OnDisable, or the list would keep a pointer to a label that
// is no longer enabled.
void Text::OnEnable() {
    LiveList<Text>::Add(this);
}

void Text::OnDisable() {
    LiveList<Text>::Remove(this);
}

// Relies on the enumerators running row by row from the upper left, three to a row: MiddleRight is
// 5, so column 2 gives x = 1 and row 1 gives y = 0.5. Reordering them would break this.
Vector2 Text::AlignmentPoint(TextAlignment alignment) {
    const int i = static_cast<int>(alignment);
    const float x = static_cast<float>(i % 3) * 0.5f;
    const float y = 1.0f - static_cast<float>(i / 3) * 0.5f;
    return {x, y};
}

const char* Text::AlignmentName(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::UpperLeft:
            return "UpperLeft";
        case TextAlignment::UpperCenter:
            return "UpperCenter";
        case TextAlignment::UpperRight:
            return "UpperRight";
        case TextAlignment::MiddleLeft:
            return "MiddleLeft";
        case TextAlignment::MiddleCenter:
            return "MiddleCenter";
        case TextAlignment::MiddleRight:
            return "MiddleRight";
        case TextAlignment::LowerLeft:
            return "LowerLeft";
        case TextAlignment::LowerCenter:
            return "LowerCenter";
        case TextAlignment::LowerRight:
            return "LowerRight";
    }
    // Reached only by a value cast from outside the enumerators.
    return "MiddleCenter";
}

}  // namespace platform
