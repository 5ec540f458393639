/*
 * Polls the memory pressure from Update and acts on the change from normal to low, which low_
 * remembers between readings.
 */
#include "services/MemoryManager.h"

#include "platform/Log.h"
#include "platform/Time.h"

namespace services {

using namespace platform;

void MemoryManager::UsePressureSource(std::shared_ptr<MemoryPressureSource> source) {
    source_ = std::move(source);
    // Forgets the old source's state, so a new one that starts out low triggers a trim at its
    // first reading.
    sinceRead_ = 0;
    low_ = false;
}

void MemoryManager::Update() {
    const std::shared_ptr<MemoryPressureSource> source = source_ ? source_ : MemoryPressure::Source();
    if (!source) return;
    sinceRead_ += Time::UnscaledDeltaTime();
    if (sinceRead_ < kPollSeconds) return;
    sinceRead_ = 0;
    const std::optional<PressureStall> stall = source->Read();
    // A failed reading keeps low_ as it was, so it cannot split one low spell into two.
    if (!stall) return;
    const bool low = MemoryPressure::IsLow(*stall);
    if (low && !low_) OnLowMemory();
    low_ = low;
}

void MemoryManager::OnLowMemory() {
    Log::Info("Low memory warning received.");
    MemoryPressure::RequestTrim();
    MemoryPressure::ReleaseFreedMemory();
}

}  // namespace services
