#include "runner/ScriptPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/UiSystem.h"

namespace runner {

using namespace platform;
using Kind = ScriptCommand::Kind;

void ScriptPlayer::Play(Script script) {
    routine_.Stop();
    script_ = std::move(script);
    finished_ = false;
    quit_ = false;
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
        pendingLook_ = {};
    }
}

void ScriptPlayer::Fail(const ScriptCommand& cmd, const std::string& why) {
    ++failures_;
    Log::Error("script line {}: {}", cmd.line, why);
}

Routine ScriptPlayer::Run() {
    for (const ScriptCommand& cmd : script_.commands) {
        if (cmd.kind == Kind::Quit) {
            quit_ = true;
            break;
        }
        co_await Execute(cmd);
    }
    finished_ = true;
}

Routine ScriptPlayer::Execute(const ScriptCommand& cmd) {
    Input* input = Input::Current();
    UiSystem* ui = UiSystem::Current();
    const auto& n = cmd.numbers;
    switch (cmd.kind) {
        case Kind::Wait:
            co_await WaitSeconds(n[0]);
            break;
        case Kind::Frames:
            for (int i = 0; i < static_cast<int>(n[0]); ++i) co_await NextFrame();
            break;
        case Kind::Press:
            if (!ui)
                Fail(cmd, "there is no UI to press '" + cmd.text + "' on");
            else if (!ui->Press(cmd.text))
                Fail(cmd, "could not press '" + cmd.text + "'");
            co_await NextFrame();
            break;
        case Kind::Tap:
        case Kind::Drag: {
            if (!input) {
                Fail(cmd, "there is no input system");
                break;
            }
            Vector2 from{n[0], n[1]};
            Vector2 to = cmd.kind == Kind::Drag ? Vector2{n[2], n[3]} : from;
            double seconds = cmd.kind == Kind::Drag ? (n.size() > 4 ? n[4] : 0.2) : 0;
            input->BeginTouch(kScriptFinger, from);
            co_await NextFrame();
            if (cmd.kind == Kind::Drag) {
                double start = Time::GameTime();
                for (;;) {
                    double t = seconds > 0 ? std::min(1.0, (Time::GameTime() - start) / seconds) : 1.0;
                    input->MoveTouch(kScriptFinger, from + (to - from) * static_cast<float>(t));
                    co_await NextFrame();
                    if (t >= 1.0) break;
                }
            }
            input->EndTouch(kScriptFinger);
            co_await NextFrame();
            break;
        }
        case Kind::Move:
            stick_ = Vector2{n[0], n[1]};
            if (stick_.Magnitude() > 1) stick_ = stick_.Normalized();
            co_await WaitSeconds(n[2]);
            stick_ = {};
            break;
        case Kind::Look:
            pendingLook_ = {n[0], n[1]};
            co_await NextFrame();
            break;
        case Kind::SetPref: {
            Prefs& prefs = Prefs::Current();
            if (cmd.prefType == "int")
                prefs.SetInt(cmd.text, std::stoi(cmd.value));
            else if (cmd.prefType == "float")
                prefs.SetFloat(cmd.text, std::stof(cmd.value));
            else
                prefs.SetString(cmd.text, cmd.value);
            break;
        }
        case Kind::Log:
            Log::Info("{}", cmd.text);
            break;
        case Kind::Quit:
            break;
    }
}

}  // namespace runner
