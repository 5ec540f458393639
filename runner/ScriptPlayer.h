#pragma once
// Plays a script's player actions through the same input and UI paths a person's touches take.
// It is a system so that held controls (the stick) are fed at the start of every frame, right
// after the input system has begun the frame.
#include <string>

#include "platform/EngineSystem.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "runner/Script.h"

namespace runner {

class ScriptPlayer : public platform::EngineSystem {
public:
    // The finger scripts touch with; real fingers count from 0.
    static constexpr int kScriptFinger = 9;
    // Look axis units per pixel of a scripted look: the mouse's default, fixed so that a script
    // turns the view alike in the window (where the mouse feeds touches instead) and headless.
    static constexpr float kLookPerPixel = 0.1f;

    void Play(Script script);
    bool Finished() const { return finished_; }
    bool QuitRequested() const { return quit_; }
    int Failures() const { return failures_; }

    void BeginFrame() override;

private:
    platform::Routine Run();
    platform::Routine Execute(const ScriptCommand& cmd);
    void Fail(const ScriptCommand& cmd, const std::string& why);

    Script script_;
    platform::RoutineHandle routine_;
    platform::Vector2 stick_;
    platform::Vector2 pendingLook_;
    bool finished_ = true;
    bool quit_ = false;
    int failures_ = 0;
};

}  // namespace runner
