#pragma once
// The receivers of animation events on one object. An event placed in a clip names an operation
// ("HoldItem", "MakingEnd"); the components of the animated object register what that name does,
// usually in Awake:
//
//   animator->OnEvent("HoldItem", *this, [this] { HoldItem(); });
//
// A handler bound to a component is dropped once that component is destroyed. Several handlers
// may share a name; all of them run, in the order they were registered.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"

namespace platform {

class GameObject;

class AnimationEvents : public Component {
public:
    using Handler = std::function<void()>;

    // The object's receiver list, added on first use.
    static AnimationEvents& Of(GameObject& object);
    // Runs the handlers of every receiver list on the object; returns how many ran.
    static int Send(const GameObject& object, std::string_view name);

    void On(std::string name, const Component& owner, Handler fn);
    // Unbound: lives as long as this receiver list.
    void On(std::string name, Handler fn);
    void Off(std::string_view name);
    void Off(const Component& owner);
    bool Has(std::string_view name) const;
    int Dispatch(std::string_view name);

private:
    struct Entry {
        uint64_t id;
        std::string name;
        bool bound;
        std::weak_ptr<const char> life;
        const void* owner;
        Handler fn;
        bool Alive() const { return !bound || !life.expired(); }
    };
    void Add(Entry entry);
    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
};

}  // namespace platform
