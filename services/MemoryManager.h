#pragma once
// Frees what the game can when the system runs low on memory: while enabled it reads the
// memory pressure every kPollSeconds of real time, and when it rises to low (once per spell of
// low memory, not at every reading of it) the engine's caches drop what nothing uses and the
// heap gives its free pages back.
#include <memory>

#include "platform/Component.h"
#include "platform/MemoryPressure.h"

namespace services {

class MemoryManager : public platform::Component {
public:
    static constexpr float kPollSeconds = 2;

    // The pressure read; the engine's (platform::MemoryPressure::Source) unless a test sets one.
    void UsePressureSource(std::shared_ptr<platform::MemoryPressureSource> source);
    // What the system's low-memory report brings about.
    void OnLowMemory();

    void Update() override;

private:
    std::shared_ptr<platform::MemoryPressureSource> source_;
    double sinceRead_ = 0;
    bool low_ = false;
};

}  // namespace services
