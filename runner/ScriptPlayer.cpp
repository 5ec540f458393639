#include "runner/ScriptPlayer.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/FirstPersonController.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/NavMesh.h"
#include "platform/Prefs.h"
#include "platform/UiSystem.h"
#include "runner/WorldDump.h"

namespace runner {

using namespace platform;
using Kind = ScriptCommand::Kind;

namespace {

constexpr float kRadToDeg = 57.29578f;
// How far off the walkable floor an object's nearest point may lie and still be walked to.
constexpr float kFloorSearch = 3.0f;

float FlatDistance(Vector3 a, Vector3 b) {
    return Vector2{a.x - b.x, a.z - b.z}.Magnitude();
}

// The point of the box nearest to p.
Vector3 Closest(const Bounds& b, Vector3 p) {
    Vector3 lo = b.Min(), hi = b.Max();
    return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y), std::clamp(p.z, lo.z, hi.z)};
}

float FlatDistanceTo(const Bounds& b, Vector3 p) {
    return FlatDistance(Closest(b, p), p);
}

std::string Describe(const nlohmann::ordered_json& v) {
    return v.is_string() ? "\"" + v.get<std::string>() + "\"" : v.dump();
}

// Numbers match to half a cent (money and counts alike); everything else exactly.
bool SameValue(const nlohmann::ordered_json& actual, const nlohmann::ordered_json& expected) {
    if (actual.is_number() && expected.is_number())
        return std::abs(actual.get<double>() - expected.get<double>()) < 0.005;
    return actual == expected;
}

}  // namespace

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

const ScriptCommand* ScriptPlayer::NextCommand(std::vector<Position>& cursor) const {
    while (!cursor.empty()) {
        Position& at = cursor.back();
        if (at.next < at.commands->size()) {
            const ScriptCommand& cmd = (*at.commands)[at.next++];
            if (cmd.kind != Kind::Repeat) return &cmd;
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
            return cmd.count == 0;
        default:
            return false;
    }
}

Routine ScriptPlayer::Execute(const ScriptCommand& cmd) {
    UiSystem* ui = UiSystem::Current();
    const auto& n = cmd.numbers;
    switch (cmd.kind) {
        case Kind::Wait:
            co_await WaitSeconds(n[0]);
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
            double t = seconds > 0 ? std::min(1.0, (Time::GameTime() - start) / seconds) : 1.0;
            input->MoveTouch(kScriptFinger, from + (to - from) * static_cast<float>(t));
            co_await NextFrame();
            if (t >= 1.0) break;
        }
    }
    input->EndTouch(kScriptFinger);
    co_await NextFrame();
}

FirstPersonController* ScriptPlayer::Player(const ScriptCommand& cmd) {
    Engine* engine = Engine::Current();
    FirstPersonController* player = engine ? engine->FindObjectOfType<FirstPersonController>() : nullptr;
    if (!player) Fail(cmd, "there is no player in the scene");
    return player;
}

GameObject* ScriptPlayer::Target(const ScriptCommand& cmd) {
    Engine* engine = Engine::Current();
    GameObject* target = engine ? engine->Find(cmd.text) : nullptr;
    if (!target) Fail(cmd, "there is no object named '" + cmd.text + "' in the scene");
    return target;
}

Bounds ScriptPlayer::ObjectBounds(const GameObject& object) {
    std::optional<Bounds> box;
    auto add = [&](const Bounds& b) {
        if (box)
            box->Encapsulate(b);
        else
            box = b;
    };
    for (const Collider* c : object.GetComponentsInChildren<Collider>()) add(c->Bounds());
    if (!box)
        for (const MeshRenderer* r : object.GetComponentsInChildren<MeshRenderer>()) add(r->WorldBounds());
    return box.value_or(Bounds(object.Position(), Vector3::Zero()));
}

void ScriptPlayer::Aim(const ScriptCommand& cmd) {
    FirstPersonController* player = Player(cmd);
    GameObject* target = Target(cmd);
    if (!player || !target) return;
    const GameObject* eye = player->cameraObject.Get();
    const Vector3 from = eye ? eye->Position() : player->gameObject().Position();
    const Vector3 d = ObjectBounds(*target).center - from;
    const float flat = Vector2{d.x, d.z}.Magnitude();
    if (flat < 1e-4f && std::abs(d.y) < 1e-4f) {
        Fail(cmd, "the view is inside '" + cmd.text + "'");
        return;
    }
    const float yaw = flat < 1e-4f ? player->Yaw() : std::atan2(d.x, d.z) * kRadToDeg;
    const float pitch = -std::atan2(d.y, flat) * kRadToDeg;  // a positive pitch looks down
    if (pitch < player->minPitch || pitch > player->maxPitch)
        Log::Warning("script line {}: '{}' is beyond the view's tilt; aiming as far as it goes", cmd.line, cmd.text);
    player->SetLook(yaw, pitch);
}

Routine ScriptPlayer::WalkTo(const ScriptCommand& cmd) {
    FirstPersonController* player = Player(cmd);
    GameObject* target = Target(cmd);
    NavMesh* nav = Engine::CurrentSystem<NavMesh>();
    const std::string what = "walk-to " + cmd.text + ": ";
    if (player && target && !(nav && nav->HasMesh())) Fail(cmd, what + "there is no navigation mesh");
    if (!player || !target || !nav || !nav->HasMesh()) {
        co_await NextFrame();
        co_return;
    }
    GameObject& body = player->gameObject();
    const Bounds goalBox = ObjectBounds(*target);
    auto inReach = [&] { return FlatDistanceTo(goalBox, body.Position()) <= kReach; };
    // The path leads to the walkable point nearest the object's side that faces the player.
    NavMeshPath path;
    if (!inReach()) {
        NavMeshHit start, goal;
        if (!nav->SamplePosition(body.Position(), kFloorSearch, start))
            Fail(cmd, what + "the player is not on the walkable floor");
        else if (!nav->SamplePosition(Closest(goalBox, body.Position()), kFloorSearch, goal))
            Fail(cmd, what + "there is no walkable floor near it");
        else if (!nav->CalculatePath(start.position, goal.position, path) || path.corners.empty() ||
                 FlatDistanceTo(goalBox, path.corners.back()) > kReach)
            Fail(cmd, what + "it cannot be reached from where the player stands");
        else
            path.status = NavMeshPathStatus::Complete;
        if (path.status != NavMeshPathStatus::Complete) {
            co_await NextFrame();
            co_return;
        }
    }
    // Along the path's turning points, pushing the stick in the player's own frame, until the
    // object is in reach.
    Vector3 lastPlace = body.Position();
    double lastMoved = Time::GameTime();
    size_t corner = 1;
    while (!inReach() && corner < path.corners.size()) {
        Vector3 to = path.corners[corner] - body.Position();
        to.y = 0;
        if (to.Magnitude() < kCornerTolerance) {
            ++corner;
            continue;
        }
        const Quaternion facing = Quaternion::Euler(0, player->Yaw(), 0);
        const Vector3 dir = to.Normalized();
        stick_ = {Dot(dir, facing * Vector3::Right()), Dot(dir, facing * Vector3::Forward())};
        co_await NextFrame();
        if (FlatDistance(body.Position(), lastPlace) > kCornerTolerance) {
            lastPlace = body.Position();
            lastMoved = Time::GameTime();
        } else if (Time::GameTime() - lastMoved > kStuckSeconds) {
            break;
        }
    }
    stick_ = {};
    if (!inReach())
        Fail(cmd, what + "the player stopped " + fmt::format("{:.1f}", FlatDistanceTo(goalBox, body.Position())) +
                      " m from it, out of reach");
    co_await NextFrame();
}

void ScriptPlayer::Expect(const ScriptCommand& cmd) {
    const Expectation& e = cmd.expectation;
    auto fail = [&](const std::string& actual) {
        Fail(cmd, "expected " + e.name + " " + e.written + ", found " + actual);
        quit_ = true;
    };
    using Subject = Expectation::Subject;
    switch (e.subject) {
        case Subject::Pref: {
            const Prefs& prefs = Prefs::Current();
            const std::optional<PrefType> type = prefs.TypeOf(e.name);
            if (e.prefType == "missing") {
                if (type) fail("it is set");
                return;
            }
            if (!type) return fail("it is missing");
            nlohmann::ordered_json actual;
            if (*type == PrefType::Int)
                actual = prefs.GetInt(e.name);
            else if (*type == PrefType::Float)
                actual = prefs.GetFloat(e.name);
            else
                actual = prefs.GetString(e.name);
            const bool typeMatches = (e.prefType == "int" && *type == PrefType::Int) ||
                                     (e.prefType == "float" && *type == PrefType::Float) ||
                                     (e.prefType == "string" && *type == PrefType::String);
            if (!typeMatches) return fail(Describe(actual) + " (not " + (e.prefType == "int" ? "an " : "a ") + e.prefType + ")");
            const bool same = e.prefType == "float" ? std::abs(actual.get<double>() - e.value.get<double>()) < 0.0005
                                                    : actual == e.value;
            if (!same) fail(Describe(actual));
            return;
        }
        case Subject::UiVisible:
        case Subject::UiHidden:
        case Subject::UiText: {
            const UiSystem* ui = UiSystem::Current();
            std::optional<UiElementInfo> shown;
            if (ui)
                for (UiElementInfo& el : ui->VisibleElements())
                    if (el.name == e.name || el.path == e.name) {
                        shown = std::move(el);
                        break;
                    }
            if (e.subject == Subject::UiVisible && !shown) fail("it is hidden");
            if (e.subject == Subject::UiHidden && shown) fail("it is visible");
            if (e.subject == Subject::UiText) {
                if (!shown)
                    fail("it is hidden");
                else if (!shown->hasText || shown->text != e.value.get<std::string>())
                    fail(shown->hasText ? "\"" + shown->text + "\"" : "no text");
            }
            return;
        }
        case Subject::World: {
            Engine* engine = Engine::Current();
            if (!engine) return fail("no world");
            const auto world = WorldDump::Build(*engine, Prefs::Current());
            const auto* actual = WorldDump::Find(world, e.name);
            if (!actual)
                fail("no such field");
            else if (!SameValue(*actual, e.value))
                fail(Describe(*actual));
            return;
        }
    }
}

}  // namespace runner
