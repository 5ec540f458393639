#pragma once
// Draws the interface from UiSystem's list of visible elements, whatever panels the game has:
// images as coloured (and, with a sprite, textured) rectangles cut to their fill amount, labels
// aligned in their rectangles, a focus frame on the input field being typed into. It only
// draws: touches reach the controls through Input and UiSystem, exactly as in headless runs.
//
// Dear ImGui is the drawing back end; none of its widgets are used.
#include <string>
#include <vector>

#include "platform/Image.h"
#include "platform/Math.h"

struct ImDrawList;
struct ImVec2;
struct ImFont;
struct ImGuiContext;

namespace platform {
class UiSystem;
struct UiElementInfo;
}  // namespace platform

namespace window {

class GlRenderer;
class DebugConsoleWindow;

class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Whether the interface's font has this character: what it lacks draws as an empty box.
    static bool HasGlyph(char32_t c);

    // Sets up the drawing back end for the current GL context and loads the font; false with
    // *error when the back end cannot start.
    bool Init(std::string* error);

    // Draws over what is in the framebuffer. Sprites are looked up through the scene renderer's
    // textures (a missing one draws as its colour). ui may be null (nothing is drawn).
    void Render(const platform::UiSystem* ui, int width, int height, float deltaTime, GlRenderer* textures);

    int LastElementCount() const { return lastElements_; }

    // The back end's state, for a window of its own drawn in the same frame.
    ImGuiContext* Context() const { return context_; }
    // Drawn over the interface every frame while set (null: none).
    void ShowConsole(DebugConsoleWindow* console) { console_ = console; }

    // The part of a filled image that shows, as a polygon in the image's own 0..1 square
    // (x right, y up), fanned from its first point. Empty when nothing shows.
    static std::vector<platform::Vector2> FillPolygon(platform::FillMethod method, int origin, bool clockwise,
                                                      float amount);

private:
    void DrawElement(ImDrawList& list, const platform::UiElementInfo& e, const platform::UiSystem& ui,
                     int height, GlRenderer* textures);
    void DrawText(ImDrawList& list, const platform::UiElementInfo& e, float scale, int height);
    void DrawKeyCap(ImDrawList& list, ImVec2 topLeft, const std::string& text, float pixels);
    static std::string KeyCapText(const std::string& key);
    // Labels outside any canvas, placed where the main camera sees their objects, unless the
    // scene renderer saw them hidden behind something.
    void DrawWorldLabels(ImDrawList& list, int width, int height, GlRenderer* scene);
    ImFont* FontFor(float pixels) const;

    bool ready_ = false;
    // Each renderer keeps its own back-end state, so two windows (or tests) never share one.
    ImGuiContext* context_ = nullptr;
    DebugConsoleWindow* console_ = nullptr;
    std::vector<ImFont*> fonts_;  // smallest first
    // One white texel, unfiltered, for the plain-coloured rectangles: the font's white texel is
    // filtered, which a software rasteriser pays on every pixel of a panel.
    unsigned solidTexture_ = 0;
    int lastElements_ = 0;
};

}  // namespace window
