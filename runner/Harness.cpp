#include "runner/Harness.h"

#include <unistd.h>

#include "platform/AnimationSystem.h"
#include "platform/AudioSystem.h"
#include "platform/DataFolder.h"
#include "platform/SaveTransaction.h"
#include "platform/StopSignal.h"
#include "platform/Files.h"
#include "platform/Guid.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/NavMesh.h"
#include "platform/PhysicsWorld.h"
#include "platform/Random.h"
#include "platform/RenderSettings.h"
#include "platform/TweenSystem.h"
#include "platform/UiSystem.h"
#include "platform/WallClock.h"
#include "runner/ScriptPlayer.h"
#include "runner/WorldDump.h"

namespace runner {

using namespace platform;

namespace {

// Stored strings that name a file inside the data folder, made relative to it.
void RelativeToDataFolder(nlohmann::ordered_json& prefs) {
    const std::string folder = DataFolder::Path().string() + "/";
    for (auto& [key, value] : prefs.items())
        if (value.is_string() && value.get_ref<const std::string&>().rfind(folder, 0) == 0)
            value = value.get_ref<const std::string&>().substr(folder.size());
}

}  // namespace

Harness::Harness(const Options& options) : options_(options) {
    dataFolderUsable_ = DataFolder::Use(options_.dataDir) && ::access(DataFolder::Path().c_str(), W_OK | X_OK) == 0;
    prefs_ = Prefs::Open(DataFolder::PrefsFile());
    Prefs::SetCurrent(prefs_.get());
    // A save the last run did not finish is finished before anything reads it.
    SaveTransaction::RollForward(DataFolder::Path(), *prefs_);
    Random::Seed(options_.seed);
    if (options_.headless) {
        UseSeededGuids(true);
        WallClock::Set(options_.startTime);
    }

    engine_ = std::make_unique<Engine>();
    // Every system of the game, here and only here, in the order they run in a frame; scenes
    // and their builders find them made. Order matters at the start of a frame: input
    // advances, scripted controls are fed, then the UI routes the touches.
    engine_->AddSystem<Input>();
    engine_->AddSystem<ScriptPlayer>();
    engine_->AddSystem<UiSystem>();
    // One screen size for the cameras and the interface, headless as in the window.
    RenderSettings::Of(*engine_).SetScreenSize(
        {static_cast<float>(options_.width), static_cast<float>(options_.height)});
    engine_->AddSystem<PhysicsWorld>();
    engine_->AddSystem<NavMesh>();
    engine_->AddSystem<TweenSystem>();
    engine_->AddSystem<AnimationSystem>();
    engine_->AddSystem<AudioSystem>(*engine_);
}

Harness::~Harness() {
    // The engine goes first, so that settings written while it shuts down still find a current
    // store and are part of the flush.
    engine_->Quit();
    engine_.reset();
    prefs_->Flush();
    Prefs::SetCurrent(nullptr);
    if (options_.headless) {
        UseSeededGuids(false);
        WallClock::UseSystemClock();
    }
}

void Harness::Step() {
    if (const int signal = StopSignal::Received(); signal != 0 && !engine_->QuitRequested()) {
        Log::Warning("Stopped by signal {}: the game saves and quits", signal);
        engine_->RequestQuit();
    }
    // The wall clock runs on real time: it goes on while an ad holds the game's time still.
    const double before = engine_->time.realTime;
    engine_->Frame(options_.frameTime);
    if (options_.headless) WallClock::Advance(engine_->time.realTime - before);
}

bool Harness::StepUntil(const std::function<bool()>& done, double maxSeconds) {
    // Counted in real time, so a run ends even while an ad holds the game's time still.
    double end = engine_->time.realTime + maxSeconds;
    while (!done()) {
        if (engine_->time.realTime >= end || engine_->QuitRequested()) return false;
        Step();
    }
    return true;
}

void Harness::StepFor(double seconds) {
    double end = engine_->time.realTime + seconds - 1e-9;
    while (engine_->time.realTime < end && !engine_->QuitRequested()) Step();
}

int Harness::Play(const Script& script, double maxSeconds) {
    auto* player = engine_->GetSystem<ScriptPlayer>();
    if (!player) return 1;
    // The player's count runs on from script to script, so this script's share is the difference;
    // a script left unfinished adds one more.
    int before = player->Failures();
    player->Play(script);
    if (!StepUntil([&] { return player->Finished(); }, maxSeconds))
        Log::Error("The script did not finish within {} game seconds", maxSeconds);
    if (player->QuitRequested()) engine_->RequestQuit();
    return player->Failures() - before + (player->Finished() ? 0 : 1);
}

nlohmann::ordered_json Harness::DumpState() const {
    nlohmann::ordered_json state;
    state["prefs"] = prefs_->ToJson();
    RelativeToDataFolder(state["prefs"]);
    state["ui"] = nlohmann::ordered_json::array();
    if (auto* ui = engine_->GetSystem<UiSystem>()) {
        for (const UiElementInfo& e : ui->VisibleElements()) {
            nlohmann::ordered_json el;
            el["name"] = e.name;
            el["path"] = e.path;
            el["kind"] = UiKindName(e.kind);
            if (e.hasText) el["text"] = e.text;
            if (!e.label.empty()) el["label"] = e.label;
            if (e.hasValue) el["value"] = e.value;
            state["ui"].push_back(std::move(el));
        }
    }
    state["world"] = WorldDump::Build(*engine_, *prefs_);
    return state;
}

bool Harness::WriteState(const std::string& path) const {
    return Files::WriteAllText(path, DumpState().dump(2) + "\n");
}

}  // namespace runner
