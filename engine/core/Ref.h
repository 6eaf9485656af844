#pragma once
#include <memory>

#include "engine/core/Object.h"

namespace engine {

// A weak handle to an engine object: it reads as empty once the object is destroyed,
// so "a held reference that no longer exists does nothing" is one `if`.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Assign(object); }
    Ref(T& object) { Assign(&object); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Assign(static_cast<T*>(other.get()));
    }

    T* get() const { return handle_ && handle_->object ? pointer_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    bool operator!=(const Ref& other) const { return get() != other.get(); }
    void reset() {
        handle_.reset();
        pointer_ = nullptr;
    }

private:
    void Assign(T* object) {
        pointer_ = object;
        if (object) handle_ = static_cast<const Object*>(object)->handle();
    }
    std::shared_ptr<ObjectHandle> handle_;
    T* pointer_ = nullptr;
};

}  // namespace engine
