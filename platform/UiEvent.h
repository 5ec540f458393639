#pragma once
// A list of callbacks a UI control announces to (a click, a new value). Listeners are added and
// removed by the id AddListener returns, so a panel can unhook exactly what it hooked. A listener
// may add or remove listeners while the event runs; one removed mid-run is not called after.
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "platform/Log.h"

namespace platform {

template <typename... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns the listener's id (never 0); an empty function is refused and gets 0.
    int AddListener(Listener fn) {
        if (!fn) {
            Log::Error("UI event: an empty listener was not added");
            return 0;
        }
        listeners_.emplace_back(++lastId_, std::move(fn));
        return lastId_;
    }
    bool RemoveListener(int id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (it->first == id) {
                listeners_.erase(it);
                return true;
            }
        return false;
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const { return listeners_.size(); }

    // A listener that throws is logged and the others still run: one broken panel must not
    // stop the rest of the game reacting to a tap.
    void Invoke(Args... args) {
        std::vector<int> ids;
        ids.reserve(listeners_.size());
        for (auto& l : listeners_) ids.push_back(l.first);
        for (int id : ids) {
            Listener fn;
            for (auto& l : listeners_)
                if (l.first == id) fn = l.second;
            if (!fn) continue;
            try {
                fn(args...);
            } catch (const std::exception& e) {
                Log::Error("UI listener failed: {}", e.what());
            } catch (...) {
                Log::Error("UI listener failed with an unknown error");
            }
        }
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int lastId_ = 0;
};

}  // namespace platform
