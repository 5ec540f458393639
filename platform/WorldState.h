#pragma once
// The "world" of a state dump: what a run reached, in fields outside tools can read. The runner
// writes the fields every run has (scene, day, clock, shop state, balances); each subsystem adds
// its own named section from its own source file, so the runner never needs to know it:
//
//   const bool kShelvesReported = platform::WorldState::Add("shelves", [](platform::Engine& e) {
//       nlohmann::ordered_json rows = nlohmann::ordered_json::array();
//       ...
//       return rows;
//   });
//
// Sections follow the fixed fields in name order. A section named like a fixed field (such as
// "clock") gives that field's value in its place, so a subsystem that owns a field takes it over
// without the runner changing. Names, once published, stay: outside tools read them.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace platform {

class Engine;

class WorldState {
public:
    using Json = nlohmann::ordered_json;
    using Section = std::function<Json(Engine&)>;

    // Registers a section. Safe from a static initialiser; false (and the first one kept) when
    // the name is taken, so two subsystems can never write one field.
    static bool Add(const std::string& name, Section section);
    // Takes a section back (a subsystem that goes away, a test's own section).
    static void Remove(const std::string& name);
    static std::vector<std::string> Names();
    // The fixed fields with every section written over or after them.
    static Json Report(Engine& engine, Json fixed);
    // One section alone (null when no part registered it), for a reader that needs only it
    // many times a second and should not pay for the whole report.
    static Json SectionOf(Engine& engine, const std::string& name);
};

}  // namespace platform
