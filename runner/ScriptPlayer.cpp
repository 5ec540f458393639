/*
 * Walks a parsed script and turns its commands into input, UI presses and settings writes. Play
 * starts Run as a routine; Run draws commands from NextCommand, lets RunNow finish those that need
 * no wait, and awaits WalkTo or Execute for the others. stick_ and pendingLook_ link the routine
 * to the frame: a command sets them, and BeginFrame feeds them to Input. A failed command is
 * counted and logged and the walk goes on; quit_ ends it early.
 */
#include "runner/ScriptPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/SaveTransaction.h"
#include "platform/UiSystem.h"
#include "platform/WallClock.h"

namespace runner {

using namespace platform;
using Kind = ScriptCommand::Kind;

void ScriptPlayer::Play(Script script) {
    // The old routine has to stop before script_ is replaced, because its cursor points into the
    // commands.
    routine_.Stop();
    script_ = std::move(script);
    // Set before Start: a script that never waits runs to its end inside that call, and the
    // finished_ = true from Run must stand.
    finished_ = false;
    quit_ = false;
    // The commands before the first wait run here, between frames: what they change in the save
    // reaches the disk together, as a frame's changes do.
    platform::SaveTransaction save;
    routine_ = Engine::Get().routines.Start(Run(), nullptr);
}

void ScriptPlayer::BeginFrame() {
    Input* input = Input::Current();
    if (!input) return;
    if (stick_.x != 0 || stick_.y != 0) {
        input->AddAxisInput("Horizontal", stick_.x);
        input->AddAxisInput("Vertical", stick_.y);
    }
    if (pendingLook_.x != 0 || pendingLook_.y != 0) {
        input->AddAxisInput("Mouse X", pendingLook_.x * kLookPerPixel);
        input->AddAxisInput("Mouse Y", pendingLook_.y * kLookPerPixel);
        // The stick is fed anew each frame while it is held, but a look is spent at once, or the
        // view would keep turning.
        pendingLook_ = {};
    }
}

void ScriptPlayer::Fail(const ScriptCommand& cmd, const std::string& why) {
    ++failures_;
    Log::Error("script line {}: {}", cmd.line, why);
}

const ScriptCommand* ScriptPlayer::NextCommand(std::vector<Position>& cursor) const {
    while (!cursor.empty()) {
        Position& at = cursor.back();
        if (at.next < at.commands->size()) {
            const ScriptCommand& cmd = (*at.commands)[at.next++];
            if (cmd.kind != Kind::Repeat) return &cmd;
            // A repeat of 3 starts with 2 passes left: the body runs, then twice more, and is
            // popped. next was moved on before this push, which may reallocate cursor and leave at
            // dangling; cmd lies in the script and stays valid.
            cursor.push_back({&cmd.body, 0, cmd.count - 1});
        } else if (at.timesLeft > 0) {
            --at.timesLeft;
            at.next = 0;
        } else {
            cursor.pop_back();
        }
    }
    return nullptr;
}

Routine ScriptPlayer::Run() {
    std::vector<Position> cursor{{&script_.commands, 0, 0}};
    while (const ScriptCommand* cmd = NextCommand(cursor)) {
        if (RunNow(*cmd)) {
            if (quit_) break;
            continue;
        }
        if (cmd->kind == Kind::WalkTo)
            co_await WalkTo(*cmd);
        else
            co_await Execute(*cmd);
        if (quit_) break;
    }
    stick_ = {};
    finished_ = true;
}

bool ScriptPlayer::RunNow(const ScriptCommand& cmd) {
    switch (cmd.kind) {
        case Kind::SetPref: {
            Prefs& prefs = Prefs::Current();
            if (cmd.prefType == "int")
                prefs.SetInt(cmd.text, cmd.intValue);
            else if (cmd.prefType == "float")
                prefs.SetFloat(cmd.text, cmd.floatValue);
            else
                prefs.SetString(cmd.text, cmd.value);
            return true;
        }
        case Kind::Log:
            Log::Info("{}", cmd.text);
            return true;
        case Kind::Expect:
            Expect(cmd);
            return true;
        case Kind::Quit:
            quit_ = true;
            return true;
        case Kind::Frames:
            // frames 0 has nothing to wait for, so it is done here; the loop in Execute would
            // return without waiting a frame.
            return cmd.count == 0;
        default:
            return false;
    }
}

// cmd is a reference held across waits, which works because script_ is left alone while the
// routine runs. The indexes into n rely on the parser, which has enforced each command's count of
// numbers.
Routine ScriptPlayer::Execute(const ScriptCommand& cmd) {
    UiSystem* ui = UiSystem::Current();
    const auto& n = cmd.numbers;
    switch (cmd.kind) {
        case Kind::Wait:
            co_await WaitRealSeconds(n[0]);
            break;
        case Kind::Background:
            if (Engine* engine = Engine::Current()) {
                // No co_await stands between these calls, so no frame falls inside the pause:
                // background 600 moves the clock by 600 seconds and then waits one frame.
                engine->SetPaused(true);
                WallClock::Advance(n[0]);
                engine->SetPaused(false);
            }
            co_await NextFrame();
            break;
        case Kind::Frames:
            for (int i = 0; i < cmd.count; ++i) co_await NextFrame();
            break;
        case Kind::Press:
            if (!ui)
                Fail(cmd, "there is no UI to press '" + cmd.text + "' on");
            else if (!ui->Press(cmd.text))
                Fail(cmd, "could not press '" + cmd.text + "'");
            co_await NextFrame();
            break;
        case Kind::Type:
            if (!ui)
                Fail(cmd, "there is no UI to type into '" + cmd.text + "'");
            else if (!ui->SetInputText(cmd.text, cmd.value))
                Fail(cmd, "could not type into '" + cmd.text + "'");
            co_await NextFrame();
            break;
        case Kind::Hold:
            if (!ui) {
                Fail(cmd, "there is no UI to hold '" + cmd.text + "' on");
            } else if (!ui->Hold(cmd.text)) {
                Fail(cmd, "could not hold '" + cmd.text + "'");
            } else {
                co_await WaitSeconds(n[0]);
                // Looked up again, since the UI may have gone or changed during the wait.
                if (UiSystem* still = UiSystem::Current()) still->Release(cmd.text);
            }
            co_await NextFrame();
            break;
        case Kind::Tap:
            co_await Touch(cmd, {n[0], n[1]}, {n[0], n[1]}, 0);
            break;
        case Kind::Drag:
            co_await Touch(cmd, {n[0], n[1]}, {n[2], n[3]}, n.size() > 4 ? n[4] : 0.2);
            break;
        case Kind::TapObject: {
            GameObject* target = Target(cmd);
            Camera* camera = Camera::Main();
            if (target && !camera) Fail(cmd, "there is no camera to tap '" + cmd.text + "' through");
            if (!target || !camera) {
                co_await NextFrame();
                break;
            }
            const Vector3 p = camera->WorldToScreenPoint(ObjectBounds(*target).center);
            const Vector2 screen = Camera::ScreenSize();
            // The p.z test refuses a point behind the camera, whose x and y could still fall
            // inside the screen.
            if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x > screen.x || p.y > screen.y) {
                Fail(cmd, "'" + cmd.text + "' is not on the screen");
                co_await NextFrame();
                break;
            }
            co_await Touch(cmd, {p.x, p.y}, {p.x, p.y}, 0);
            break;
        }
        case Kind::Move:
            stick_ = Vector2{n[0], n[1]};
            // A diagonal must push no harder than straight ahead: 1 1 has length 1.41 and becomes
            // about 0.71 0.71, while 0.5 0 stays as it is.
            if (stick_.Magnitude() > 1) stick_ = stick_.Normalized();
            co_await WaitSeconds(n[2]);
            stick_ = {};
            break;
        case Kind::Look:
            pendingLook_ = {n[0], n[1]};
            co_await NextFrame();
            break;
        case Kind::Aim:
            Aim(cmd);
            co_await NextFrame();
            break;
        default:
            co_await NextFrame();
            break;
    }
}

Routine ScriptPlayer::Touch(const ScriptCommand& cmd, Vector2 from, Vector2 to, double seconds) {
    Input* input = Input::Current();
    if (!input) {
        Fail(cmd, "there is no input system");
        co_await NextFrame();
        co_return;
    }
    input->BeginTouch(kScriptFinger, from);
    co_await NextFrame();
    if (cmd.kind == Kind::Drag) {
        double start = Time::GameTime();
        for (;;) {
            // Halfway through a 0.5 second drag from x 100 to 400, t is 0.5 and the finger is at
            // 250. Zero seconds gives t = 1 at once, and the loop leaves only after a frame has
            // passed with the finger at its end point.
            double t = seconds > 0 ? std::min(1.0, (Time::GameTime() - start) / seconds) : 1.0;
            input->MoveTouch(kScriptFinger, from + (to - from) * static_cast<float>(t));
            co_await NextFrame();
            if (t >= 1.0) break;
        }
    }
    input->EndTouch(kScriptFinger);
    co_await NextFrame();
}

}  // namespace runner
