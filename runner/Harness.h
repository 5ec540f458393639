#pragma once
// The world both front-ends and the tests run: the data folder and settings store, the seeded
// randomness, and an engine with the standard systems. A headless run steps it with a fixed
// frame time and takes every random draw (identifiers included) from the seed and the wall
// clock from the start time and game time, which makes every run with the same seed, start
// time and script repeatable, down to the bytes of its state dump.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "runner/CommandLine.h"
#include "runner/Script.h"

namespace runner {

class Harness {
public:
    explicit Harness(const Options& options);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    platform::Engine& engine() { return *engine_; }
    platform::Prefs& prefs() { return *prefs_; }
    const Options& options() const { return options_; }

    // False when the data folder could not be created or written: nothing would be kept.
    bool DataFolderUsable() const { return dataFolderUsable_; }

    // One frame; headless, the wall clock moves on by the game time it took.
    void Step();
    // Steps until done() holds or the game seconds pass; true if done() held.
    bool StepUntil(const std::function<bool()>& done, double maxSeconds);
    void StepFor(double seconds);
    // Plays the script to its end (or its quit line); returns the number of commands that failed.
    int Play(const Script& script, double maxSeconds = 3600);

    // {"prefs": every settings key with its value, "ui": the visible UI elements, "world": the
    // game's state (runner/WorldDump.h)}. Paths inside the data folder are written relative to
    // it, so dumps of runs in different folders compare equal.
    nlohmann::ordered_json DumpState() const;
    bool WriteState(const std::string& path) const;

private:
    Options options_;
    bool dataFolderUsable_ = false;
    std::unique_ptr<platform::Prefs> prefs_;
    std::unique_ptr<platform::Engine> engine_;
};

}  // namespace runner
