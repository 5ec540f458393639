#pragma once
// How one part of the game reaches another: each part publishes its one scene instance, and a
// caller asks for it at the moment of the call. A part the scene does not have is skipped by the
// caller, and its first absence is logged, so a missing part shows in the log at once.
#include <string_view>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace core {

// Logs the first absence of each part (by name) in a run.
void ReportMissingPart(std::string_view part);

// The instance, or null after logging (once) that the scene has none.
template <typename T>
T* Reach(const platform::Ref<T>& instance, std::string_view part) {
    T* found = instance.Get();
    if (!found) ReportMissingPart(part);
    return found;
}

// Base of the parts that others reach through an abstract face: what the rest of the game asks
// of a part that may come later or be stood in for in a test. The part (or its stand-in)
// publishes itself when it wakes. T names itself in kPartName.
template <typename T>
class PublishedPart : public platform::Component {
public:
    inline static platform::Ref<T> Instance;

    static T* Find() { return Reach(Instance, T::kPartName); }

    void Awake() override { Instance = static_cast<T*>(this); }
    void OnDestroy() override {
        if (Instance.Get() == static_cast<T*>(this)) Instance = nullptr;
    }
};

}  // namespace core
