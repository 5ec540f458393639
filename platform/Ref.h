#pragma once
// A reference to a scene object or component that never dangles: once its target has been
// destroyed it reads as empty, so lists of references can drop "missing" entries safely.
#include <memory>

namespace platform {

// Each object and component owns one token; references watch it. The token is released when
// the target is destroyed, before its memory goes away.
using LifeToken = std::shared_ptr<const char>;

[[noreturn]] void EmptyRefDereferenced();

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {  // NOLINT: implicit on purpose, like assigning a scene reference
        if (target) {
            ptr_ = target;
            token_ = target->Token();
        }
    }
    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return token_.expired() ? nullptr : ptr_; }
    // Dereferencing an empty reference is a programming error: stop loudly rather than
    // corrupt the game, in every build kind.
    T* operator->() const {
        T* p = Get();
        if (!p) [[unlikely]]
            EmptyRefDereferenced();
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { *this = Ref(); }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<const char> token_;
};

}  // namespace platform
