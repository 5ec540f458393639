// The libFuzzer entry of one fuzz target, chosen when the fuzzer is built
// (TOYSTORE_FUZZ_TARGET, a name from FuzzTargets::All()).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/FuzzTargets.h"

namespace {

const fuzz::FuzzTarget& Target() {
    static const fuzz::FuzzTarget* target = fuzz::FuzzTargets::Find(TOYSTORE_FUZZ_TARGET);
    if (target == nullptr) {
        std::fprintf(stderr, "no fuzz target named '%s'\n", TOYSTORE_FUZZ_TARGET);
        std::abort();
    }
    return *target;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzTargets::Run(Target(), std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
