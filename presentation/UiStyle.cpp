/*
 * Builds the shared windows, their close buttons and the hint places. CloseButton only names the
 * action kClose and CloseAction supplies the handler under that name, so a window needs both for
 * its button to work.
 */
#include "presentation/UiStyle.h"

#include "platform/HintPlace.h"
#include "platform/UiFactory.h"
#include "platform/UiRect.h"
#include "rewards/TimerStopForAd.h"

namespace presentation {

using namespace platform;

GameObject& UiStyle::Window(GameObject& parent, const std::string& name, const std::string& title,
                            Vector2 size) {
    GameObject& panel = UiFactory::Panel(parent, name, {0, 0}, size, kPanelColor);
    UiFactory::Label(panel, name + "Title", title, {0, size.y / 2 - 60}, {size.x - 40, 80}, 52, kWhite);
    panel.SetActive(false);
    // No interstitial comes while the player works in a window.
    panel.AddComponent<rewards::TimerStopForAd>();
    return panel;
}

UiRow UiStyle::CloseButton(const std::string& name, Vector2 windowSize) {
    // For a 1000 x 600 window the centre is (390, -240), so the 180 x 80 button ends 20 units from
    // the right and bottom edges.
    return UiRow::Button(name, {windowSize.x / 2 - 110, -windowSize.y / 2 + 60, 180, 80}, "Close", kClose,
                         kButtonColor);
}

GameObject& UiStyle::PlaceHint(GameObject& hint, const HintSpot& spot) {
    hint.localPosition = {spot.box.x, spot.box.y, 0};
    if (auto* rect = hint.GetComponent<UiRect>()) rect->size = {spot.box.width, spot.box.height};
    // An existing HintPlace is kept, so placing a hint twice does not add a second one.
    if (!hint.GetComponent<HintPlace>()) hint.AddComponent<HintPlace>(spot.place);
    return hint;
}

UiActions::value_type UiStyle::CloseAction(GameObject& window) {
    return {kClose, ClickShows(window, false)};
}

std::function<void()> ClickShows(GameObject& object, bool on) {
    return Click(object, [on](GameObject& o) { o.SetActive(on); });
}

}  // namespace presentation
