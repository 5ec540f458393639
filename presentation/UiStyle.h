#pragma once
// The look every panel of the game shares: its colours, and its windows (a panel with a title,
// hidden until opened, closed by its own button).
#include <functional>
#include <string>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/UiTable.h"
#include "presentation/SoundManager.h"

namespace presentation {

inline constexpr platform::Color kPanelColor{0.12f, 0.16f, 0.28f, 0.96f};
inline constexpr platform::Color kButtonColor{1.0f, 0.82f, 0.3f, 1};
inline constexpr platform::Color kWhite = platform::Color::White();
inline constexpr platform::Color kSliderTrack{0.3f, 0.3f, 0.35f, 1};
// Under every notice and hint shown over the scene, so its words read on any floor or sign.
inline constexpr platform::Color kNoticeBacking{0.06f, 0.08f, 0.14f, 0.85f};

// Where the hints over the scene stand: one place for each kind, clear of each other and of
// every control. What the thing in front of the player says (a warning on the rack aimed at, how
// to move a piece, a refused payment at the counter) stands just over the crosshair; a passing
// notice (not enough cash, prices too high, no goods left) over that; the guide's next step
// (the tutorial's banner and the hints after it) between the clock and the level's buttons.
// The hints of one place take turns (HintPlace: the last shown is drawn), so they never pile up.
struct HintSpot {
    const char* place;
    platform::UiBox box;
};
inline constexpr HintSpot kTargetHint{"target", {0, 125, 760, 90}};
inline constexpr HintSpot kNoticeHint{"notice", {0, 245, 900, 90}};
inline constexpr HintSpot kGuideHint{"guide", {90, 355, 820, 126}};
// The pointer at the end-day button has a place of its own, over the button.
inline constexpr HintSpot kDayEndHint{"dayEnd", {0, -160, 680, 60}};

// A button's handler that plays the interface click, then calls on the target while it lives.
template <typename T, typename F>
std::function<void()> Click(T& target, F action) {
    return SoundManager::WithClick(platform::UiHandler(target, action));
}
// Shows or hides the object, with the click.
std::function<void()> ClickShows(platform::GameObject& object, bool on);

class UiStyle {
public:
    static constexpr const char* kClose = "close";  // the action a window's close button names

    // A hidden window with its title, centred on the parent.
    static platform::GameObject& Window(platform::GameObject& parent, const std::string& name,
                                        const std::string& title, platform::Vector2 size);
    // The window's close button, bottom right; its action is kClose, which CloseAction handles.
    static platform::UiRow CloseButton(const std::string& name, platform::Vector2 windowSize);
    static platform::UiActions::value_type CloseAction(platform::GameObject& window);
    // Moves a hint made outside a table into its place and lets it take turns there.
    static platform::GameObject& PlaceHint(platform::GameObject& hint, const HintSpot& spot);
};

}  // namespace presentation
