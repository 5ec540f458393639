#pragma once
// The components of one kind that are live now (on an active object and enabled), in the order
// they came alive, so a renderer or Camera::Main() finds them without walking the scene. A
// component joins in OnEnable and leaves in OnDisable, which the engine also calls when the
// component is destroyed or its engine shuts down.
#include <algorithm>
#include <vector>

#include "platform/Component.h"

namespace platform {

template <typename T>
class LiveList {
public:
    static void Add(T* item) {
        auto& items = Items();
        if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
    }
    static void Remove(T* item) { std::erase(Items(), item); }
    // The live items that belong to the given engine.
    static std::vector<T*> OfEngine(const Engine* engine) {
        std::vector<T*> out;
        for (T* item : Items())
            if (&item->engine() == engine) out.push_back(item);
        return out;
    }
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
};

}  // namespace platform
