// Writes the seeds of every fuzz target, files the game writes or ships, into DIR/<target>/, the
// corpus folders scripts/fuzz.sh hands to libFuzzer.
#include <cstdio>
#include <filesystem>
#include <string>

#include "fuzz/FuzzTargets.h"
#include "platform/Files.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    for (const fuzz::FuzzTarget& target : fuzz::FuzzTargets::All()) {
        const auto seeds = target.seeds();
        for (size_t i = 0; i < seeds.size(); ++i) {
            const auto file = dir / target.name / ("seed-" + std::to_string(i));
            if (!platform::Files::WriteAllText(file, seeds[i])) return 1;
        }
    }
    return 0;
}
