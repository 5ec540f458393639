#pragma once
// Every loader of outside input as a fuzz target: the settings store's values, shelf files, the
// content files (catalogue, level table, store layout), scripts, the notification schedule, the customers waiting at the counter and
// the leaderboard's bests. libFuzzer drives them in
// scripts/fuzz.sh; the ordinary tests run a short, seeded mutation of the same targets. Each
// target's seeds are files the game itself writes or ships, so mutants start from the shapes the
// loaders really meet.
#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

struct FuzzTarget {
    const char* name;
    // Loads the input the way the game does; true when the loader accepted it. A crash, a hang
    // or a sanitizer report is the failure; refusing bad input is the loader's job.
    bool (*run)(std::string_view input);
    // What the game writes or ships for this loader.
    std::vector<std::string> (*seeds)();
    // Longer inputs are skipped (a script line may repeat a command 10,000 times).
    size_t maxSize;
};

class FuzzTargets {
public:
    static const std::vector<FuzzTarget>& All();
    static const FuzzTarget* Find(std::string_view name);
    // Runs the target on the input, skipping inputs above its size limit, with the game's log
    // kept off the console.
    static bool Run(const FuzzTarget& target, std::string_view input);
    // One mutant of the input: flipped bits, cut or repeated runs, and inserted tokens that have
    // broken loaders (numbers beyond a double, deep brackets, control characters, huge counts).
    static std::string Mutate(std::string input, std::mt19937& random);
};

}  // namespace fuzz
