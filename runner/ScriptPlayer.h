#pragma once
// Plays a script's player actions through the same input and UI paths a person's touches take.
// It is a system so that held controls (the stick) are fed at the start of every frame, right
// after the input system has begun the frame.
//
// The script is walked with an explicit cursor (a repeat's body is walked as often as it says,
// never written out), and commands that take no time run in the walking loop itself: only a
// command that waits becomes a nested routine, and each of those waits at least once, so any
// number of commands in a row runs without the stack growing.
#include <string>
#include <vector>

#include "platform/Bounds.h"
#include "platform/EngineSystem.h"
#include "platform/Math.h"
#include "platform/Routine.h"
#include "runner/Script.h"

namespace platform {
class FirstPersonController;
class GameObject;
}  // namespace platform

namespace runner {

class ScriptPlayer : public platform::EngineSystem {
public:
    // The finger scripts touch with; real fingers count from 0.
    static constexpr int kScriptFinger = 9;
    // Look axis units per pixel of a scripted look: the mouse's default, fixed so that a script
    // turns the view alike in the window (where the mouse feeds touches instead) and headless.
    static constexpr float kLookPerPixel = 0.1f;
    // walk-to stops once the player stands this close (on the floor plan) to the object's box.
    static constexpr float kReach = 1.0f;
    // How close to a turning point of the path counts as there.
    static constexpr float kCornerTolerance = 0.15f;
    // A walk that gains no ground for this long is stuck.
    static constexpr double kStuckSeconds = 2;

    void Play(Script script);
    bool Finished() const { return finished_; }
    // A quit line, or an expect line that did not hold, ended the run.
    bool QuitRequested() const { return quit_; }
    int Failures() const { return failures_; }

    void BeginFrame() override;

    // The object's extent for walking and aiming: its colliders, else its renderers (children
    // included), else its position.
    static platform::Bounds ObjectBounds(const platform::GameObject& object);

private:
    // Where the walk through the script stands: a list of commands and, for a repeat's body,
    // how many more times it runs.
    struct Position {
        const std::vector<ScriptCommand>* commands;
        size_t next;
        int timesLeft;
    };
    const ScriptCommand* NextCommand(std::vector<Position>& cursor) const;

    platform::Routine Run();
    // Commands that take no game time; false for those that wait.
    bool RunNow(const ScriptCommand& cmd);
    platform::Routine Execute(const ScriptCommand& cmd);
    platform::Routine Touch(const ScriptCommand& cmd, platform::Vector2 from, platform::Vector2 to, double seconds);
    platform::Routine WalkTo(const ScriptCommand& cmd);
    void Aim(const ScriptCommand& cmd);
    void Expect(const ScriptCommand& cmd);
    void Fail(const ScriptCommand& cmd, const std::string& why);
    platform::FirstPersonController* Player(const ScriptCommand& cmd);
    platform::GameObject* Target(const ScriptCommand& cmd);

    Script script_;
    platform::RoutineHandle routine_;
    platform::Vector2 stick_;
    platform::Vector2 pendingLook_;
    bool finished_ = true;
    bool quit_ = false;
    int failures_ = 0;
};

}  // namespace runner
