/*
 * Translates SDL events into calls on platform::Input, turning positions into pixels counted from
 * the bottom-left on the way. Handle stores both sizes before it looks at the event, because
 * FromWindow and FromFinger read them. mouseTouch_ and fingers_ remember which touches are open: a
 * move or release that matches none of them sends no touch call. Losing the focus empties both, so
 * a button or finger still held then must be pressed again to start a new touch.
 */
#include "window/DesktopInput.h"

#include "platform/Input.h"

namespace window {

using platform::Vector2;

namespace {
// Screen fingers take their ids from nextFinger_, which starts at 1 and only counts up, so they do
// not collide with this one.
constexpr int kMouseFinger = 0;

// SDL numbers the middle button before the right one while the game wants right as 1 and middle as
// 2, so the mapping is spelled out. -1 marks buttons that Handle ignores.
int MouseButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}
}  // namespace

DesktopInput::DesktopInput(platform::Input& input) : input_(input) {
    // A drag already looks through the look area; the raw mouse must not look a second time.
    input_.mouseAxisScale = 0;
    // The scale is tied to the finger id, so it slows the mouse's drag and not those of the
    // screen's fingers.
    input_.SetLookScale(kMouseFinger, kMouseLookScale);
}

// The names are string literals, so the pointer stays valid and nobody frees it. Null makes Handle
// drop both the press and the release.
const char* DesktopInput::KeyName(SDL_Keycode key) {
    static const char* const kLetters[26] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                             "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
    static const char* const kDigits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    static const char* const kF[12] = {"f1", "f2", "f3", "f4",  "f5",  "f6",
                                       "f7", "f8", "f9", "f10", "f11", "f12"};
    // SDL's codes for a to z are consecutive, so the distance from SDLK_a is the index: SDLK_c
    // gives 2, "c". The digits and F1 to F12 work the same way.
    if (key >= SDLK_a && key <= SDLK_z) return kLetters[key - SDLK_a];
    if (key >= SDLK_0 && key <= SDLK_9) return kDigits[key - SDLK_0];
    if (key >= SDLK_F1 && key <= SDLK_F12) return kF[key - SDLK_F1];
    switch (key) {
        case SDLK_SPACE:
            return "space";
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "return";
        case SDLK_ESCAPE:
            return "escape";
        case SDLK_TAB:
            return "tab";
        case SDLK_BACKSPACE:
            return "backspace";
        case SDLK_DELETE:
            return "delete";
        case SDLK_UP:
            return "up";
        case SDLK_DOWN:
            return "down";
        case SDLK_LEFT:
            return "left";
        case SDLK_RIGHT:
            return "right";
        case SDLK_LSHIFT:
            return "left shift";
        case SDLK_RSHIFT:
            return "right shift";
        case SDLK_LCTRL:
            return "left ctrl";
        case SDLK_RCTRL:
            return "right ctrl";
        case SDLK_LALT:
            return "left alt";
        case SDLK_RALT:
            return "right alt";
        case SDLK_BACKQUOTE:
            return "`";
        default:
            return nullptr;
    }
}

// With an 800x600 window and a 1600x1200 drawable, (100, 50) becomes (200, 1100). A window size of
// zero falls back to a scale of 1 instead of dividing by it.
Vector2 DesktopInput::FromWindow(int x, int y) const {
    // SDL counts from the top-left in window units; the game from the bottom-left in pixels.
    float sx = windowSize_.x > 0 ? drawableSize_.x / windowSize_.x : 1;
    float sy = windowSize_.y > 0 ? drawableSize_.y / windowSize_.y : 1;
    return {static_cast<float>(x) * sx, drawableSize_.y - static_cast<float>(y) * sy};
}

// SDL gives finger positions as fractions of the window, so the drawable size alone is enough:
// (0.25, 0.25) of 1600x1200 is (400, 900).
Vector2 DesktopInput::FromFinger(float x, float y) const {
    return {x * drawableSize_.x, (1 - y) * drawableSize_.y};
}

void DesktopInput::Handle(const SDL_Event& e, Vector2 windowSize, Vector2 drawableSize) {
    windowSize_ = windowSize;
    drawableSize_ = drawableSize;
    switch (e.type) {
        case SDL_QUIT:
            // Nothing here sets it back, so QuitRequested keeps answering true from now on.
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            // The releases of held keys and buttons may not arrive once another window has the
            // focus, and they would stay down.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
            break;
        case SDL_MOUSEMOTION: {
            // Touch screens also send mouse events; their fingers are handled on their own.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Vector2 p = FromWindow(e.motion.x, e.motion.y);
            input_.SetMousePosition(p);
            // Without the left button held the cursor only hovers: the mouse position changes but
            // no touch moves.
            if (mouseTouch_) input_.MoveTouch(kMouseFinger, p);
            break;
        }
        case SDL_MOUSEBUTTONDOWN: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            int button = MouseButton(e.button.button);
            if (button < 0) break;
            Vector2 p = FromWindow(e.button.x, e.button.y);
            input_.SetMousePosition(p);
            input_.MouseButtonDown(button);
            // A second press without a release between must not begin touch 0 twice.
            if (button == 0 && !mouseTouch_) {
                input_.BeginTouch(kMouseFinger, p);
                mouseTouch_ = true;
            }
            break;
        }
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            int button = MouseButton(e.button.button);
            if (button < 0) break;
            Vector2 p = FromWindow(e.button.x, e.button.y);
            input_.SetMousePosition(p);
            input_.MouseButtonUp(button);
            if (button == 0 && mouseTouch_) {
                // The touch is brought to the release point first, so it ends there even when no
                // motion event came before.
                input_.MoveTouch(kMouseFinger, p);
                input_.EndTouch(kMouseFinger);
                mouseTouch_ = false;
            }
            break;
        }
        case SDL_FINGERDOWN: {
            // A finger that is already down keeps the id it has.
            if (fingers_.count(e.tfinger.fingerId)) break;
            // Ids are not reused: after finger 1 lifts, the next one to land is 2.
            int id = nextFinger_++;
            fingers_[e.tfinger.fingerId] = id;
            input_.BeginTouch(id, FromFinger(e.tfinger.x, e.tfinger.y));
            break;
        }
        case SDL_FINGERMOTION:
            if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end())
                input_.MoveTouch(it->second, FromFinger(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end()) {
                input_.MoveTouch(it->second, FromFinger(e.tfinger.x, e.tfinger.y));
                input_.EndTouch(it->second);
                // Erased last, since the calls above still read the id through the iterator.
                fingers_.erase(it);
            }
            break;
        case SDL_KEYDOWN: {
            SDL_Keycode key = e.key.keysym.sym;
            // Held keys repeat: text editing wants every repeat, the game only the first press.
            if (key == SDLK_BACKSPACE) input_.TypeText("\b");
            // SDL sends no text event for Enter or Backspace, so their characters are typed by
            // hand. Enter skips repeats, so holding it gives a single line break.
            if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && !e.key.repeat) input_.TypeText("\n");
            if (e.key.repeat) break;
            if (const char* name = KeyName(key)) input_.KeyDown(name);
            break;
        }
        case SDL_KEYUP:
            if (const char* name = KeyName(e.key.keysym.sym)) input_.KeyUp(name);
            break;
        case SDL_TEXTINPUT:
            // A letter key arrives twice, as a key press above and as text here, where the layout
            // and Shift are already applied.
            input_.TypeText(e.text.text);
            break;
        default:
            break;
    }
}

void DesktopInput::ReleaseAll() {
    // Touches are cancelled, not ended: a finger that leaves with the focus must not tap.
    input_.ReleaseAll();
    // These records must go together with the input's own touches, or a later release would end a
    // touch that was already cancelled.
    mouseTouch_ = false;
    fingers_.clear();
}

}  // namespace window
