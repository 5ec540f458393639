/*
 * Shows a debug console through Dear ImGui, with frame rate, memory use, a command line and dumps
 * of the settings and the world. SDL events go through Handle, whose result tells the caller
 * whether the console took the event; Draw then builds the window from texts that Refresh caches
 * at intervals. A typed line is parsed as a script and handed to the engine's ScriptPlayer, one at
 * a time. Handle and Draw do no ImGui work while the console is closed, and select this window's
 * context before using it.
 */
#include "window/DebugConsoleWindow.h"

#include <imgui.h>

#include <fstream>
#include <sstream>

#include "platform/DebugConsole.h"
#include "platform/DeviceInfo.h"
#include "platform/Engine.h"
#include "platform/MemoryPressure.h"
#include "platform/Time.h"
#include "runner/Harness.h"
#include "runner/Script.h"
#include "runner/ScriptPlayer.h"

namespace window {

using namespace platform;

namespace {

// The game's resident memory in megabytes, from the kernel's account of this process.
long ResidentMB() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    // -1 marks a failed read, such as on a system without /proc, and is printed as it is.
    if (!(in >> pages >> resident)) return -1;
    // The file counts in pages, taken as 4096 bytes each: 51200 pages give 200 MB, with fractions
    // dropped.
    return resident * 4096 / (1024 * 1024);
}

}  // namespace

DebugConsoleWindow::DebugConsoleWindow(runner::Harness& harness, ImGuiContext* context)
    : harness_(harness), context_(context) {
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // KeyMap holds indices into KeysDown, which Handle fills by SDL scancode, so these entries
    // must be scancodes too and not key symbols.
    io.KeyMap[ImGuiKey_Backspace] = SDL_SCANCODE_BACKSPACE;
    io.KeyMap[ImGuiKey_Delete] = SDL_SCANCODE_DELETE;
    io.KeyMap[ImGuiKey_Enter] = SDL_SCANCODE_RETURN;
    io.KeyMap[ImGuiKey_KeyPadEnter] = SDL_SCANCODE_KP_ENTER;
    io.KeyMap[ImGuiKey_LeftArrow] = SDL_SCANCODE_LEFT;
    io.KeyMap[ImGuiKey_RightArrow] = SDL_SCANCODE_RIGHT;
    io.KeyMap[ImGuiKey_Home] = SDL_SCANCODE_HOME;
    io.KeyMap[ImGuiKey_End] = SDL_SCANCODE_END;
    io.KeyMap[ImGuiKey_Escape] = SDL_SCANCODE_ESCAPE;
}

bool DebugConsoleWindow::Handle(const SDL_Event& event, Vector2 windowSize, Vector2 drawableSize) {
    if (!DebugConsole::Of(harness_.engine()).IsOpen()) {
        mouseOwned_ = false;
        return false;
    }
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // SDL reports the mouse in window units while ImGui works here in drawable pixels: a 1280 wide
    // window with a 2560 wide drawable gives sx = 2, so x 100 becomes 200. A zero window size
    // falls back to 1 instead of dividing by it.
    const float sx = windowSize.x > 0 ? drawableSize.x / windowSize.x : 1;
    const float sy = windowSize.y > 0 ? drawableSize.y / windowSize.y : 1;
    switch (event.type) {
        case SDL_MOUSEMOTION:
            // The position is passed on even when the event is left to the game, because ImGui
            // needs it to know whether the pointer is over the window.
            io.MousePos = ImVec2(static_cast<float>(event.motion.x) * sx, static_cast<float>(event.motion.y) * sy);
            return mouseOwned_;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT || !io.WantCaptureMouse) return false;
            io.MouseDown[0] = true;
            mouseOwned_ = true;
            return true;
        case SDL_MOUSEBUTTONUP:
            // The release follows the press: a drag begun in the game and let go over the console
            // still ends in the game.
            if (event.button.button != SDL_BUTTON_LEFT || !mouseOwned_) return false;
            io.MouseDown[0] = false;
            mouseOwned_ = false;
            return true;
        case SDL_MOUSEWHEEL:
            if (!io.WantCaptureMouse) return false;
            io.MouseWheel += static_cast<float>(event.wheel.y);
            return true;
        case SDL_TEXTINPUT:
            if (!io.WantTextInput) return false;
            io.AddInputCharactersUTF8(event.text.text);
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (!io.WantCaptureKeyboard) return false;
            const int code = event.key.keysym.scancode;
            if (code >= 0 && code < static_cast<int>(IM_ARRAYSIZE(io.KeysDown)))
                io.KeysDown[code] = event.type == SDL_KEYDOWN;
            return true;
        }
        default:
            return false;
    }
}

void DebugConsoleWindow::Refresh() {
    const nlohmann::ordered_json state = harness_.DumpState();
    // The state is const, so indexing cannot add a missing key; DumpState has to supply both
    // "prefs" and "world".
    prefs_ = state["prefs"].dump(2);
    world_ = state["world"].dump(2);
    std::ostringstream memory;
    memory << "device " << DeviceInfo::TotalMemoryMB() << " MB, game " << ResidentMB() << " MB resident";
    if (auto source = MemoryPressure::Source()) {
        if (auto stall = source->Read())
            memory << ", pressure " << stall->someAvg10 << " % (" << (MemoryPressure::IsLow(*stall) ? "low" : "fine")
                   << ")";
    }
    memory_ = memory.str();
}

// Returns the line to show under the command field. "playing" means only that the script was
// started; a new one is refused until the player has finished.
std::string DebugConsoleWindow::Run(const std::string& line) {
    runner::ScriptError error{};
    std::optional<runner::Script> script = runner::Script::Parse(line, &error);
    if (!script) return "not run: " + error.message;
    auto* player = harness_.engine().GetSystem<runner::ScriptPlayer>();
    if (!player) return "not run: this game plays no scripts";
    if (!player->Finished()) return "not run: the last command is still playing";
    player->Play(std::move(*script));
    return "playing: " + line;
}

void DebugConsoleWindow::Draw() {
    DebugConsole& console = DebugConsole::Of(harness_.engine());
    if (!console.IsOpen()) return;
    ImGui::SetCurrentContext(context_);
    // Dumping the whole state each frame would be costly, so the texts are renewed only every
    // kRefreshSeconds.
    if (Time::RealTime() - lastRefresh_ >= kRefreshSeconds) {
        lastRefresh_ = Time::RealTime();
        Refresh();
    }
    bool open = true;
    ImGui::SetNextWindowSize(ImVec2(640, 520), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowPos(ImVec2(40, 40), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Debug console", &open)) {
        ImGui::Text("%.1f frames per second", static_cast<double>(ImGui::GetIO().Framerate));
        ImGui::TextUnformatted(memory_.c_str());
        ImGui::Separator();
        const bool entered = ImGui::InputText("##command", command_, sizeof command_,
                                              ImGuiInputTextFlags_EnterReturnsTrue);
        ImGui::SameLine();
        // The button is tested first on purpose: with the operands swapped, Enter would
        // short-circuit the call and the button would not be drawn that frame.
        if (ImGui::Button("Run") || entered) {
            result_ = Run(command_);
            command_[0] = '\0';
        }
        if (!result_.empty()) ImGui::TextUnformatted(result_.c_str());
        if (ImGui::CollapsingHeader("Settings store")) ImGui::TextUnformatted(prefs_.c_str());
        if (ImGui::CollapsingHeader("World")) ImGui::TextUnformatted(world_.c_str());
    }
    // ImGui requires End even when Begin returned false for a collapsed window, so it stays
    // outside the if.
    ImGui::End();
    if (!open) console.Close();
}

}  // namespace window
