#pragma once
// Makes an object placed in the store at design time (a starter box and the like) one-time:
// once it has been destroyed during play it never comes back on later runs.
#include <string>

#include "platform/Component.h"

namespace shopfloor {

class CheckIsDestoy : public platform::Component {
public:
    static constexpr const char* kKeyPrefix = "destroy1";

    std::string value;  // the object's name in the removal key, set in the scene
    static inline bool isQuitting = false;

    std::string Key() const { return kKeyPrefix + value; }
    // The object was destroyed in an earlier run.
    bool UsedUp() const;

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;
};

}  // namespace shopfloor
