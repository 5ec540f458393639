#include "window/UiRenderer.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <filesystem>

#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "platform/UiSystem.h"
#include "window/DebugConsoleWindow.h"
#include "window/GlPrograms.h"
#include "window/GlRenderer.h"
#include "window/GlRendererInternal.h"

namespace window {

using namespace platform;

namespace {

// Labels are drawn from the nearest bigger size of the font, so big titles stay sharp and small
// print stays readable.
constexpr float kFontSizes[] = {18, 36, 72};
// Latin and Cyrillic cover the game's languages that need no right-to-left shaping: pairs of
// first and last, ended by 0, as the font atlas takes them (HasGlyph reads the same table).
const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x0400, 0x052F, 0x2DE0, 0x2DFF, 0xA640, 0xA69F, 0};

const char* const kFontFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                  "/usr/share/fonts/TTF/DejaVuSans.ttf"};

ImU32 ToImColor(Color c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(mathf::Clamp01(v) * 255)); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

// Where a ray from c at the angle leaves the unit square.
Vector2 OnSquare(Vector2 c, float angle) {
    Vector2 d{std::cos(angle), std::sin(angle)};
    float t = FLT_MAX;
    if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
    if (t == FLT_MAX) t = 0;
    return {c.x + d.x * t, c.y + d.y * t};
}

// A pie slice of the square from centre c, starting at angle `start` (radians, counter-clockwise
// from +x) and sweeping `sweep` (negative turns clockwise). Square corners inside the sweep are
// points of their own, so the edges stay straight.
std::vector<Vector2> Slice(Vector2 c, float start, float sweep) {
    std::vector<float> steps{0, 1};
    for (Vector2 corner : {Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}}) {
        Vector2 d = corner - c;
        if (d.Magnitude() < 1e-6f) continue;
        float a = std::atan2(d.y, d.x);
        // How far along the sweep the corner lies, 0..1.
        float rel = (a - start) / sweep;
        float turn = 2 * kPi / std::fabs(sweep);
        while (rel < 0) rel += turn;
        while (rel > turn) rel -= turn;
        if (rel > 0 && rel < 1) steps.push_back(rel);
    }
    std::sort(steps.begin(), steps.end());
    std::vector<Vector2> out{c};
    for (float s : steps) out.push_back(OnSquare(c, start + sweep * s));
    return out;
}

}  // namespace

std::vector<Vector2> UiRenderer::FillPolygon(FillMethod method, int origin, bool clockwise, float amount) {
    float f = std::isfinite(amount) ? mathf::Clamp01(amount) : 0;
    if (f <= 0) return {};
    origin = std::clamp(origin, 0, 3);
    const float deg = kPi / 180;
    switch (method) {
        case FillMethod::Horizontal:
            if (origin == 1) return {{1 - f, 0}, {1 - f, 1}, {1, 1}, {1, 0}};
            return {{0, 0}, {0, 1}, {f, 1}, {f, 0}};
        case FillMethod::Vertical:
            if (origin == 1) return {{0, 1 - f}, {0, 1}, {1, 1}, {1, 1 - f}};
            return {{0, 0}, {0, f}, {1, f}, {1, 0}};
        case FillMethod::Radial90: {
            // Origins run round the corners clockwise from the bottom-left.
            const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            const float inward[4] = {45, -45, -135, 135};
            float start = (inward[origin] + (clockwise ? 45.0f : -45.0f)) * deg;
            return Slice(corners[origin], start, (clockwise ? -90.0f : 90.0f) * f * deg);
        }
        case FillMethod::Radial180: {
            // Origins are the edges: bottom, left, top, right.
            const Vector2 centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            const float inward[4] = {90, 0, -90, 180};
            float start = (inward[origin] + (clockwise ? 90.0f : -90.0f)) * deg;
            return Slice(centres[origin], start, (clockwise ? -180.0f : 180.0f) * f * deg);
        }
        case FillMethod::Radial360: {
            // Origins: bottom, right, top, left.
            const float starts[4] = {-90, 0, 90, 180};
            return Slice({0.5f, 0.5f}, starts[origin] * deg, (clockwise ? -360.0f : 360.0f) * f * deg);
        }
    }
    return {};
}

UiRenderer::~UiRenderer() {
    if (!context_) return;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    if (ready_) ImGui_ImplOpenGL3_Shutdown();
    if (solidTexture_) glDeleteTextures(1, &solidTexture_);
    ImGui::DestroyContext(context_);
    ImGui::SetCurrentContext(previous == context_ ? nullptr : previous);
}

bool UiRenderer::HasGlyph(char32_t c) {
    for (const ImWchar* r = kGlyphRanges; r[0] != 0; r += 2)
        if (c >= r[0] && c <= r[1]) return true;
    return c == '\n';
}

bool UiRenderer::Init(std::string* error) {
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // Nothing of the back end's own state belongs on disk.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    const char* fontFile = nullptr;
    for (const char* f : kFontFiles) {
        std::error_code ec;
        if (std::filesystem::exists(f, ec)) {
            fontFile = f;
            break;
        }
    }
    const ImWchar* ranges = kGlyphRanges;
    for (float size : kFontSizes) {
        ImFont* font = fontFile ? io.Fonts->AddFontFromFileTTF(fontFile, size, nullptr, ranges) : nullptr;
        if (font) fonts_.push_back(font);
    }
    if (fonts_.empty()) {
        Log::Warning(
            "No DejaVu Sans font found (install fonts-dejavu-core); labels use the small built-in font");
        fonts_.push_back(io.Fonts->AddFontDefault());
    }
    if (!ImGui_ImplOpenGL3_Init(GlesContext() ? "#version 300 es" : "#version 330 core")) {
        if (error) *error = "the interface drawing back end could not start on this OpenGL driver";
        fonts_.clear();
        return false;
    }
    const uint8_t white[4] = {255, 255, 255, 255};
    solidTexture_ = MakeTexture(1, 1, white);  // left bound
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    ready_ = true;
    return true;
}

ImFont* UiRenderer::FontFor(float pixels) const {
    for (ImFont* f : fonts_)
        if (f->FontSize >= pixels * 0.95f) return f;
    return fonts_.back();
}

void UiRenderer::Render(const UiSystem* ui, int width, int height, float deltaTime, GlRenderer* textures) {
    lastElements_ = 0;
    if (textures && (!ready_ || width < 1 || height < 1)) textures->FinishScene();
    if (!ready_ || width < 1 || height < 1) return;
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    io.DeltaTime = deltaTime > 0 ? deltaTime : 1.0f / 60.0f;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    if (ui) {
        ImDrawList& list = *ImGui::GetBackgroundDrawList();
        // World labels first: they belong to the scene, so the interface covers them.
        DrawWorldLabels(list, width, height, textures);
        for (const UiElementInfo& e : ui->VisibleElements()) {
            DrawElement(list, e, *ui, height, textures);
            ++lastElements_;
        }
    }
    if (console_) console_->Draw();
    ImGui::Render();
    // The scene's last step waited for its drawing to end; the layout above was done meanwhile.
    if (textures) textures->FinishScene();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void UiRenderer::DrawWorldLabels(ImDrawList& list, int width, int height, GlRenderer* scene) {
    Engine* engine = Engine::Current();
    Camera* camera = Camera::Main();
    if (!engine || !camera) return;
    // The scene renderer has found this frame's labels already when its main camera drew.
    std::optional<std::vector<Text*>> drawn = scene ? scene->TakeFrameWorldLabels() : std::nullopt;
    const std::vector<Text*> labels = drawn ? std::move(*drawn) : GlRenderer::WorldLabels(*engine);
    for (Text* text : labels) {
        const auto spot = GlRenderer::LabelOnScreen(*camera, *text, width, height);
        if (!spot || (scene && scene->WorldLabelHidden(*text))) continue;
        const float px = spot->pixels;
        const Vector2 p = spot->centre;
        ImFont* font = FontFor(px);
        const char* begin = text->text.c_str();
        const char* end = begin + text->text.size();
        ImVec2 size = font->CalcTextSizeA(px, FLT_MAX, 0, begin, end);
        ImVec2 at(p.x - size.x * 0.5f, static_cast<float>(height) - p.y - size.y * 0.5f);
        list.AddText(font, px, at, ToImColor(text->color), begin, end);
    }
}

void UiRenderer::DrawElement(ImDrawList& list, const UiElementInfo& e, const UiSystem& ui, int height,
                             GlRenderer* textures) {
    const float h = static_cast<float>(height);
    // The interface counts y up from the bottom; the drawing back end down from the top.
    auto screen = [&](Vector2 p) { return ImVec2(p.x, h - p.y); };
    const ScreenRect& r = e.rect;
    if (r.Width() <= 0 || r.Height() <= 0) return;
    if (e.clipped) {
        if (e.clip.Width() <= 0 || e.clip.Height() <= 0) return;
        list.PushClipRect(ImVec2(e.clip.min.x, h - e.clip.max.y), ImVec2(e.clip.max.x, h - e.clip.min.y),
                          true);
    }

    if (e.hasImage && e.color.a > 0) {
        const GlRenderer::Sprite sprite =
            (!e.sprite.empty() && textures) ? textures->SpriteFor(e.sprite) : GlRenderer::Sprite{};
        const unsigned tex = sprite.texture;
        // The sprite's part of its texture (a picture is one cell of the atlas).
        auto uv = [&sprite](Vector2 p) {
            return ImVec2(sprite.u0 + p.x * (sprite.u1 - sprite.u0),
                          sprite.v0 + p.y * (sprite.v1 - sprite.v0));
        };
        ImU32 col = ToImColor(e.color);
        // A missing sprite draws as its colour.
        const auto drawn = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex ? tex : solidTexture_));
        bool filled = e.imageType == ImageType::Filled;
        // A turned element (a spinning glow, a wheel) is drawn as the quad its corners make.
        auto drawnAt = [&](Vector2 p) { return screen(e.turn.Apply(p)); };
        if ((!filled || e.fill >= 1) && e.turn.Turned()) {
            const Vector2 bl = r.min, br{r.max.x, r.min.y}, tr = r.max, tl{r.min.x, r.max.y};
            // Textures count rows from the bottom, so the top of the picture is v = 1.
            list.AddImageQuad(drawn, drawnAt(tl), drawnAt(tr), drawnAt(br), drawnAt(bl), uv({0, 1}), uv({1, 1}),
                              uv({1, 0}), uv({0, 0}), col);
        } else if (!filled || e.fill >= 1) {
            ImVec2 a = screen({r.min.x, r.max.y}), b = screen({r.max.x, r.min.y});
            // Textures count rows from the bottom, so the top of the picture is v = 1.
            list.AddImage(drawn, a, b, uv({0, 1}), uv({1, 0}), col);
        } else {
            std::vector<Vector2> poly = FillPolygon(e.fillMethod, e.fillOrigin, e.fillClockwise, e.fill);
            if (poly.size() >= 3) {
                list.PushTextureID(drawn);
                const int n = static_cast<int>(poly.size());
                list.PrimReserve((n - 2) * 3, n);
                const auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
                for (Vector2 p : poly) {
                    Vector2 px{r.min.x + p.x * r.Width(), r.min.y + p.y * r.Height()};
                    list.PrimWriteVtx(drawnAt(px), uv(p), col);
                }
                for (int i = 1; i + 1 < n; ++i) {
                    list.PrimWriteIdx(base);
                    list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
                    list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
                }
                list.PopTextureID();
            }
        }
    }

    if (e.hasText && !e.text.empty() && e.textColor.a > 0) {
        const Canvas* canvas = e.object ? ui.CanvasOf(*e.object) : nullptr;
        DrawText(list, e, canvas ? ui.ScaleFactor(*canvas) : 1.0f, height);
    }

    if (e.kind == UiKind::InputField && e.pressed) {
        // The field being typed into gets a frame, as a phone shows its caret.
        list.AddRect(screen({r.min.x, r.max.y}), screen({r.max.x, r.min.y}), IM_COL32(40, 120, 255, 255), 0,
                     0, 3);
    }
    // The keyboard's keys for the controls, as desktop games show them: a button's key in its
    // top left corner, the walking keys over the stick.
    const Canvas* canvas = e.object ? ui.CanvasOf(*e.object) : nullptr;
    const float capPixels = 28 * (canvas ? ui.ScaleFactor(*canvas) : 1.0f);
    if (e.kind == UiKind::Button && !e.shortcut.empty() && e.interactable)
        DrawKeyCap(list, screen({r.min.x + 4, r.max.y - 4}), KeyCapText(e.shortcut), capPixels);
    if (e.kind == UiKind::Joystick && e.interactable)
        DrawKeyCap(list, screen({r.min.x + r.Width() * 0.5f - capPixels * 1.6f, r.max.y + capPixels * 1.6f}), "W A S D",
                   capPixels);
    if (e.clipped) list.PopClipRect();
}

std::string UiRenderer::KeyCapText(const std::string& key) {
    std::string out = key;
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

void UiRenderer::DrawKeyCap(ImDrawList& list, ImVec2 topLeft, const std::string& text, float pixels) {
    ImFont* font = FontFor(pixels);
    const char* begin = text.c_str();
    const char* end = begin + text.size();
    const ImVec2 size = font->CalcTextSizeA(pixels, FLT_MAX, 0, begin, end);
    const float pad = pixels * 0.25f;
    const ImVec2 bottomRight(topLeft.x + size.x + 2 * pad, topLeft.y + size.y + pad);
    list.AddRectFilled(topLeft, bottomRight, IM_COL32(25, 28, 40, 220), pixels * 0.2f);
    list.AddRect(topLeft, bottomRight, IM_COL32(255, 255, 255, 200), pixels * 0.2f, 0, 1.5f);
    list.AddText(font, pixels, ImVec2(topLeft.x + pad, topLeft.y + pad * 0.5f), IM_COL32(255, 255, 255, 255), begin, end);
}

void UiRenderer::DrawText(ImDrawList& list, const UiElementInfo& e, float scale, int height) {
    const float px = std::max(1.0f, static_cast<float>(e.fontSize) * scale);
    ImFont* font = FontFor(px);
    const float fontScale = px / font->FontSize;
    const ScreenRect& r = e.rect;
    const float wrap = r.Width();
    const char* begin = e.text.c_str();
    const char* end = begin + e.text.size();

    // Lines as they wrap inside the rectangle, so each can be aligned on its own.
    struct Line {
        const char* b;
        const char* e;
        float width;
    };
    std::vector<Line> lines;
    for (const char* s = begin; s < end;) {
        const char* stop = font->CalcWordWrapPositionA(fontScale, s, end, wrap);
        if (stop == s) stop = s + 1;  // a glyph wider than the box still takes its place
        const char* newline = std::find(s, stop, '\n');
        if (newline < stop) stop = newline;
        float w = font->CalcTextSizeA(px, FLT_MAX, 0, s, stop).x;
        lines.push_back({s, stop, w});
        s = stop;
        if (s < end && *s == '\n')
            ++s;
        else
            while (s < end && *s == ' ') ++s;
    }
    const Vector2 align = Text::AlignmentPoint(e.alignment);
    const float lineHeight = px;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // Top of the block in the drawing back end's y-down space.
    const float h = static_cast<float>(height);
    float top = (h - r.max.y) + (r.Height() - blockHeight) * (1 - align.y);
    const ImU32 col = ToImColor(e.textColor);
    for (const Line& line : lines) {
        float x = r.min.x + (r.Width() - line.width) * align.x;
        list.AddText(font, px, ImVec2(std::round(x), std::round(top)), col, line.b, line.e);
        top += lineHeight;
    }
}

}  // namespace window
