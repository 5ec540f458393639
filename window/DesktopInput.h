#pragma once
// Turns the desktop's mouse, keyboard and touch screen into the game's touch input:
//   - the left mouse button is finger 0: pressing begins a touch, moving with it held moves it,
//     releasing ends it, so a drag on the look area looks around and a click without a drag is
//     a tap on whatever lies under the cursor;
//   - keys go through as keys (WASD and the arrows drive the Horizontal and Vertical axes),
//     typed text goes to the focused input field;
//   - fingers on a touch screen are touches of their own, ids from 1 up.
// Mouse positions also reach the game as the mouse, but the mouse itself no longer turns the
// look axes (a drag already does, through the look area). A mouse drag turns the view as far
// per pixel as desktop games do (kMouseLookScale of a finger's drag), the player's sensitivity
// on top.
#include <SDL.h>

#include <map>

#include "platform/Math.h"

namespace platform {
class Input;
}

namespace window {

class DesktopInput {
public:
    // A 200-pixel drag at the default sensitivity turns the view about 35 degrees.
    static constexpr float kMouseLookScale = 0.3f;

    explicit DesktopInput(platform::Input& input);

    // windowSize is in the units SDL reports mouse positions in; drawableSize in pixels.
    void Handle(const SDL_Event& event, platform::Vector2 windowSize, platform::Vector2 drawableSize);
    // Lets go of every finger and key (the window lost focus).
    void ReleaseAll();
    bool QuitRequested() const { return quit_; }

    // The game's name for a key, or null for keys the game does not know.
    static const char* KeyName(SDL_Keycode key);

private:
    platform::Vector2 FromWindow(int x, int y) const;
    platform::Vector2 FromFinger(float x, float y) const;

    platform::Input& input_;
    platform::Vector2 windowSize_{1, 1}, drawableSize_{1, 1};
    bool mouseTouch_ = false;
    std::map<SDL_FingerID, int> fingers_;
    int nextFinger_ = 1;
    bool quit_ = false;
};

}  // namespace window
